// The placement of an interface object inside its parent's rectangle: anchors, pivot, offset
// and size, like the layout rectangles of the usual interface toolkits. An interface object
// is any game object under a Canvas that carries a RectTransform; the tree is the GameObject
// tree (GameObject::Parent / Children), and children are drawn after their parent, in child
// order.
//
// Units and axes: everything is in the PARENT's units, which for a child of the canvas are
// canvas units (pixels of the 1280 x 720 reference resolution); y grows DOWNWARD, so
// (0, 0) is the top-left corner of the parent's rectangle and (1, 1) its bottom-right.
//
//   anchor rectangle = lerp(parent rect, anchorMin .. anchorMax)
//   size             = anchor rectangle size + sizeDelta
//   pivot position   = lerp(anchor rectangle, pivot) + anchoredPosition
//   the rectangle    = size, placed so that its `pivot` fraction lies on the pivot position
//
// So anchors (0.5, 0.5)..(0.5, 0.5) with sizeDelta (200, 80) is a 200 x 80 box whose pivot
// is `anchoredPosition` away from the parent's centre, and anchors (0, 0)..(1, 1) with
// sizeDelta (0, 0) fills the parent. `localScale` scales the object and its children about
// its pivot (a popup grows from its pivot); `localRotation` turns the drawing of the object's
// graphics (and its children's) about their own centres; it does not move children.
//
// The GameObject's own Transform is not used by interface layout: place interface objects
// through their RectTransform only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIFrame.h"

namespace engine {

class Canvas;
class GameObject;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.f, 100.f};
    Vec2 localScale{1.f, 1.f};
    float localRotation = 0.f;  // degrees counter-clockwise

    // --- Common set-ups ---------------------------------------------------------------------
    // Fills the parent, `inset` units in from each side (left, top, right, bottom).
    void Stretch(float left = 0.f, float top = 0.f, float right = 0.f, float bottom = 0.f);
    // A fixed-size box whose pivot sits at `position` from an anchor point of the parent;
    // pivot and anchor are the same fraction (a box anchored at the top-right corner grows
    // down and to the left of it).
    void Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size);

    // --- Where it is ------------------------------------------------------------------------
    // The rectangle in the object's own units, relative to its pivot (x, y at its top-left).
    RectF Rect() const;
    Vec2 Size() const;
    // The rectangle on the screen, in render pixels.
    RectF ScreenRect() const;
    // Render pixels per own unit: the canvas scale times every local scale down to this one.
    Vec2 LossyScale() const;
    // The whole mapping from own units to the screen.
    UIFrame Frame() const;

    // --- Conversions ------------------------------------------------------------------------
    // Screen points are render pixels (Renderer::PointsToPixels turns window points into them).
    Vec2 ScreenToLocal(Vec2 screen) const { return Frame().ToLocal(screen); }
    Vec2 LocalToScreen(Vec2 local) const { return Frame().ToScreen(local); }
    // A screen movement (render pixels) in the units anchoredPosition is measured in, i.e.
    // divided by the parent's lossy scale.
    Vec2 ScreenDeltaToParent(Vec2 screenDelta) const;

    // --- Hierarchy --------------------------------------------------------------------------
    // Moves the object under `parent` (nullptr: a root object). With `keepScreenPlace` the
    // rectangle stays where it was on the screen, at the same size and turn: anchoredPosition,
    // sizeDelta, localScale and localRotation are recomputed for the new parent (anchors and
    // pivot are kept).
    void SetParent(GameObject* parent, bool keepScreenPlace = true);
    void SetParent(RectTransform* parent, bool keepScreenPlace = true);
    // The RectTransform of the parent object, or nullptr.
    RectTransform* ParentRect() const;
    // Drawing order among siblings (later is drawn on top and hit first): the order children
    // were added or moved in, unless changed by these. Children added or moved in later come
    // after the ones placed here.
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetSiblingIndex(int index);
    // The children of `parent` in drawing order.
    static std::vector<GameObject*> OrderedChildren(const GameObject& parent);
    // The same appended to `out`, which keeps its room between calls.
    static void AppendOrderedChildren(const GameObject& parent, std::vector<GameObject*>& out);

    // The frame of a child placed by `child` inside `parent` (the layout step, public for the
    // canvas's tree walk).
    static UIFrame ChildFrame(const UIFrame& parent, const RectTransform& child);
    // The frame an object without a canvas above it is laid out in: a 1280 x 720 screen at
    // scale 1.
    static UIFrame DefaultRootFrame();

private:
    // The frame the object is laid out in (its parent's), through FindChain's pointers.
    UIFrame ParentFrame() const;
    // The canvas on this object, the nearest canvas above and the RectTransforms between
    // (from the top down), as the hierarchy is now: found again only when it changed.
    void FindChain() const;
    mutable std::uint64_t m_chainVersion = 0;
    mutable const Canvas* m_ownCanvas = nullptr;
    mutable const Canvas* m_topCanvas = nullptr;  // nullptr: none above
    mutable std::vector<const RectTransform*> m_chain;
    // An explicit place among the siblings, valid while the object stays under the parent it
    // was given for; children without one follow the placed ones in child order.
    bool HasSiblingKey() const;
    int m_siblingKey = 0;
    const GameObject* m_keyParent = nullptr;
};

}  // namespace engine
