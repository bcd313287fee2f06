/*
 * Holds an on/off state that start-up and clicks both change through the virtual SetIsOn, updating
 * animator and listeners.
 */
#include "ui/frontend/ToggleButton.h"

#include "engine/anim/Animator.h"

void ToggleButton::SetIsOn(bool value) {
    m_isOn = value;
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool(kIsOnParameter, m_isOn);
    m_onClick.Invoke(m_isOn);
}

void ToggleButton::Start() {
    SetIsOn(true);
}

void ToggleButton::OnBtnClicked() {
    SetIsOn(!IsOn());
}
