#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/audio/SoundFile.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

bool g_mixerTaken = false;  // SDL_mixer is one per process

bool SilentDriver() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0;
}

// Starts SDL's audio on its silent dummy driver.
bool StartDummyDriver(std::string& failure) {
    // Someone else holds the audio subsystem on another driver: it cannot be switched.
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        failure = "the audio subsystem is held elsewhere";
        return false;
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started) failure = SDL_GetError();
    return started;
}

bool OpenMixer(std::string& failure) {
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing OGG one shows at load
    if (Mix_OpenAudio(Audio::kFrequency, MIX_DEFAULT_FORMAT, 2, 2048) == 0) return true;
    failure = Mix_GetError();
    Mix_Quit();
    return false;
}

}  // namespace

// SDL's subsystems and hints are started and changed on the main thread only: they are not
// safe against the renderer and the input reading them meanwhile. The thread opens the mixer
// on the driver started there (a device that fails to open gives way to the dummy driver,
// which SDL_AudioInit switches to without touching a hint), then decodes what was asked.
struct Audio::Opening {
    struct Job {
        std::string path;
        bool stream = false;
    };
    struct Result {
        Job job;
        AudioClip::Decoded decoded;
    };

    // Set before the thread starts.
    bool mayFallBack = false;  // the thread may switch a device that fails to the dummy driver
    // Why the device gave way to the dummy output (set before or by the thread).
    std::string deviceFailure;
    // Written by the thread, read once it has ended.
    bool open = false;
    std::string failure;  // why nothing opened
    // Shared while the thread runs.
    std::mutex mutex;
    std::deque<Job> jobs;
    std::vector<Result> results;
    bool decodingDone = false;
    std::vector<Job> late;  // asked for once decodingDone: decoded on the main thread
    std::atomic<bool> finished{false};
    std::thread thread;

    void Run() {
        open = OpenMixer(failure);
        if (!open && mayFallBack) {
            deviceFailure = failure;
            std::string dummyFailure;
            if (SDL_AudioInit("dummy") != 0)
                dummyFailure = SDL_GetError();
            else
                open = OpenMixer(dummyFailure);
            if (!open) failure += "; dummy output: " + dummyFailure;
        }
        if (open) Mix_AllocateChannels(kChannels);
        for (;;) {
            Job job;
            {
                std::lock_guard lock(mutex);
                if (!open || jobs.empty()) {
                    decodingDone = true;
                    break;
                }
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // A music's peak is learnt here too, where the whole decode holds nobody up.
            AudioClip::Decoded decoded = AudioClip::Decode(job.path, job.stream, job.stream);
            std::lock_guard lock(mutex);
            results.push_back({std::move(job), std::move(decoded)});
        }
        finished.store(true, std::memory_order_release);
    }
};

Audio::Audio(Runtime&) {}

Audio::~Audio() {
    Close();
}

void Audio::SetOutput(Output output) {
    if (m_state != State::Closed && m_state != State::Waiting) {
        Log::Warning("Audio output is already open; the new output choice is ignored");
        return;
    }
    m_output = output;
}

Audio::Output Audio::ActiveOutput() const {
    if (!Mixing()) return Output::None;
    return m_audible ? Output::Device : Output::Dummy;
}

void Audio::OpenAfterFirstFrame() {
    if (m_state != State::Closed) return;
    m_state = State::Waiting;
    m_opening = std::make_unique<Opening>();
    // Held from now on, so that no other runtime takes the mixer before this one opens it.
    if (!g_mixerTaken) m_ownsMixer = g_mixerTaken = true;
}

void Audio::ReleaseMixer() {
    if (m_ownsMixer) g_mixerTaken = false;
    m_ownsMixer = false;
}

void Audio::Render(Runtime&) {
    if (m_state == State::Waiting)
        StartOpening(true);
    else
        TakeFinishedOpening();
}

bool Audio::Open() {
    if (m_state == State::Closed || m_state == State::Waiting) StartOpening(false);
    FinishOpening();
    return Mixing();
}

void Audio::Prepare() {
    if (m_state == State::Closed)
        Open();
    else
        TakeFinishedOpening();
}

void Audio::TakeFinishedOpening() {
    if (m_state == State::Opening && m_opening->finished.load(std::memory_order_acquire))
        FinishOpening();
}

void Audio::StartOpening(bool background) {
    m_state = State::Silent;
    if (g_mixerTaken && !m_ownsMixer) {
        Log::Warning("Audio: another runtime holds the sound output; this one stays silent");
        m_opening.reset();
        return;
    }
    if (m_output == Output::None) {
        ReleaseMixer();
        m_opening.reset();
        return;
    }
    if (!m_opening) m_opening = std::make_unique<Opening>();
    Opening& o = *m_opening;
    bool started = false;
    std::string failure;
    if (m_output == Output::Device) {
        const bool heldElsewhere = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (started) {
            o.mayFallBack = !heldElsewhere;
        } else {
            o.deviceFailure = SDL_GetError();
            std::string dummyFailure;
            started = StartDummyDriver(dummyFailure);
            if (!started) failure = o.deviceFailure + "; dummy output: " + dummyFailure;
        }
    } else {
        started = StartDummyDriver(failure);
    }
    if (!started) {
        Log::Warning("No sound output (" + failure + "); sounds are not played");
        ReleaseMixer();
        m_opening.reset();
        return;
    }
    m_ownsSubsystem = true;
    m_ownsMixer = g_mixerTaken = true;
    m_state = State::Opening;
    if (background) {
        o.thread = std::thread([&o] {
            o.Run();
            SDL_TLSCleanup();  // SDL keeps an error buffer for every thread that met an error
        });
    } else {
        o.Run();
        FinishOpening();
    }
}

void Audio::FinishOpening() {
    if (m_state != State::Opening) return;
    std::unique_ptr<Opening> opening = std::move(m_opening);
    Opening& o = *opening;
    if (o.thread.joinable()) o.thread.join();
    if (!o.open) {
        Log::Warning("No sound output (" + o.failure + "); sounds are not played");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsSubsystem = false;
        ReleaseMixer();
        m_state = State::Silent;
        return;
    }
    if (!o.deviceFailure.empty())
        Log::Warning("No sound device (" + o.deviceFailure + "); the game plays silently");
    m_audible = !SilentDriver();
    m_state = State::Mixing;
    m_channelOwner.assign(kChannels, 0);
    auto clipAt = [this](const std::string& path) -> std::shared_ptr<AudioClip> {
        auto it = m_clips.find(path);
        return it == m_clips.end() ? nullptr : it->second.lock();
    };
    for (Opening::Result& r : o.results) {
        if (auto clip = clipAt(r.job.path))
            clip->Take(std::move(r.decoded), r.job.stream);
        else
            AudioClip::Free(r.decoded);
    }
    for (const Opening::Job& job : o.late)
        if (auto clip = clipAt(job.path)) job.stream ? (void)clip->Music() : (void)clip->Chunk();
}

void Audio::Enqueue(const std::string& path, bool stream) {
    std::lock_guard lock(m_opening->mutex);
    if (m_opening->decodingDone)
        m_opening->late.push_back({path, stream});
    else
        m_opening->jobs.push_back({path, stream});
}

void Audio::Close() {
    FinishOpening();
    m_opening.reset();
    if (!Mixing()) {
        ReleaseMixer();  // held while waiting for the first frame
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, weak] : m_clips)
        if (auto clip = weak.lock()) clip->Release();
    m_clips.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (m_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_ownsSubsystem = false;
    ReleaseMixer();
    m_state = State::Silent;
}

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& path, bool stream) {
    if (path.empty()) {
        Log::Error("An audio clip was asked for without a file path");
        return nullptr;
    }
    std::erase_if(m_clips, [](const auto& entry) { return entry.second.expired(); });
    Prepare();
    // A form asked for while the output opens is decoded with it.
    auto form = [&](AudioClip& clip) {
        if (Pending()) {
            if (!std::exchange(clip.m_queued[stream], true)) Enqueue(path, stream);
            return true;
        }
        return !Mixing() || (stream ? clip.Music() != nullptr : clip.Chunk() != nullptr);
    };
    if (auto it = m_clips.find(path); it != m_clips.end()) {
        auto clip = it->second.lock();
        form(*clip);
        return clip;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        Log::Error("Audio clip " + path + " cannot be read: " + SDL_GetError());
        return nullptr;
    }
    SDL_RWclose(file);
    std::shared_ptr<AudioClip> clip(new AudioClip(*this, path));
    if (m_output != Output::None) {  // which reads nothing
        const audio_detail::SoundFileInfo info = audio_detail::ReadSoundFileInfo(path);
        if (!info.ok) {
            Log::Error("Audio clip " + path + " cannot be played: " + info.problem);
            return nullptr;
        }
        clip->m_length = info.seconds;
    }
    if (!form(*clip)) return nullptr;  // the clip logged why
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
