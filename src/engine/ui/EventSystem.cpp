/*
 * Turns the frame's touches, mouse position and wheel into pointer events on widgets, and passes
 * input to the field being edited. Each pointer has a state that lasts across frames; BeginFrame
 * updates its position, raycasts, sends enter and exit, then lets Press, Move or Release act on
 * the phase. The objects chosen at the press are remembered there, so later events go to them even
 * when the pointer is over something else. Handlers may destroy or disable objects, so targets are
 * held through Ref and looked up again between steps. LateFrame then lays out the registered
 * canvases.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Tweener.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInputField.h"

namespace engine {

namespace {

// An object whose destruction has been requested already gets no more events, though it still
// exists.
bool Usable(const Component& c) {
    return c.IsActiveAndEnabled() && !c.gameObject().IsDestroyRequested();
}

// The first object from `start` upward with a usable component implementing I.
template <typename I>
GameObject* FindHandlerObject(GameObject* start) {
    // The search climbs, so a hit on a label inside a button finds the button when the label
    // itself handles nothing.
    for (GameObject* o = start; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<I*>(c.get()) && Usable(*c)) return o;
    return nullptr;
}

// Calls `fn` on every usable component of `o` implementing I. The handlers are gathered
// first: one may disable, destroy or add others while it runs.
template <typename I, typename Fn>
void Execute(GameObject* o, Fn fn) {
    // Null is accepted so that callers can pass on the result of a search that found nothing.
    if (!o) return;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : o->Components())
        if (dynamic_cast<I*>(c.get()) && Usable(*c)) handlers.emplace_back(c.get());
    // Each handler is checked again just before its call, because an earlier one may have disabled
    // or destroyed it.
    for (const Ref<Component>& h : handlers)
        if (Component* c = h.Get(); c && Usable(*c)) fn(*dynamic_cast<I*>(c));
}

bool IsSelfOrAncestor(const GameObject& ancestor, const GameObject* o) {
    for (; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime)
    : m_runtime(runtime), m_input(runtime.Module<Input>()), m_renderer(runtime.Module<Renderer>()) {
    // The result is dropped: the request is made only so that the Tweener module exists.
    runtime.Module<Tweener>();
}

EventSystem::~EventSystem() = default;

// --- Canvases -----------------------------------------------------------------------------

void EventSystem::Register(Canvas& canvas) {
    // A canvas listed twice would be laid out twice a frame.
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end())
        m_canvases.push_back(&canvas);
}

void EventSystem::Unregister(Canvas& canvas) {
    std::erase(m_canvases, &canvas);
}

std::vector<Canvas*> EventSystem::CanvasesTopFirst() const {
    std::vector<Canvas*> out;
    CanvasesTopFirst(out);
    return out;
}

void EventSystem::CanvasesTopFirst(std::vector<Canvas*>& out) const {
    // Starting from the reversed list and moving only past strictly smaller orders keeps the later
    // registered first among equals. With A (0), B (5) and C (0) registered in that order, the
    // copy is C, B, A and the result B, C, A.
    out.assign(m_canvases.rbegin(), m_canvases.rend());
    // A stable insertion sort (no buffer): there are a handful of canvases.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && out[j - 1]->sortingOrder < c->sortingOrder; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

GameObject* EventSystem::RaycastAll(Vec2 screen) {
    // A blocked point counts as a miss, so hovering ends there as well as presses finding no
    // target.
    if (m_blocker && m_blocker(screen)) return nullptr;
    CanvasesTopFirst(m_rayOrder);
    for (Canvas* c : m_rayOrder)
        if (GameObject* hit = c->Raycast(screen)) return hit;
    return nullptr;
}

bool EventSystem::IsPointerOverUI(Vec2 windowPoint) {
    return RaycastAll(m_renderer.PointsToPixels(windowPoint)) != nullptr;
}

void EventSystem::SetFocusedField(UIInputField* field) {
    UIInputField* old = m_focused.Get();
    if (old == field) return;
    // The new field is stored before the old one is deactivated, so whatever runs during the
    // deactivation already sees the new focus. A null field just clears it.
    m_focused = field;
    if (old && old->IsEditing()) old->DeactivateInputField();
}

// --- The frame ----------------------------------------------------------------------------

void EventSystem::QueueTap(UIButton& button) { m_taps.emplace_back(&button); }

void EventSystem::BeginFrame(Runtime&) {
    std::vector<Ref<UIButton>> taps;
    // The queue is emptied before any tap runs: a tap queued by a button's reaction waits for the
    // next frame and cannot disturb this loop.
    taps.swap(m_taps);
    for (const Ref<UIButton>& b : taps)
        if (b && b->gameObject().ActiveInHierarchy()) b->Tapped();
    std::set<std::int64_t> seen;
    for (int i = 0; i < m_input.TouchCount(); ++i) {
        const Touch& t = m_input.GetTouch(i);
        seen.insert(t.fingerId);
        PointerState& p = m_pointers[t.fingerId];
        PointerEventData& d = p.data;
        Vec2 pos = m_renderer.PointsToPixels(t.position);
        d.pointerId = t.fingerId;
        // Until the pointer is pressed the stored position may be unset or stale, so a difference
        // from it would be a false jump.
        d.delta = p.pressed ? pos - d.position : Vec2{};
        d.position = pos;
        GameObject* hit = RaycastAll(pos);
        d.pointerCurrentRaycast = hit;
        // Enter and exit go out before the phase is handled, so a widget is entered before it is
        // pressed.
        UpdateEnter(p, hit);
        switch (t.phase) {
            case Touch::Phase::Began:
                // A new touch under the same id while the old press is still open closes that one
                // first, so its up and end-of-drag events are not lost.
                if (p.pressed) Release(p, hit);
                Press(p, hit);
                break;
            case Touch::Phase::Moved:
            case Touch::Phase::Stationary:
                // A finger that was down before the interface saw it is only followed.
                if (p.pressed) Move(p, hit);
                break;
            case Touch::Phase::Ended:
                if (p.pressed) Release(p, hit);
                break;
        }
    }
    // Fingers that lifted (or vanished) stop being followed; the mouse stays, for hovering.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        bool lifted =
            !seen.count(it->first) || (m_input.FindTouch(it->first) &&
                                       m_input.FindTouch(it->first)->phase == Touch::Phase::Ended);
        if (it->first == Touch::kMouseFingerId || !lifted) {
            ++it;
            continue;
        }
        // Touches that ended were released in the loop above, so this is a finger that vanished
        // without an Ended phase. With no object under it, it gets its up and end-of-drag events
        // but no click.
        if (it->second.pressed) Release(it->second, nullptr);
        // Sends the remaining exits before the state is erased; otherwise widgets would stay
        // hovered.
        UpdateEnter(it->second, nullptr);
        it = m_pointers.erase(it);
    }
    // With no mouse touch this frame, the mouse's state is only moved and its hover updated;
    // nothing is pressed or dragged.
    if (!seen.count(Touch::kMouseFingerId)) {
        PointerState& p = m_pointers[Touch::kMouseFingerId];
        p.data.pointerId = Touch::kMouseFingerId;
        Vec2 pos = m_renderer.PointsToPixels(m_input.PointerPosition());
        p.data.delta = pos - p.data.position;
        p.data.position = pos;
        GameObject* hit = RaycastAll(pos);
        p.data.pointerCurrentRaycast = hit;
        UpdateEnter(p, hit);
    }
    if (m_input.WheelDelta() != Vec2{})
        Scroll(m_renderer.PointsToPixels(m_input.PointerPosition()), m_input.WheelDelta());
    // A field that has stopped editing by itself is dropped from the focus here.
    if (UIInputField* f = m_focused.Get()) {
        if (f->IsEditing())
            f->ProcessInput(m_input);
        else
            m_focused.Reset();
    }
}

void EventSystem::LateFrame(Runtime&) {
    // A layout may add or remove canvases: the list as it was.
    m_layoutOrder.assign(m_canvases.begin(), m_canvases.end());
    for (Canvas* c : m_layoutOrder) c->UpdateLayout();
}

float EventSystem::DragThresholdPixels(GameObject& dragged) const {
    // Converts canvas units to render pixels, in which positions are kept: 10 units at a scale of
    // 1.5 make 15 pixels. Off any canvas the scale is 1.
    const Canvas* c = Canvas::Of(dragged);
    return dragThreshold * (c ? c->ScaleFactor() : 1.f);
}

void EventSystem::Press(PointerState& p, GameObject* hit) {
    PointerEventData& d = p.data;
    p.pressed = true;
    d.pressPosition = d.position;
    d.delta = {};
    d.dragging = false;
    d.eligibleForClick = true;
    // Pressing anywhere but on the field being edited ends its editing.
    if (UIInputField* f = m_focused.Get(); f && !IsSelfOrAncestor(f->gameObject(), hit))
        f->DeactivateInputField();
    // The down, click and drag targets are searched for separately and may be three different
    // objects, such as a button inside a scrolling list. All are stored before any handler runs.
    GameObject* down = FindHandlerObject<IPointerDownHandler>(hit);
    d.pointerClick = FindHandlerObject<IPointerClickHandler>(hit);
    d.pointerDrag = FindHandlerObject<IDragHandler>(hit);
    // Without a down handler the click object stands in as the pressed one, so it still receives
    // the up event.
    d.pointerPress = down ? down : d.pointerClick.Get();
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::Move(PointerState& p, GameObject*) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.Get();
    if (drag && !d.dragging &&
        Vec2::Distance(d.position, d.pressPosition) >= DragThresholdPixels(*drag)) {
        d.dragging = true;
        // Measuring from the press keeps the distance covered before the threshold. Pressed at x =
        // 100 with a threshold of 15, a pointer now at 116 begins the drag and sends a first
        // OnDrag with a delta of 16.
        p.lastDragPosition = d.pressPosition;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // The drag takes the pointer over: the pressed widget lets go without a click.
        GameObject* press = d.pointerPress.Get();
        // When the pressed object is also the dragged one it keeps its press: its up event comes
        // at the release, and a click remains possible.
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress.Reset();
        }
    }
    // Looked up again, since the handlers just run may have destroyed the dragged object.
    drag = d.pointerDrag.Get();
    if (d.dragging && drag && d.position != p.lastDragPosition) {
        d.delta = d.position - p.lastDragPosition;
        p.lastDragPosition = d.position;
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::Release(PointerState& p, GameObject* hit) {
    PointerEventData& d = p.data;
    if (d.dragging) Move(p, hit);  // the last stretch of the movement still drags
    if (GameObject* press = d.pointerPress.Get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The click needs the same handler object at press and release, not the same graphic: pressing
    // a button's label and releasing on its icon still clicks.
    GameObject* clickNow = FindHandlerObject<IPointerClickHandler>(hit);
    if (d.eligibleForClick && clickNow && clickNow == d.pointerClick.Get())
        Execute<IPointerClickHandler>(clickNow,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    // The end of the drag comes after up and click, whose handlers therefore still see `dragging`
    // as true.
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    p.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.pointerClick.Reset();
    d.pointerDrag.Reset();
}

// Only the part of the two parent chains that differs gets events. Moving from a button's label to
// its icon exits the label and enters the icon, while the button and everything above it hear
// nothing.
void EventSystem::UpdateEnter(PointerState& p, GameObject* hit) {
    PointerEventData& d = p.data;
    GameObject* old = d.pointerEnter.Get();
    if (old == hit) return;
    std::vector<GameObject*> newChain;
    for (GameObject* o = hit; o; o = o->Parent()) newChain.push_back(o);
    auto inNew = [&](GameObject* o) {
        return std::find(newChain.begin(), newChain.end(), o) != newChain.end();
    };
    d.pointerEnter = hit;
    GameObject* common = nullptr;
    // Exits run from the old object upward to the first shared ancestor. If the old object is
    // gone, there are no exits and the whole new chain is entered.
    for (GameObject* o = old; o; o = o->Parent()) {
        if (inNew(o)) {
            common = o;
            break;
        }
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    // Enters also run from the innermost object upward.
    for (GameObject* o : newChain) {
        if (o == common) break;
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

void EventSystem::Scroll(Vec2 screen, Vec2 wheel) {
    PointerState& p = m_pointers[Touch::kMouseFingerId];
    p.data.scrollDelta = wheel;
    GameObject* target = FindHandlerObject<IScrollHandler>(RaycastAll(screen));
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(p.data); });
    // Cleared because the state outlives the frame, and the mouse's later events would otherwise
    // carry this wheel movement.
    p.data.scrollDelta = {};
}

}  // namespace engine
