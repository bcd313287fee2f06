/*
 * Keeps the shrink flag and copies it to the animator, which does the visible work.
 */
#include "ui/frontend/ShrinkPopup.h"

#include "engine/anim/Animator.h"

void ShrinkPopup::SetIsShrinking(bool value) {
    m_isShrinking = value;
    if (engine::Animator* anim = m_popupAnim.Get()) anim->SetBool(kShrinkParameter, value);
}

void ShrinkPopup::OnBtnClick_ToggleShow() {
    SetIsShrinking(!IsShrinking());
}
