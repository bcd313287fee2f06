#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// The loudest sample of a chunk in the mixer's format (1 for a format not read here).
float ChunkPeak(const Mix_Chunk& chunk, Uint16 format) {
    float peak = 0.f;
    if (format == AUDIO_S16SYS) {
        const auto* s = reinterpret_cast<const Sint16*>(chunk.abuf);
        for (Uint32 i = 0; i < chunk.alen / 2; ++i)
            peak = std::max(peak, std::abs(float(s[i])) / 32768.f);
    } else if (format == AUDIO_F32SYS) {
        const auto* s = reinterpret_cast<const float*>(chunk.abuf);
        for (Uint32 i = 0; i < chunk.alen / 4; ++i) peak = std::max(peak, std::abs(s[i]));
    } else {
        return 1.f;
    }
    return std::min(peak, 1.f);
}

}  // namespace

AudioClip::~AudioClip() {
    Release();
}

Mix_Chunk* AudioClip::Chunk() const {
    if (m_chunk || m_chunkFailed || m_released || !m_audio->Mixing()) return m_chunk;
    // The file is closed here rather than by the mixer: SDL_mixer 2.6 leaves it open when
    // it does not recognise the format.
    SDL_RWops* file = SDL_RWFromFile(m_path.c_str(), "rb");
    m_chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file) SDL_RWclose(file);
    if (!m_chunk) {
        m_chunkFailed = true;
        Log::Error("Audio clip " + m_path + " cannot be decoded: " + Mix_GetError());
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
        const int bytesPerFrame = int(SDL_AUDIO_BITSIZE(format)) / 8 * channels;
        m_length = float(double(m_chunk->alen) / (double(bytesPerFrame) * frequency));
        m_peak = ChunkPeak(*m_chunk, format);
    }
    return m_chunk;
}

float AudioClip::Peak() const {
    Chunk();
    return m_peak;
}

_Mix_Music* AudioClip::Music() const {
    if (m_music || m_musicFailed || m_released || !m_audio->Mixing()) return m_music;
    m_music = Mix_LoadMUS(m_path.c_str());
    if (!m_music) {
        m_musicFailed = true;
        Log::Error("Audio clip " + m_path + " cannot be opened as music: " + Mix_GetError());
        return nullptr;
    }
    if (m_length <= 0.f) {
        const double seconds = Mix_MusicDuration(m_music);
        if (seconds > 0.0) m_length = float(seconds);
    }
    return m_music;
}

void AudioClip::Release() {
    if (m_chunk) Mix_FreeChunk(m_chunk);  // also stops the channels playing it
    if (m_music) Mix_FreeMusic(m_music);  // also stops it if it plays
    m_chunk = nullptr;
    m_music = nullptr;
    m_released = true;
}

}  // namespace engine
