/*
 * Scrolls a content object by keeping one offset, m_scroll, and writing its negative into the
 * content's anchoredPosition. Dragging, the wheel and leftover velocity change the offset, and
 * Clamped holds it between zero and MaxScroll. Dragging also measures the velocity that LateUpdate
 * spends once the pointer lets go.
 */
#include "engine/ui/UIScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRectMask.h"

namespace engine {

namespace {
constexpr float kRestSpeed = 10.f;  // canvas units per second
}

void UIScrollRect::Awake() {
    rectTransform();
    if (!GetComponent<UIRectMask>()) gameObject().AddComponent<UIRectMask>();
    // Pointer hits land on graphics, so an object without one gets a fully transparent image; gaps
    // between rows can then be dragged too.
    if (!GetComponent<UIGraphic>())
        gameObject().AddComponent<UIImage>([](UIImage& i) { i.color = {0.f, 0.f, 0.f, 0.f}; });
}

Vec2 UIScrollRect::MaxScroll() const {
    const RectTransform* c = content.Get();
    const RectTransform* self = FindRectTransform();
    if (!c || !self) return {};
    Vec2 view = self->Size(), size = c->Size();
    return {horizontal ? std::max(0.f, size.x - view.x) : 0.f,
            vertical ? std::max(0.f, size.y - view.y) : 0.f};
}

Vec2 UIScrollRect::Clamped(Vec2 p) const {
    Vec2 m = MaxScroll();
    return {Clamp(p.x, 0.f, m.x), Clamp(p.y, 0.f, m.y)};
}

void UIScrollRect::Apply() {
    m_scroll = Clamped(m_scroll);
    RectTransform* c = content.Get();
    if (!c) return;
    if (horizontal) c->anchoredPosition.x = -m_scroll.x;
    if (vertical) c->anchoredPosition.y = -m_scroll.y;
}

void UIScrollRect::SetScrollPosition(Vec2 position) {
    m_scroll = position;
    m_velocity = {};
    Apply();
}

void UIScrollRect::LateUpdate() {
    float dt = Time().UnscaledDeltaTime();
    if (!m_dragging && m_velocity != Vec2{}) {
        Vec2 before = m_scroll;
        m_scroll = Clamped(m_scroll + m_velocity * dt);
        // The power of dt makes the slowdown independent of frame rate: at 0.135, half a second
        // keeps about 0.37 of the speed however many frames it takes.
        m_velocity *= std::pow(decelerationRate, dt);
        if (m_scroll == before || m_velocity.Length() < kRestSpeed) m_velocity = {};
    }
    Apply();  // also follows a content that grew or shrank
}

void UIScrollRect::OnBeginDrag(PointerEventData&) {
    m_dragging = true;
    m_velocity = {};
    m_lastDragTime = Time().UnscaledTime();
}

void UIScrollRect::OnDrag(PointerEventData& e) {
    Vec2 scale = rectTransform().LossyScale();
    Vec2 units{scale.x != 0.f ? e.delta.x / scale.x : 0.f,
               scale.y != 0.f ? e.delta.y / scale.y : 0.f};
    if (!horizontal) units.x = 0.f;
    if (!vertical) units.y = 0.f;
    Vec2 before = m_scroll;
    m_scroll = Clamped(m_scroll - units);
    double now = Time().UnscaledTime();
    float dt = float(now - m_lastDragTime);
    m_lastDragTime = now;
    // Averaging with the previous value smooths jitter: from rest, 10 units in 0.01 s give 500,
    // not 1000. The clamped movement is used, so pushing against an end lowers the speed.
    if (inertia && dt > 0.f) m_velocity = (m_velocity + (m_scroll - before) / dt) * 0.5f;
    Apply();
}

void UIScrollRect::OnEndDrag(PointerEventData&) {
    m_dragging = false;
    // A pointer held still for over 0.1 s before release leaves no glide.
    if (!inertia || Time().UnscaledTime() - m_lastDragTime > 0.1) m_velocity = {};
}

void UIScrollRect::OnScroll(PointerEventData& e) {
    // Without vertical scrolling, the ordinary wheel moves the content sideways instead.
    Vec2 step = vertical ? Vec2{0.f, -e.scrollDelta.y * wheelStep}
                         : Vec2{-e.scrollDelta.y * wheelStep, 0.f};
    step.x += horizontal ? e.scrollDelta.x * wheelStep : 0.f;
    SetScrollPosition(m_scroll + step);
}

}  // namespace engine
