// A sound emitter on a game object: plays its `clip`, and any number of overlapping one-shot
// effects. Audio keeps playing while the time scale is 0 (paused games still click).
//
// Effects sources play on mixer channels; a source marked `music` streams its clip instead,
// and only one music plays in the whole game (starting another stops this one, which then
// answers IsPlaying false). Deactivating or destroying the source stops everything it plays.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class Audio;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    // 0..1; changes apply to what is playing from the next frame on.
    float volume = 1.f;
    // Silenced but still playing (IsPlaying stays true).
    bool mute = false;
    // Stream `clip` as the game's music rather than playing it on an effect channel (read
    // by Play).
    bool music = false;
    // 0 (no limit), or the level, as a share of full scale, that this source's overlapping
    // one-shots may reach together: the peaks of the sounding shots times their volumes.
    // A shot that would take them over it turns every sounding shot down alike, at once, so
    // that effects started together never clip; the next shot sets the level again.
    float peakLimit = 0.f;

    // Plays `clip` from its beginning, replacing the clip's earlier playback (one-shots go
    // on). Without a clip, or while the source is inactive or disabled, it logs and does
    // nothing. While the output opens in the background, the clip starts once it runs.
    // Play, Stop and PlayOneShot are virtual so that tests can record what the game asks of
    // a source.
    virtual void Play();
    // Stops the clip and every one-shot of this source.
    virtual void Stop();
    // Holds / resumes the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // The clip or a one-shot is sounding (not paused, not finished, not stopped).
    bool IsPlaying() const;
    bool IsPaused() const { return m_paused; }
    // Plays `effect` once at `volume` × `volumeScale`, over whatever this source plays
    // already; nothing of it is kept but the channel, for Stop and Pause. Not heard while
    // the output is still opening.
    virtual void PlayOneShot(const AudioClip& effect, float volumeScale = 1.f);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Shot {
        int channel;
        float scale;
        float peak;
    };
    void DuckShots();
    void StopClip();
    void StartClip();
    int MixVolume(float scale) const;
    void ApplyVolume();
    bool ChannelPlaying(int channel) const;

    Audio* m_audio = nullptr;
    std::uint64_t m_id = 0;
    int m_channel = -1;          // the clip's channel when it is not music
    bool m_clipActive = false;   // Play ran and no Stop since
    bool m_clipIsMusic = false;  // `music` as it was at Play
    bool m_startPending = false; // Play ran while the output was still opening
    bool m_paused = false;
    std::vector<Shot> m_shots;
    int m_appliedVolume = -1;
    float m_duck = 1.f;  // the share of their volume the one-shots play at (peakLimit)
};

}  // namespace engine
