/*
 * Decodes a sound file into a whole chunk for effects or a music stream, and holds at most one of
 * each per clip. Chunk() and Music() work lazily: while the mixer runs, the first call sends the
 * path through Decode and passes the result to Take, which moves the pointer into the clip's
 * mutable fields and frees what it does not keep. A failed form is remembered, so these two calls
 * do not try it again.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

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
    // Float samples can exceed full scale, hence the cap; a 16-bit sample of -32768 gives exactly
    // 1.
    return std::min(peak, 1.f);
}

// The whole sound in the mixer's format, with its length and peak.
Mix_Chunk* DecodeWhole(const std::string& path, float& length, float& peak, std::string& error) {
    // The file is closed here rather than by the mixer: SDL_mixer 2.6 leaves it open when
    // it does not recognise the format.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file) SDL_RWclose(file);
    if (!chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
        // One second of 16-bit stereo at 44100 Hz has 4 bytes per frame: 176400 bytes / (4 *
        // 44100) = 1 second.
        const int bytesPerFrame = int(SDL_AUDIO_BITSIZE(format)) / 8 * channels;
        length = float(double(chunk->alen) / (double(bytesPerFrame) * frequency));
        peak = ChunkPeak(*chunk, format);
    }
    return chunk;
}

}  // namespace

AudioClip::~AudioClip() {
    Release();
}

AudioClip::Decoded AudioClip::Decode(const std::string& path, bool stream, bool peakOfStream) {
    Decoded d;
    if (!stream) {
        d.chunk = DecodeWhole(path, d.length, d.peak, d.error);
        return d;
    }
    d.music = Mix_LoadMUS(path.c_str());
    if (!d.music) {
        d.error = Mix_GetError();
        return d;
    }
    const double seconds = Mix_MusicDuration(d.music);
    if (seconds > 0.0) d.length = float(seconds);
    // This second decode serves the peak alone: its length goes to a local and its chunk is freed
    // at once. If it fails, the peak stays below 0 and the stream remains usable.
    if (peakOfStream) {
        float length = 0.f;
        std::string error;
        if (Mix_Chunk* whole = DecodeWhole(path, length, d.peak, error)) Mix_FreeChunk(whole);
    }
    return d;
}

void AudioClip::Free(Decoded& decoded) {
    if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
    if (decoded.music) Mix_FreeMusic(decoded.music);
    decoded.chunk = nullptr;
    decoded.music = nullptr;
}

void AudioClip::Take(Decoded&& d, bool stream) const {
    // An unknown (negative) peak leaves the clip at its default of 1, the loudest assumption.
    if (d.peak >= 0.f && !m_peakKnown) {
        m_peak = d.peak;
        m_peakKnown = true;
    }
    if (stream) {
        if (!m_music && d.music) {
            m_music = std::exchange(d.music, nullptr);
            if (m_length <= 0.f) m_length = d.length;
        } else if (!d.music && !m_music) {
            m_musicFailed = true;
            Log::Error("Audio clip " + m_path + " cannot be opened as music: " + d.error);
        }
    } else {
        if (!m_chunk && d.chunk) {
            m_chunk = std::exchange(d.chunk, nullptr);
            // The decoded length replaces the one from the header, while a stream's length above
            // only fills in a missing one.
            m_length = d.length;
        } else if (!d.chunk && !m_chunk) {
            m_chunkFailed = true;
            Log::Error("Audio clip " + m_path + " cannot be decoded: " + d.error);
        }
    }
    // std::exchange emptied the pointer the clip kept, so this frees a surplus form and not the
    // one in use.
    Free(d);
}

Mix_Chunk* AudioClip::Chunk() const {
    if (m_chunk || m_chunkFailed || m_released || !m_audio->Mixing()) return m_chunk;
    Take(Decode(m_path, false), false);
    return m_chunk;
}

float AudioClip::Peak() const {
    // For a clip used as music whose peak is still unknown, this decodes the whole sound and keeps
    // the chunk too.
    if (!m_peakKnown) Chunk();
    return m_peak;
}

_Mix_Music* AudioClip::Music() const {
    if (m_music || m_musicFailed || m_released || !m_audio->Mixing()) return m_music;
    Take(Decode(m_path, true), true);
    return m_music;
}

void AudioClip::Release() {
    if (m_chunk) Mix_FreeChunk(m_chunk);  // also stops the channels playing it
    if (m_music) Mix_FreeMusic(m_music);  // also stops it if it plays
    m_chunk = nullptr;
    m_music = nullptr;
    // Without this flag, the null pointers would let a later Chunk() or Music() call decode again.
    m_released = true;
}

}  // namespace engine
