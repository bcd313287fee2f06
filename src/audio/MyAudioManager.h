// Plays the game's music and sound effects by key, obeying the stored music and sound
// settings at the moment of each request. Its object survives scene loads.
#pragma once

#include <memory>
#include <vector>

#include "audio/AudioKey.h"
#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// One entry of the audio table: the clip played for a key.
struct AudioConfig {
    AudioKey key = AudioKey::NONE;
    std::shared_ptr<engine::AudioClip> clip;
};

class MyAudioManager : public engine::Component {
public:
    static engine::InstanceRef<MyAudioManager> Instance;

    // Set by the scene: the table (looked up front to back, first match wins) and the two
    // sources. Looping and volume belong to the sources.
    std::vector<AudioConfig> audioDic;
    engine::Ref<engine::AudioSource> sourceMusic;
    engine::Ref<engine::AudioSource> sourceSound;
    // The share of full scale that everything playing at once may reach: the effects are
    // turned down together when their peaks and the music's would add up past it.
    float mixLimit = 0.97f;

    void Awake() override;

    // Requests a piece of music, or silence with NONE. The key is remembered even while music
    // is off, so switching music on resumes it; every call restarts the piece.
    void PlayMusic(AudioKey key);
    // Plays an effect once, over the effects still sounding, unless sound is off.
    void PlaySound(AudioKey key);
    // Applies a change of the music setting that the caller has already stored.
    void SetIsEnableMusic(bool isEnable);

    AudioKey CurrentMusicKey() const { return currentMusicKey; }

private:
    const AudioConfig* Find(AudioKey key) const;
    // Gives the effects what the music leaves of the mix limit.
    void UpdateEffectsHeadroom();
    AudioKey currentMusicKey = AudioKey::NONE;
};
