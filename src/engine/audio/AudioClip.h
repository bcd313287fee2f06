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
    // Length in seconds: from the file's header as soon as the clip is loaded, then from the
    // decoded sound. 0 when Audio runs with Output::None, where nothing is read or decoded,
    // and where the header does not tell and nothing is decoded yet.
    float Length() const { return m_length; }
    // The loudest sample of the decoded sound, 0..1 of full scale (what mixing it at volume 1
    // can add to the output at most). 1 when unknown: nothing decoded (yet).
    float Peak() const;

private:
    friend class Audio;
    friend class AudioSource;
    AudioClip(Audio& audio, std::string path) : m_audio(&audio), m_path(std::move(path)) {}

    // One form of a sound, decoded on any thread; touches no clip and logs nothing.
    struct Decoded {
        Mix_Chunk* chunk = nullptr;   // the whole sound, for effects
        _Mix_Music* music = nullptr;  // opened for streaming
        float length = 0.f;
        float peak = -1.f;            // < 0: not known
        std::string error;            // why nothing was decoded
    };
    // `peakOfStream`: a streamed form also learns its peak, by decoding the sound once whole.
    static Decoded Decode(const std::string& path, bool stream, bool peakOfStream = false);
    static void Free(Decoded& decoded);
    // Keeps a decoded form (or logs why it failed); a form the clip holds already is freed.
    void Take(Decoded&& decoded, bool stream) const;

    // The whole sound decoded for channel playback (effects); null if it cannot be decoded,
    // or while the mixer is not running.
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
    mutable bool m_peakKnown = false;
    mutable Mix_Chunk* m_chunk = nullptr;
    mutable _Mix_Music* m_music = nullptr;
    mutable bool m_chunkFailed = false;
    mutable bool m_musicFailed = false;
    bool m_released = false;
    bool m_queued[2] = {false, false};  // [stream]: the form was handed to a background opening
};

}  // namespace engine
