/*
 * Moves a row's height from one length to another over several frames. Toggle records the start
 * and end heights, Update steps between them, and Request hands each step to the handler or, when
 * none is alive, to the row's own sizeDelta. `expanded` flips only after the last accepted step,
 * so during the animation TargetSize still gives the length being moved to.
 */
#include "engine/ui/ExpandCollapseOnClick.h"

#include <cassert>

#include "engine/time/FrameClock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SizeChangesHandler.h"

namespace engine {

void ExpandCollapseOnClick::SetSizeChangesHandler(ISizeChangesHandler* handler) {
    auto* component = dynamic_cast<Component*>(handler);
    // The handler's life is watched through its component: a plain object cannot be.
    assert((handler == nullptr || component) &&
           "ExpandCollapseOnClick::SetSizeChangesHandler: the handler is not a Component");
    // With asserts compiled out, a handler that is not a Component counts as no handler.
    m_handler = component ? handler : nullptr;
    m_handlerLife = component;
}

ISizeChangesHandler* ExpandCollapseOnClick::SizeChangesHandler() const {
    return m_handlerLife.Alive() ? m_handler : nullptr;
}

float ExpandCollapseOnClick::TargetSize() const {
    return expanded ? nonExpandedSize : nonExpandedSize * expandFactor;
}

void ExpandCollapseOnClick::Start() {
    if (nonExpandedSize < 0.f) nonExpandedSize = rectTransform().Rect().h;
}

bool ExpandCollapseOnClick::Request(float size) {
    RectTransform& rt = rectTransform();
    if (ISizeChangesHandler* h = SizeChangesHandler()) return h->HandleSizeChangeRequest(rt, size);
    RectF r = rt.Rect();
    // Adding the difference gives the wanted height whatever part of it comes from the anchors:
    // from 40 to 80 adds 40.
    rt.sizeDelta.y += size - r.h;
    return true;
}

void ExpandCollapseOnClick::Toggle() {
    if (m_animating) return;
    // A click can arrive before Start has run, and TargetSize would then turn the unset -1 into
    // -2.
    if (nonExpandedSize < 0.f) nonExpandedSize = rectTransform().Rect().h;
    m_from = rectTransform().Rect().h;
    m_to = TargetSize();
    m_elapsed = 0.f;
    m_animating = true;
}

void ExpandCollapseOnClick::Update() {
    if (!m_animating) return;
    m_elapsed += Time().UnscaledDeltaTime();
    // A duration of zero or less ends the animation on the first Update.
    float k = animDuration > 0.f ? Clamp(m_elapsed / animDuration, 0.f, 1.f) : 1.f;
    if (!Request(Lerp(m_from, m_to, EaseValue(ease, k)))) {
        m_animating = false;
        return;
    }
    if (k < 1.f) return;
    m_animating = false;
    expanded = !expanded;
    if (ISizeChangesHandler* h = SizeChangesHandler())
        h->OnExpandedStateChanged(rectTransform(), expanded);
}

void ExpandCollapseOnClick::OnPointerClick(PointerEventData&) {
    Toggle();
}

}  // namespace engine
