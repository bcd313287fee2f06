// A vertical scrolling list that keeps only the rows in view alive: rows are views holders
// built from an item prefab and moved from item to item as the list scrolls, so a list of
// thousands of items costs as much as the rows on the screen.
//
// The list's own rectangle is the viewport (its drawing and hits are clipped to it); the rows
// live under a content object that moves as the list scrolls. Items are laid out top to
// bottom, each `defaultItemSize` canvas units high until RequestChangeItemSize says
// otherwise. The scroll position is how far the content's start is above the viewport's top,
// clamped to [0, ContentSize() - ViewportSize()] (0 when everything fits).
//
// Using it: derive from it (or set `onUpdateViewsHolder`) and fill a row in
// UpdateViewsHolder(holder, index), which runs for every row that starts to show an item and
// for every shown row after the data changes. Override CreateViewsHolder to make holders of
// your own ViewsHolder type (call InstantiateItem and ViewsHolder::Init).
//
// Keeping the end edge: each operation that changes the content's length takes
// `contentPanelEndEdgeStationary`. False keeps the content's start where it is (rows below a
// change move); true keeps its END where it is relative to the viewport's end, so a list
// scrolled to its newest row stays there as rows are added (a log console). Every operation
// stops the scrolling's inertia.
//
// Scrolling: dragging (with inertia after release) and the mouse wheel; drags over a row go
// to the list (a row's button is not clicked when the list is dragged by it).
//
// Its Awake adds the viewport's clipping (UIRectMask), a clear hit area when the object has
// no graphic, and the content object: a subclass that overrides Awake must call it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/SizeChangesHandler.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/ViewsHolder.h"

namespace engine {

class RecyclingListView : public UIBehaviour,
                          public ISizeChangesHandler,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IEndDragHandler,
                          public IScrollHandler {
public:
    // --- Configuration (set before the first operation) -------------------------------------
    Prefab itemPrefab;             // the item prefab (its root should have a RectTransform)
    float defaultItemSize = 80.f;  // canvas units
    float spacing = 0.f;           // between two items
    float paddingTop = 0.f, paddingBottom = 0.f;
    float paddingLeft = 0.f, paddingRight = 0.f;  // rows span the width less these
    float wheelStep = 80.f;                       // canvas units per wheel notch
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second of coasting
    // Passed as the end-edge option when a row's ExpandCollapseOnClick asks for a size.
    bool keepEndEdgeOnRowRequests = false;
    // Called by the default UpdateViewsHolder.
    std::function<void(ViewsHolder& holder, int index)> onUpdateViewsHolder;

    // --- Items ------------------------------------------------------------------------------
    // The list now has `count` items, every one at its initial size; every shown row is
    // updated.
    void ResetItems(int count, bool contentPanelEndEdgeStationary = false);
    void InsertItems(int index, int count, bool contentPanelEndEdgeStationary = false);
    // Removes one item; the rows after it move up a place (and are updated for their new
    // index). An index out of range changes nothing.
    void RemoveItem(int index, bool contentPanelEndEdgeStationary = false);
    // Removes `count` items from `index` at once (clamped to the items there are): a log
    // dropping its oldest lines costs one layout, not one per line.
    void RemoveItems(int index, int count, bool contentPanelEndEdgeStationary = false);
    int ItemCount() const { return int(m_sizes.size()); }
    // Gives item `index` a new length (at least 1 canvas unit) and lays the list out again at
    // once. Answers the length applied (0 for an index out of range).
    float RequestChangeItemSize(int index, float requestedSize,
                                bool contentPanelEndEdgeStationary = false);
    float ItemSize(int index) const;
    // Where item `index` starts, canvas units from the content's start.
    float ItemStart(int index) const;

    // --- Scrolling --------------------------------------------------------------------------
    // Scrolls so that the point `itemPivot` (0 top .. 1 bottom) of item `index` sits
    // `viewportOffset` (0 top .. 1 bottom) down the viewport, as far as the clamping allows:
    // ScrollTo(i) puts item i at the top of the viewport.
    void ScrollTo(int index, float viewportOffset = 0.f, float itemPivot = 0.f);
    float ScrollPosition() const { return m_scroll; }
    void SetScrollPosition(float position);
    float ContentSize() const;
    float ViewportSize() const;
    float MaxScroll() const;
    float Velocity() const { return m_velocity; }

    // --- Rows -------------------------------------------------------------------------------
    // The holder showing item `index`, or the one whose root is `row`; nullptr when that item
    // is not in view.
    ViewsHolder* GetViewsHolderIfVisible(int index) const;
    ViewsHolder* GetViewsHolderIfVisible(const RectTransform& row) const;
    // The rows in view, top first.
    const std::vector<ViewsHolder*>& VisibleHolders() const { return m_visible; }
    // Every holder made so far (shown and kept for reuse).
    int HolderCount() const { return int(m_holders.size()); }
    GameObject& Content();

    // --- Lifecycle and input ----------------------------------------------------------------
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;
    bool HandleSizeChangeRequest(RectTransform& row, float requestedSize) override;
    void OnExpandedStateChanged(RectTransform& row, bool expanded) override;

protected:
    // Makes the holder for `index`: by default a plain ViewsHolder on a new item.
    virtual std::unique_ptr<ViewsHolder> CreateViewsHolder(int index);
    // Fills `holder` for item `index` (= holder.ItemIndex()); by default calls
    // onUpdateViewsHolder.
    virtual void UpdateViewsHolder(ViewsHolder& holder, int index);
    // The length an item has after ResetItems and InsertItems.
    virtual float InitialItemSize(int index);
    // Builds one item from `itemPrefab` under the content, active.
    GameObject& InstantiateItem(int index);

private:
    void Recompute();
    float EndGap() const;
    void KeepEdge(bool endEdge, float endGapBefore);
    void Refresh();
    void RefreshOnce();
    void Place(ViewsHolder& h);
    float Clamped(float scroll) const;

    std::vector<float> m_sizes;
    std::vector<float> m_starts;
    std::vector<std::unique_ptr<ViewsHolder>> m_holders;
    std::vector<ViewsHolder*> m_visible;  // sorted by item index
    std::vector<ViewsHolder*> m_pool;     // inactive, waiting for reuse
    Ref<GameObject> m_content;
    float m_scroll = 0.f;
    float m_velocity = 0.f;  // canvas units per second, positive scrolls down the list
    float m_lastViewport = -1.f;
    double m_lastDragTime = 0.0;
    bool m_dragging = false;
    bool m_inRefresh = false;
    bool m_refreshAgain = false;
};

}  // namespace engine
