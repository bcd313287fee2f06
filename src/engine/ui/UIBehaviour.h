// The base of the interface components: a Component that lives on an object with a
// RectTransform under a Canvas.
//
// Pointer events reach a behaviour through the handler interfaces of PointerEvents.h
// (IPointerDownHandler, IDragHandler...): a component that derives from one of them receives
// that event when the pointer acts on its object or on a child of it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class RectTransform;

class UIBehaviour : public Component {
public:
    // The object's RectTransform; one is added on first use when the object has none.
    RectTransform& rectTransform();
    const RectTransform* FindRectTransform() const;

    // Called once per frame, after every LateUpdate and tween, on the active behaviours of
    // every canvas, children before their parents (so a container sees its children's sizes):
    // the place to size and arrange rectangles (text fitting, layout groups).
    virtual void OnCanvasLayout() {}
};

}  // namespace engine
