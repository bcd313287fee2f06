/*
 * Ties the auto-run toggle to storage and the hero: start-up and clicks both reach the SetIsOn
 * override, as the base click flips through it.
 */
#include "ui/frontend/ToggleAutoRunButton.h"

#include "game/hero/Nomper.h"
#include "game/state/GameStorage.h"

void ToggleAutoRunButton::SetIsOn(bool value) {
    ToggleButton::SetIsOn(value);
    if (Nomper* hero = Nomper::Instance.Get()) hero->m_isAutoRunConfig = IsOn();
}

void ToggleAutoRunButton::Start() {
    SetIsOn(GameStorage::GetIsAutoRun());
}

void ToggleAutoRunButton::OnBtnClicked() {
    ToggleButton::OnBtnClicked();
    GameStorage::SetIsAutoRun(IsOn());
}
