/*
 * Loads the stored sound setting into the toggle and saves it after clicks.
 */
#include "ui/frontend/SoundButton.h"

#include "game/state/GameStorage.h"

void SoundButton::Start() {
    SetIsOn(GameStorage::IsEnableSound());
}

void SoundButton::OnBtnClicked() {
    ToggleButton::OnBtnClicked();
    GameStorage::SetIsEnableSound(IsOn());
}
