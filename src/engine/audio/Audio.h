// The audio output, on SDL2_mixer: opens the sound device on first need, loads and caches
// clips, and hands channels to the audio sources.
//
// Reach it as `runtime.Module<Audio>()`. The device opens at 44100 Hz, stereo, with
// kChannels effect channels, the first time a clip is loaded or played (or on Open()); or,
// after OpenAfterFirstFrame(), in the background once the first frame has been drawn.
// Where no sound device exists (no sound card, SDL_AUDIODRIVER naming a missing driver), the
// mixer runs on SDL's silent dummy output instead and one line says so: loading, playing,
// stopping, volumes, lengths and IsPlaying all behave as with a real device, nobody hears it.
//
// Music and effects: an AudioSource marked `music` streams its clip (Mix_Music); SDL_mixer
// plays one music stream at a time, so starting one stops any other. Effects play whole in
// memory on channels; when every channel is busy the oldest effect gives way.
//
// One runtime at a time owns the mixer (from OpenAfterFirstFrame on, or from opening): a
// second one that asks for sound gets Output::None.
// Leave SDL's audio subsystem to this module (SDL_INIT_AUDIO), so it can pick the output.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"

namespace engine {

class Audio : public RuntimeModule {
public:
    enum class Output {
        Device,  // the system's sound device, the dummy output when there is none (default)
        Dummy,   // always SDL's silent dummy output (headless runs)
        None,    // no mixer at all: nothing is decoded, clip lengths are 0, sources answer
                 // IsPlaying true only for looping clips between Play and Stop
    };
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 32;

    explicit Audio(Runtime& runtime);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    static constexpr int kOrder = 2000;  // its frame hook runs after drawing

    // Chooses the output. Takes effect only before the output opens; later calls are logged
    // and ignored.
    void SetOutput(Output output);
    // Opens the output now (it opens by itself on first need), waiting for an opening begun
    // in the background; true when a mixer runs.
    bool Open();
    // Lets the window show sooner: the output is not opened on first need but once the first
    // frame has been drawn, on a thread of its own, which then also decodes the clips loaded
    // so far; the frame after it is done, the audio runs. Meanwhile LoadClip checks each file
    // and reads its length from its header, a source asked to Play starts when the audio runs
    // (and counts as playing), and one-shots are not heard. A clip that passes the header
    // check but cannot be decoded is logged then and plays nothing.
    void OpenAfterFirstFrame();
    // The output in use: Device when sound can be heard, Dummy when it mixes silently, None
    // when nothing mixes. Before the output opens: None.
    Output ActiveOutput() const;

    // The clip at `path` (OGG or WAV), shared and cached by path. With `stream` it is opened
    // for streaming as music, else decoded whole for effects now, so the first play does not
    // stall; either form is made later on demand. Answers nullptr, with one log line, when the
    // file cannot be read, is not an OGG or WAV sound, or cannot be decoded.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path, bool stream = false);

    int Order() const override { return kOrder; }
    void Render(Runtime&) override;

private:
    friend class AudioClip;
    friend class AudioSource;
    using SourceId = std::uint64_t;
    struct Opening;  // the thread that opens the output and decodes, and what it hands back

    bool Mixing() const { return m_state == State::Mixing; }
    // Waiting for the first frame, or opening in the background.
    bool Pending() const { return m_state == State::Waiting || m_state == State::Opening; }
    // What loading or playing needs: opens a closed output now, takes a finished opening.
    void Prepare();
    void StartOpening(bool background);
    // Waits for the opening to end and takes what it did.
    void FinishOpening();
    void TakeFinishedOpening();
    // A clip form to decode with the opening (or at its end, if it is past decoding).
    void Enqueue(const std::string& path, bool stream);
    void Close();
    void ReleaseMixer();
    SourceId NewSourceId() { return ++m_lastSourceId; }
    // Plays on a free channel (or the oldest busy one) at `volume` (0..MIX_MAX_VOLUME);
    // answers the channel, -1 when nothing plays.
    int PlayChunk(SourceId owner, Mix_Chunk* chunk, int loops, int volume);
    bool OwnsChannel(SourceId owner, int channel) const;
    void PlayMusic(SourceId owner, _Mix_Music* music, int loops, int volume);
    bool OwnsMusic(SourceId owner) const { return Mixing() && ClaimsMusic(owner); }
    // The owner's music plays, or is to start when the output runs.
    bool ClaimsMusic(SourceId owner) const { return m_musicOwner == owner && owner != 0; }

    enum class State { Closed, Waiting, Opening, Mixing, Silent };
    Output m_output = Output::Device;
    State m_state = State::Closed;
    bool m_audible = false;
    bool m_ownsMixer = false;
    bool m_ownsSubsystem = false;
    std::unique_ptr<Opening> m_opening;
    std::map<std::string, std::weak_ptr<AudioClip>> m_clips;
    std::vector<SourceId> m_channelOwner;
    SourceId m_musicOwner = 0;
    SourceId m_lastSourceId = 0;
};

}  // namespace engine
