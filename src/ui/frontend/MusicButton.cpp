#include "ui/frontend/MusicButton.h"

#include "audio/MyAudioManager.h"
#include "game/state/GameStorage.h"

void MusicButton::Start() {
    SetIsOn(GameStorage::IsEnableMusic());
}

void MusicButton::OnBtnClicked() {
    ToggleButton::OnBtnClicked();
    // Stored first: the audio manager reads the stored setting when it restarts the music.
    GameStorage::SetIsEnableMusic(IsOn());
    if (MyAudioManager* audio = MyAudioManager::Instance.Get()) audio->SetIsEnableMusic(IsOn());
}
