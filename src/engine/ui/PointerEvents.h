// Pointer events of the interface: what a handler is told, and the handler interfaces.
//
// The event system (EventSystem) follows every pointer (each finger, and the mouse, which
// acts as a finger on desktop). For each one it finds the top-most raycast-target graphic
// under it, across every canvas (higher Canvas::sortingOrder first), and then the handler:
// starting at the hit graphic's object and walking up its parents, the first object with an
// active and enabled component that implements the event's interface. Every such component on
// that object receives the event. A hit with no handler on the way up (a modal blocker, a
// bare panel) swallows the event: nothing behind it is told.
//
// The sequence for one press:
//   OnPointerDown   the press began on the handler's object
//   OnBeginDrag     the pointer moved `EventSystem::dragThreshold` canvas units from where
//                   it pressed, on the object with an IDragHandler above the press; if that is
//                   not the pressed object, the press is cancelled (OnPointerUp, no click), so
//                   dragging a list by one of its rows does not click the row
//   OnDrag          every frame the pointer moved while dragging; `delta` is the movement
//                   since the last OnDrag (the first one counts from the press point), in
//                   render pixels, so the sum of the deltas is the whole movement
//   OnPointerUp     the press ended (to the object that got OnPointerDown)
//   OnPointerClick  the press ended over the same click handler it began on, and no drag
//                   took it over
//   OnEndDrag       the drag ended
// Enter and exit follow the pointer over objects (the mouse also without a press; a finger
// only while it touches). OnScroll carries the mouse wheel to the object under the mouse.
// Events are sent during the input step at the start of the frame (before Start and Update).
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
    std::int64_t pointerId = 0;  // the finger id (Touch::kMouseFingerId for the mouse)
    Vec2 position;               // render pixels, y down
    Vec2 pressPosition;          // where the press began
    Vec2 delta;                  // see OnDrag above; the frame's movement for other events
    Vec2 scrollDelta;            // wheel notches, y > 0 away from the user (OnScroll)
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> pointerCurrentRaycast;  // the object of the top-most graphic under it
    Ref<GameObject> pointerEnter;           // the object it is over
    Ref<GameObject> pointerPress;           // the object that took OnPointerDown
    Ref<GameObject> pointerClick;           // the click handler the press began on
    Ref<GameObject> pointerDrag;            // the object that takes the drag
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& event) = 0;
};

}  // namespace engine
