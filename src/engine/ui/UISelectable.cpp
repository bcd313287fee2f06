/*
 * Turns pointer events and canvas groups into one of four states and shows it as a tint and an
 * override sprite on the target graphic. The handlers record which pointers are inside and which
 * one pressed; CurrentState derives the state from that and ApplyState pushes it. LateUpdate
 * repeats the push, so a change in a group above shows without a pointer event.
 */
#include "engine/ui/UISelectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"

namespace engine {

// Asked every frame: what is found in the hierarchy is kept while it does not change.
void UISelectable::FindAround() const {
    // The raw pointers kept below hold only for the hierarchy version they were found in.
    const std::uint64_t version = runtime().HierarchyVersion();
    if (m_foundVersion == version) return;
    m_ownGraphic = GetComponent<UIGraphic>();
    m_groups.clear();
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>()) m_groups.push_back(g);
    m_foundVersion = version;
}

UIImage* UISelectable::ImageOf(UIGraphic* g) {
    const std::uint64_t version = runtime().HierarchyVersion();
    // The version is compared too, since a new graphic could be made at the address of a destroyed
    // one.
    if (g != m_imageOf || version != m_imageVersion) {
        m_imageOf = g;
        m_image = dynamic_cast<UIImage*>(g);
        m_imageVersion = version;
    }
    return m_image;
}

UIGraphic* UISelectable::TargetGraphic() const {
    if (UIGraphic* g = targetGraphic.Get()) return g;
    FindAround();
    return m_ownGraphic;
}

bool UISelectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    FindAround();
    // Runs from this object upward. A disabled group is skipped together with its
    // ignoreParentGroups; an enabled one with that flag cuts off the groups above it.
    for (const CanvasGroup* g : m_groups) {
        if (!g->Enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

UISelectable::State UISelectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    bool inside = !m_inside.empty();
    // A pressing pointer that slid off gives Normal, and Pressed again if it comes back before
    // release.
    bool pressingInside = m_pressed && std::find(m_inside.begin(), m_inside.end(),
                                                 m_pressingPointer) != m_inside.end();
    if (pressingInside) return State::Pressed;
    if (inside && !m_pressed) return State::Highlighted;
    return State::Normal;
}

void UISelectable::ApplyState() {
    UIGraphic* g = TargetGraphic();
    if (!g) return;
    // An inactive widget counts as not interactable, so without this test it would take the
    // disabled look.
    State s = IsActiveAndEnabled() ? CurrentState() : State::Normal;
    Color tint = colors.normal;
    SpritePtr sprite;
    switch (s) {
        case State::Normal:
            break;
        case State::Highlighted:
            tint = colors.highlighted;
            sprite = sprites.highlighted;
            break;
        case State::Pressed:
            tint = colors.pressed;
            sprite = sprites.pressed;
            break;
        case State::Disabled:
            tint = colors.disabled;
            sprite = sprites.disabled;
            break;
    }
    g->SetStateTint(tint);
    if (UIImage* image = ImageOf(g)) image->SetOverrideSprite(sprite);
}

void UISelectable::OnEnable() {
    ApplyState();
}

void UISelectable::OnDisable() {
    // Pointers are forgotten here, so enabling again does not start with a stale press.
    m_pressed = false;
    m_inside.clear();
    if (UIGraphic* g = TargetGraphic()) {
        g->SetStateTint(Color::White());
        if (UIImage* image = ImageOf(g)) image->SetOverrideSprite(nullptr);
    }
}

void UISelectable::LateUpdate() {
    ApplyState();
}

void UISelectable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    m_pressed = true;
    // A second press takes over, and the first pointer's release is then ignored.
    m_pressingPointer = e.pointerId;
    ApplyState();
}

void UISelectable::OnPointerUp(PointerEventData& e) {
    if (m_pressed && e.pointerId == m_pressingPointer) m_pressed = false;
    ApplyState();
}

void UISelectable::OnPointerEnter(PointerEventData& e) {
    if (std::find(m_inside.begin(), m_inside.end(), e.pointerId) == m_inside.end())
        m_inside.push_back(e.pointerId);
    ApplyState();
}

void UISelectable::OnPointerExit(PointerEventData& e) {
    std::erase(m_inside, e.pointerId);
    ApplyState();
}

}  // namespace engine
