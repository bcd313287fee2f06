/*
 * Plays music and effects by key through two audio sources, one for each. The stored settings are
 * asked at each request, and the clip comes from the scene's table. When music starts or stops,
 * and before each effect, the effects' peak limit is worked out again from what the music uses.
 */
#include "audio/MyAudioManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "game/state/GameStorage.h"

engine::InstanceRef<MyAudioManager> MyAudioManager::Instance;

void MyAudioManager::Awake() {
    runtime().DontDestroyOnLoad(gameObject());
    Instance = this;
}

const AudioConfig* MyAudioManager::Find(AudioKey key) const {
    for (const AudioConfig& c : audioDic)
        if (c.key == key) return &c;
    // The table covers every key the game asks for; a gap is a configuration slip.
    engine::Log::Warning("no clip configured for the audio key " +
                         std::string(AudioKeyName(key)));
    return nullptr;
}

void MyAudioManager::PlayMusic(AudioKey key) {
    // Remembered before the setting is tested, so that SetIsEnableMusic can start this piece
    // later.
    currentMusicKey = key;
    engine::AudioSource* music = sourceMusic.Get();
    if (key == AudioKey::NONE) {
        if (music) music->Stop();
        UpdateEffectsHeadroom();
        return;
    }
    if (!GameStorage::IsEnableMusic()) return;
    const AudioConfig* entry = Find(key);
    if (!entry || !entry->clip || !music) return;
    music->clip = entry->clip;
    music->Play();
    UpdateEffectsHeadroom();
}

void MyAudioManager::UpdateEffectsHeadroom() {
    engine::AudioSource* sound = sourceSound.Get();
    if (!sound) return;
    float music = 0.f;
    if (engine::AudioSource* m = sourceMusic.Get(); m && m->IsPlaying() && m->clip && !m->mute)
        music = std::clamp(m->volume, 0.f, 1.f) * m->clip->Peak();
    // With a limit of 0.97, music at volume 0.5 and a clip peak of 0.8 takes 0.4 and leaves 0.57.
    // Music at full scale would leave -0.03, so the floor of 0.05 applies.
    sound->peakLimit = std::max(mixLimit - music, 0.05f);
}

void MyAudioManager::PlaySound(AudioKey key) {
    if (!GameStorage::IsEnableSound()) return;
    const AudioConfig* entry = Find(key);
    engine::AudioSource* sound = sourceSound.Get();
    if (!entry || !entry->clip || !sound) return;
    UpdateEffectsHeadroom();  // the music's peak may have become known since it started
    sound->PlayOneShot(*entry->clip, 1.f);
}

void MyAudioManager::SetIsEnableMusic(bool isEnable) {
    if (isEnable) {
        // PlayMusic reads the stored setting again, so it starts nothing unless the caller stored
        // the change first.
        PlayMusic(currentMusicKey);
    } else if (engine::AudioSource* music = sourceMusic.Get()) {
        music->Stop();
        UpdateEffectsHeadroom();
    }
}
