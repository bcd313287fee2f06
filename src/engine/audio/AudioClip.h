// A sound loaded from an OGG or WAV file. Clips are made and cached by Audio::LoadClip (one
// clip per path, shared by everyone who plays it) and are played by AudioSource.
#pragma once

#include <memory>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class Audio;

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Path() const { return m_path; }
    // Length in seconds. Known whenever the mixer runs (also on the silent dummy output);
    // 0 when Audio runs with Output::None, where nothing is decoded.
    float Length() const { return m_length; }
    // The loudest sample of the decoded sound, 0..1 of full scale (what mixing it at volume 1
    // can add to the output at most). 1 when unknown: a streamed music, or nothing decoded.
    float Peak() const;

private:
    friend class Audio;
    friend class AudioSource;
    AudioClip(Audio& audio, std::string path) : m_audio(&audio), m_path(std::move(path)) {}

    // The whole sound decoded for channel playback (effects); null if it cannot be decoded.
    // Decoded on first use, hence const with mutable fields.
    Mix_Chunk* Chunk() const;
    // The sound opened for streaming (music); null if it cannot be opened.
    _Mix_Music* Music() const;
    // Frees the decoded forms; the mixer is closing. The clip plays nothing afterwards.
    void Release();

    Audio* m_audio;
    std::string m_path;
    mutable float m_length = 0.f;
    mutable float m_peak = 1.f;
    mutable Mix_Chunk* m_chunk = nullptr;
    mutable _Mix_Music* m_music = nullptr;
    mutable bool m_chunkFailed = false;
    mutable bool m_musicFailed = false;
    bool m_released = false;
};

}  // namespace engine
