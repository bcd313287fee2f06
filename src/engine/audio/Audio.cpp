#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/log/Log.h"

namespace engine {

namespace {
bool g_mixerTaken = false;  // SDL_mixer is one per process
}

Audio::Audio(Runtime&) {}

Audio::~Audio() {
    Close();
}

void Audio::SetOutput(Output output) {
    if (m_state != State::Closed) {
        Log::Warning("Audio output is already open; the new output choice is ignored");
        return;
    }
    m_output = output;
}

Audio::Output Audio::ActiveOutput() const {
    if (!Mixing()) return Output::None;
    return m_audible ? Output::Device : Output::Dummy;
}

bool Audio::Open() {
    if (m_state != State::Closed) return Mixing();
    m_state = State::Silent;
    if (g_mixerTaken) {
        Log::Warning("Audio: another runtime holds the sound output; this one stays silent");
        return false;
    }
    if (m_output == Output::None) return false;

    std::string failure;
    bool open = false;
    if (m_output == Output::Device) {
        open = TryOpen(nullptr, failure);
        if (!open) {
            std::string dummyFailure;
            open = TryOpen("dummy", dummyFailure);
            if (open)
                Log::Warning("No sound device (" + failure + "); the game plays silently");
            else
                failure += "; dummy output: " + dummyFailure;
        }
    } else {
        open = TryOpen("dummy", failure);
    }
    if (!open) {
        Log::Warning("No sound output (" + failure + "); sounds are not played");
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_audible = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "disk") != 0;
    m_state = State::Mixing;
    m_ownsMixer = g_mixerTaken = true;
    Mix_AllocateChannels(kChannels);
    m_channelOwner.assign(kChannels, 0);
    return true;
}

// Opens SDL audio and the mixer on `driver` (nullptr: SDL's own choice).
bool Audio::TryOpen(const char* driver, std::string& failure) {
    if (driver) {
        // Someone else holds the audio subsystem on another driver: it cannot be switched.
        if (SDL_WasInit(SDL_INIT_AUDIO)) {
            failure = "the audio subsystem is held elsewhere";
            return false;
        }
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    }
    const int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initialised != 0) {
        failure = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing OGG one shows at load
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        failure = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void Audio::Close() {
    if (!Mixing()) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, weak] : m_clips)
        if (auto clip = weak.lock()) clip->Release();
    m_clips.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (m_ownsMixer) g_mixerTaken = false;
    m_ownsMixer = false;
    m_state = State::Silent;
}

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& path, bool stream) {
    if (path.empty()) {
        Log::Error("An audio clip was asked for without a file path");
        return nullptr;
    }
    std::erase_if(m_clips, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = m_clips.find(path); it != m_clips.end()) {
        auto clip = it->second.lock();
        stream ? (void)clip->Music() : (void)clip->Chunk();
        return clip;
    }
    Open();
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        Log::Error("Audio clip " + path + " cannot be read: " + SDL_GetError());
        return nullptr;
    }
    SDL_RWclose(file);
    std::shared_ptr<AudioClip> clip(new AudioClip(*this, path));
    if (Mixing() && !(stream ? clip->Music() != nullptr : clip->Chunk() != nullptr))
        return nullptr;  // the clip logged why
    m_clips[path] = clip;
    return clip;
}

int Audio::PlayChunk(SourceId owner, Mix_Chunk* chunk, int loops, int volume) {
    if (!Mixing() || !chunk) return -1;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return -1;
        Mix_HaltChannel(channel);
    }
    Mix_Volume(channel, volume);
    if (Mix_PlayChannel(channel, chunk, loops) < 0) return -1;
    m_channelOwner[size_t(channel)] = owner;
    return channel;
}

bool Audio::OwnsChannel(SourceId owner, int channel) const {
    return Mixing() && channel >= 0 && channel < int(m_channelOwner.size()) &&
           m_channelOwner[size_t(channel)] == owner;
}

void Audio::PlayMusic(SourceId owner, _Mix_Music* music, int loops, int volume) {
    if (!Mixing() || !music) return;
    Mix_VolumeMusic(volume);
    if (Mix_PlayMusic(music, loops) == 0)
        m_musicOwner = owner;
    else
        Log::Warning(std::string("Music cannot be played: ") + Mix_GetError());
}

}  // namespace engine
