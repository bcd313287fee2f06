// A viewport that scrolls a content object of any length by dragging (with inertia) and by
// the mouse wheel, clamped at both ends, with drawing and hits clipped to the viewport: for
// a container of ordinary children (the rows of the settings editor). For long data lists
// use RecyclingListView, which keeps only the rows in view.
//
// The content must hang from the viewport's top-left: anchors with y 0 (and x 0 when
// scrolling sideways), pivot (0, 0) on the scrolled axes; its size (a UILayoutGroup with
// `fitContent` keeps it right) is the length scrolled over. The scroll view owns the
// content's anchoredPosition on the scrolled axes.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class UIScrollRect : public UIBehaviour,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
public:
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    float wheelStep = 80.f;  // canvas units per wheel notch
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second

    // How far the content is scrolled (x to the left, y upward), canvas units.
    Vec2 ScrollPosition() const { return m_scroll; }
    void SetScrollPosition(Vec2 position);
    Vec2 MaxScroll() const;
    Vec2 Velocity() const { return m_velocity; }

    void Awake() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

private:
    Vec2 Clamped(Vec2 p) const;
    void Apply();

    Vec2 m_scroll;
    Vec2 m_velocity;
    double m_lastDragTime = 0.0;
    bool m_dragging = false;
};

}  // namespace engine
