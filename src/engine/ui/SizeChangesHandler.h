// What a row that changes its own size (ExpandCollapseOnClick) talks to: usually the
// RecyclingListView that holds it, which owns the rows' sizes and places.
#pragma once

namespace engine {

class RectTransform;

class ISizeChangesHandler {
public:
    virtual ~ISizeChangesHandler() = default;
    // The row `row` asks to be `requestedSize` canvas units long along the list. Answers
    // whether the size was applied (false: the row is not shown now, nothing changed).
    virtual bool HandleSizeChangeRequest(RectTransform& row, float requestedSize) = 0;
    // The row's expanded state became `expanded`.
    virtual void OnExpandedStateChanged(RectTransform& row, bool expanded) = 0;
};

}  // namespace engine
