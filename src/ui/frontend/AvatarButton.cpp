/*
 * Keeps one avatar's picture, frame and size in step with its id and its highlight. A highlight
 * request only sets a bool on the animator; the visible change happens when the animator reports
 * the state it has entered, which swaps the frame and starts the scaling. Awake must have
 * subscribed to the animator for that path to work.
 */
#include "ui/frontend/AvatarButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweener.h"
#include "engine/ui/UIImage.h"
#include "ui/frontend/AvatarManager.h"

using namespace engine;

void AvatarButton::Awake() {
    if (Animator* animator = m_frameAnimator.Get()) {
        // The handler holds a Ref and checks it at each call instead of capturing `this`, since
        // the animator's event may fire when the button is gone.
        Ref<AvatarButton> self = this;
        animator->OnStateEntered.Add([self](const std::string& state) {
            if (AvatarButton* b = self.Get()) b->OnFrameState(state);
        });
    }
}

void AvatarButton::SetAvatarId(int id) {
    // Stored first because ShowFrame reads it. The id is kept even when there is no manager to
    // supply sprites.
    m_avatarId = id;
    if (const AvatarManager* manager = AvatarManager::Instance.Get())
        if (UIImage* picture = m_avatar.Get()) picture->sprite = manager->GetAvatar(id);
    ShowFrame();
}

void AvatarButton::OnBtnClicked() {
    if (ClickHandler) ClickHandler(*this);
}

void AvatarButton::SetHighlight(bool isHighlight) {
    if (Animator* animator = m_frameAnimator.Get())
        animator->SetBool(kIsHighlightParameter, isHighlight);
}

// Any state other than "Highlight" counts as normal. Entering a state that changes nothing returns
// early, so the first "Normal" starts no tween.
void AvatarButton::OnFrameState(const std::string& state) {
    const bool highlighted = state == kHighlightState;
    if (highlighted == m_frameHighlighted) return;
    m_frameHighlighted = highlighted;
    ShowFrame();
    RectTransform* rect = GetComponent<RectTransform>();
    Tweener* tweener = runtime().FindModule<Tweener>();
    if (!rect || !tweener) return;
    const float scale = highlighted ? m_highlightScale : 1.f;
    // Stops a pop still running, so that the old and the new tween do not both drive the scale.
    tweener->Kill(rect);
    if (m_highlightSeconds <= 0.f) {
        rect->localScale = {scale, scale};
        return;
    }
    tweener->ScaleTo(*rect, {scale, scale}, m_highlightSeconds)
        .SetEase(highlighted ? Ease::OutBack : Ease::OutQuad)
        .SetUnscaledTime();
}

void AvatarButton::ShowFrame() {
    const AvatarManager* manager = AvatarManager::Instance.Get();
    UIImage* frame = m_avatarFrame.Get();
    if (!manager || !frame) return;
    frame->sprite = m_frameHighlighted ? manager->GetAvatarBackgroundHighlight(m_avatarId)
                                       : manager->GetAvatarBackground(m_avatarId);
}
