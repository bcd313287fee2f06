/*
 * Shows a long vertical list with only as many row objects as the viewport needs. m_sizes holds a
 * length per item, Recompute turns the lengths into m_starts, and RefreshOnce uses these with
 * m_scroll to find the items in view and bind holders to them, reusing rows through m_pool. Edits
 * to the items follow one order: measure EndGap, change m_sizes, Recompute, KeepEdge, Refresh.
 * Drags, the wheel and coasting change m_scroll and then refresh. m_holders owns the holders,
 * while m_visible and m_pool only point at them.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/ExpandCollapseOnClick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRectMask.h"

namespace engine {

// --- Views holders ------------------------------------------------------------------------

void ViewsHolder::Init(GameObject& root, int itemIndex) {
    m_root = &root;
    m_itemIndex = itemIndex;
    // Place does nothing for a row without a RectTransform, and size requests find a row by it.
    if (!root.GetComponent<RectTransform>()) root.AddComponent<RectTransform>();
    CollectViews();
}

RectTransform* ViewsHolder::Rect() const {
    GameObject* r = m_root.Get();
    return r ? r->GetComponent<RectTransform>() : nullptr;
}

// --- Set-up -------------------------------------------------------------------------------

void RecyclingListView::Awake() {
    rectTransform();
    if (!GetComponent<UIRectMask>()) gameObject().AddComponent<UIRectMask>();
    // Drags and the wheel must reach the list between rows too.
    if (!GetComponent<UIGraphic>())
        gameObject().AddComponent<UIImage>([](UIImage& i) { i.color = {0.f, 0.f, 0.f, 0.f}; });
    Content();
}

// Makes the content object on first use, and again if the old one is gone. It spans the list's
// width with its pivot on the top edge, so a y of -m_scroll slides it up by the scroll distance.
GameObject& RecyclingListView::Content() {
    if (GameObject* c = m_content.Get()) return *c;
    GameObject& c = runtime().CreateObject("Content", &gameObject());
    RectTransform& rt = c.AddComponent<RectTransform>();
    rt.anchorMin = {0.f, 0.f};
    rt.anchorMax = {1.f, 0.f};
    rt.pivot = {0.5f, 0.f};
    rt.sizeDelta = {0.f, ContentSize()};
    m_content = &c;
    return c;
}

void RecyclingListView::OnDestroy() {
    // These two hold plain pointers into m_holders, so they are emptied before the holders are
    // destroyed.
    m_visible.clear();
    m_pool.clear();
    m_holders.clear();
}

GameObject& RecyclingListView::InstantiateItem(int index) {
    GameObject& item =
        runtime().Instantiate(itemPrefab, {}, &Content(), "Item " + std::to_string(index));
    item.SetActive(true);
    return item;
}

std::unique_ptr<ViewsHolder> RecyclingListView::CreateViewsHolder(int index) {
    auto h = std::make_unique<ViewsHolder>();
    h->Init(InstantiateItem(index), index);
    return h;
}

void RecyclingListView::UpdateViewsHolder(ViewsHolder& holder, int index) {
    if (onUpdateViewsHolder) onUpdateViewsHolder(holder, index);
}

float RecyclingListView::InitialItemSize(int) {
    return defaultItemSize;
}

// --- Layout -------------------------------------------------------------------------------

void RecyclingListView::Recompute() {
    m_starts.resize(m_sizes.size());
    float at = paddingTop;
    for (size_t i = 0; i < m_sizes.size(); ++i) {
        // With paddingTop 10, spacing 5 and sizes 40 and 60, the starts are 10 and 55.
        m_starts[i] = at;
        at += m_sizes[i] + spacing;
    }
}

float RecyclingListView::ContentSize() const {
    if (m_sizes.empty()) return paddingTop + paddingBottom;
    // Measured from the last item's start, so no spacing follows it: starts 10 and 55 with a last
    // size of 60 end at 115, plus paddingBottom.
    return m_starts.back() + m_sizes.back() + paddingBottom;
}

float RecyclingListView::ViewportSize() const {
    const RectTransform* rt = FindRectTransform();
    return rt ? std::max(0.f, rt->Rect().h) : 0.f;
}

float RecyclingListView::MaxScroll() const {
    return std::max(0.f, ContentSize() - ViewportSize());
}

float RecyclingListView::Clamped(float s) const {
    return Clamp(s, 0.f, MaxScroll());
}

// The length of content below the viewport's bottom edge. It must be read before m_sizes changes,
// for KeepEdge to restore afterwards.
float RecyclingListView::EndGap() const {
    return ContentSize() - (m_scroll + ViewportSize());
}

void RecyclingListView::KeepEdge(bool endEdge, float endGapBefore) {
    // With content 500, viewport 200 and scroll 100 the gap is 200. If a row grows by 40, the
    // scroll becomes 540 - 200 - 200 = 140 and the content at the bottom edge does not move.
    // Without endEdge the scroll stays, so the top edge holds still.
    if (endEdge) m_scroll = ContentSize() - ViewportSize() - endGapBefore;
    m_scroll = Clamped(m_scroll);
    m_velocity = 0.f;
}

float RecyclingListView::ItemSize(int index) const {
    return index >= 0 && index < ItemCount() ? m_sizes[size_t(index)] : 0.f;
}

float RecyclingListView::ItemStart(int index) const {
    return index >= 0 && index < ItemCount() ? m_starts[size_t(index)] : 0.f;
}

// Needs m_itemIndex to be a current item, as it is not checked here. Paddings of 20 left and 10
// right make the row 30 narrower and move its centre by 5, which puts its left edge at 20.
void RecyclingListView::Place(ViewsHolder& h) {
    RectTransform* rt = h.Rect();
    if (!rt) return;
    size_t i = size_t(h.m_itemIndex);
    rt->anchorMin = {0.f, 0.f};
    rt->anchorMax = {1.f, 0.f};
    rt->pivot = {0.5f, 0.f};
    rt->sizeDelta = {-(paddingLeft + paddingRight), m_sizes[i]};
    rt->anchoredPosition = {(paddingLeft - paddingRight) * 0.5f, m_starts[i]};
}

void RecyclingListView::Refresh() {
    // A row's update may change sizes or data again; that asks for another pass.
    if (m_inRefresh) {
        m_refreshAgain = true;
        return;
    }
    m_inRefresh = true;
    // The limit ends the loop even if row updates ask for another pass every time; the list then
    // stays as the eighth pass left it until the next Refresh.
    for (int pass = 0; pass < 8; ++pass) {
        m_refreshAgain = false;
        RefreshOnce();
        if (!m_refreshAgain) break;
    }
    m_inRefresh = false;
}

void RecyclingListView::RefreshOnce() {
    m_scroll = Clamped(m_scroll);
    // Remembered so that LateUpdate can notice a viewport that changed height.
    m_lastViewport = ViewportSize();
    if (RectTransform* content = Content().GetComponent<RectTransform>()) {
        content->anchoredPosition = {0.f, -m_scroll};
        content->sizeDelta = {0.f, ContentSize()};
    }
    // The items in view: from the first whose end is below the viewport's top to the last
    // whose start is above its bottom.
    int n = ItemCount();
    float top = m_scroll, bottom = m_scroll + m_lastViewport;
    // Finds the last item starting at or above the top; the loop below then skips it if it has
    // already ended. With starts 0, 50, 100, sizes 40 and scroll 45, this gives item 0, which ends
    // at 40, so `first` becomes 1. A viewport of 60 puts the bottom at 105 and `last` at 2.
    int first = int(std::upper_bound(m_starts.begin(), m_starts.end(), top,
                                     [](float v, float start) { return v < start; }) -
                    m_starts.begin()) -
                1;
    first = std::max(0, first);
    while (first < n && m_starts[size_t(first)] + m_sizes[size_t(first)] <= top) ++first;
    int last = first - 1;
    while (last + 1 < n && m_starts[size_t(last + 1)] < bottom) ++last;
    // A viewport without height shows no rows, even where an item spans the top line.
    if (m_lastViewport <= 0.f) last = first - 1;

    // Rows leaving the view go to the pool (still active: one may be reused at once).
    std::vector<ViewsHolder*> leaving;
    std::vector<ViewsHolder*> staying;
    for (ViewsHolder* h : m_visible) {
        // A holder whose object was destroyed is not kept, and does not enter the pool either.
        bool keep = h->m_itemIndex >= first && h->m_itemIndex <= last && h->Root();
        (keep ? staying : leaving).push_back(h);
    }
    m_visible = std::move(staying);
    for (ViewsHolder* h : leaving)
        if (h->Root()) m_pool.push_back(h);
    for (int i = first; i <= last; ++i) {
        if (GetViewsHolderIfVisible(i)) continue;
        ViewsHolder* h = nullptr;
        while (!m_pool.empty() && !h) {
            h = m_pool.back();
            m_pool.pop_back();
            // A pooled row may have been destroyed while it waited, so the search goes on to the
            // next one.
            if (!h->Root()) h = nullptr;
        }
        if (!h) {
            // Each holder is allocated on its own, so the pointers in m_visible and m_pool stay
            // valid as m_holders grows.
            m_holders.push_back(CreateViewsHolder(i));
            h = m_holders.back().get();
        }
        h->m_itemIndex = i;
        h->m_needsUpdate = true;
        if (GameObject* root = h->Root()) {
            root->SetActive(true);
            // A row that was growing for its old item must not go on for the new one.
            for (auto* e : root->GetComponentsInChildren<ExpandCollapseOnClick>(true))
                e->StopAnimation();
        }
        m_visible.push_back(h);
    }
    // Reused and new rows were added at the end, whichever item they show.
    std::sort(m_visible.begin(), m_visible.end(),
              [](ViewsHolder* a, ViewsHolder* b) { return a->m_itemIndex < b->m_itemIndex; });
    // Only rows that found no new item are switched off, so a row reused in this pass is never
    // turned off and on again.
    for (ViewsHolder* h : m_pool)
        if (GameObject* root = h->Root()) root->SetActive(false);
    // Rows are placed before their updates run, so an update sees its row at the current size and
    // position.
    for (ViewsHolder* h : m_visible) Place(*h);
    // Walks a copy, because an update may insert or remove items, which edits m_visible.
    for (ViewsHolder* h : std::vector<ViewsHolder*>(m_visible)) {
        if (!h->m_needsUpdate) continue;
        // Cleared before the call, so that an update asked for during it is kept for the next
        // pass.
        h->m_needsUpdate = false;
        UpdateViewsHolder(*h, h->m_itemIndex);
    }
}

// --- Items --------------------------------------------------------------------------------

void RecyclingListView::ResetItems(int count, bool endEdge) {
    float gap = EndGap();
    count = std::max(0, count);
    m_sizes.assign(size_t(count), 0.f);
    // Lengths are at least 1, here and in the other calls that set them.
    for (int i = 0; i < count; ++i) m_sizes[size_t(i)] = std::max(1.f, InitialItemSize(i));
    Recompute();
    KeepEdge(endEdge, gap);
    // A row can keep its index and still stand for different data after a reset, so the visible
    // ones are all filled again.
    for (ViewsHolder* h : m_visible) h->m_needsUpdate = true;
    Refresh();
}

void RecyclingListView::InsertItems(int index, int count, bool endEdge) {
    if (count <= 0) return;
    index = std::clamp(index, 0, ItemCount());
    float gap = EndGap();
    std::vector<float> added;
    // Asked for with the indices the new items will have, before m_sizes has room for them.
    for (int i = 0; i < count; ++i) added.push_back(std::max(1.f, InitialItemSize(index + i)));
    m_sizes.insert(m_sizes.begin() + index, added.begin(), added.end());
    Recompute();
    for (ViewsHolder* h : m_visible)
        if (h->m_itemIndex >= index) {
            // Rows at or after the insertion point follow their items: inserting 2 at 3 turns the
            // row of item 3 into that of item 5. They are updated again because their index
            // changed.
            h->m_itemIndex += count;
            h->m_needsUpdate = true;
        }
    KeepEdge(endEdge, gap);
    Refresh();
}

void RecyclingListView::RemoveItem(int index, bool endEdge) {
    RemoveItems(index, 1, endEdge);
}

void RecyclingListView::RemoveItems(int index, int count, bool endEdge) {
    if (index < 0 || index >= ItemCount() || count <= 0) return;
    // Cut to what exists: with 5 items, removing 10 from index 3 removes 2.
    count = std::min(count, ItemCount() - index);
    float gap = EndGap();
    m_sizes.erase(m_sizes.begin() + index, m_sizes.begin() + index + count);
    Recompute();
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        ViewsHolder* h = *it;
        // Rows of removed items leave m_visible before Refresh; otherwise one could hold the same
        // index as a later row that moves down into its place. Removing 2 at 3 makes the row of
        // item 5 that of item 3.
        if (h->m_itemIndex >= index && h->m_itemIndex < index + count) {
            it = m_visible.erase(it);
            if (h->Root()) m_pool.push_back(h);
            continue;
        }
        if (h->m_itemIndex >= index + count) {
            h->m_itemIndex -= count;
            h->m_needsUpdate = true;
        }
        ++it;
    }
    KeepEdge(endEdge, gap);
    Refresh();
}

// Returns the length actually given, which may be larger than requested, or 0 for an index outside
// the list.
float RecyclingListView::RequestChangeItemSize(int index, float requestedSize, bool endEdge) {
    if (index < 0 || index >= ItemCount()) return 0.f;
    float gap = EndGap();
    float size = std::max(1.f, requestedSize);
    m_sizes[size_t(index)] = size;
    Recompute();
    KeepEdge(endEdge, gap);
    Refresh();
    return size;
}

// --- Scrolling ----------------------------------------------------------------------------

void RecyclingListView::ScrollTo(int index, float viewportOffset, float itemPivot) {
    if (index < 0 || index >= ItemCount()) return;
    m_velocity = 0.f;
    // Puts the point at `itemPivot` of the item on the point at `viewportOffset` of the viewport.
    // An item at 300 of size 40 with both at 0.5 and a viewport of 200 gives 300 + 20 - 100 = 220,
    // which centres it. Near the ends the clamp wins.
    m_scroll = Clamped(m_starts[size_t(index)] + itemPivot * m_sizes[size_t(index)] -
                       viewportOffset * ViewportSize());
    Refresh();
}

// Leaves the velocity alone, so a coasting list coasts on from the new position unless the caller
// stops it first, as OnScroll does.
void RecyclingListView::SetScrollPosition(float position) {
    m_scroll = Clamped(position);
    Refresh();
}

ViewsHolder* RecyclingListView::GetViewsHolderIfVisible(int index) const {
    for (ViewsHolder* h : m_visible)
        if (h->m_itemIndex == index) return h;
    return nullptr;
}

ViewsHolder* RecyclingListView::GetViewsHolderIfVisible(const RectTransform& row) const {
    for (ViewsHolder* h : m_visible)
        if (h->Rect() == &row) return h;
    return nullptr;
}

namespace {

// Canvas units per second below which a coasting list stops (slower reads as creeping).
constexpr float kRestSpeed = 10.f;

// Render pixels per canvas unit of the list, to turn a drag into a scroll distance.
float ScrollScale(const RectTransform* rt) {
    float s = rt ? std::abs(rt->LossyScale().y) : 1.f;
    // A list scaled to zero would otherwise make OnDrag divide by zero.
    return s > 0.f ? s : 1.f;
}

}  // namespace

void RecyclingListView::LateUpdate() {
    float dt = Time().UnscaledDeltaTime();
    bool moved = false;
    if (!m_dragging && m_velocity != 0.f) {
        float before = m_scroll;
        m_scroll = Clamped(m_scroll + m_velocity * dt);
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.25,
        // half a second halves the speed.
        m_velocity *= std::pow(decelerationRate, dt);
        // A scroll that did not change has reached an end, so the list stops there at once.
        if (m_scroll == before || std::abs(m_velocity) < kRestSpeed) m_velocity = 0.f;
        moved = m_scroll != before;
    }
    if (moved || ViewportSize() != m_lastViewport) Refresh();
}

void RecyclingListView::OnBeginDrag(PointerEventData&) {
    m_dragging = true;
    m_velocity = 0.f;
    // Gives the first OnDrag a time to measure its speed from.
    m_lastDragTime = Time().UnscaledTime();
}

void RecyclingListView::OnDrag(PointerEventData& e) {
    float units = e.delta.y / ScrollScale(FindRectTransform());
    float before = m_scroll;
    // y grows downward, so a pointer moving down scrolls back towards the start: 30 pixels at
    // scale 1.5 take scroll 100 to 80.
    m_scroll = Clamped(m_scroll - units);
    double now = Time().UnscaledTime();
    float dt = float(now - m_lastDragTime);
    m_lastDragTime = now;
    // Averages the newest speed with the one so far, to smooth uneven frames: from rest, -20 units
    // in 0.02 s is -1000 and gives -500. The distance is taken after clamping, so pulling against
    // an end builds up no speed.
    if (inertia && dt > 0.f) m_velocity = Lerp(m_velocity, (m_scroll - before) / dt, 0.5f);
    if (m_scroll != before) Refresh();
}

void RecyclingListView::OnEndDrag(PointerEventData&) {
    m_dragging = false;
    // A finger that stood still before letting go throws nothing.
    if (!inertia || Time().UnscaledTime() - m_lastDragTime > 0.1) m_velocity = 0.f;
}

void RecyclingListView::OnScroll(PointerEventData& e) {
    // Stops coasting, which would otherwise add to the wheel step.
    m_velocity = 0.f;
    SetScrollPosition(m_scroll - e.scrollDelta.y * wheelStep);
}

bool RecyclingListView::HandleSizeChangeRequest(RectTransform& row, float requestedSize) {
    ViewsHolder* h = GetViewsHolderIfVisible(row);
    // The row may have been recycled or scrolled out of view; the refusal makes
    // ExpandCollapseOnClick end its animation.
    if (!h) return false;
    RequestChangeItemSize(h->m_itemIndex, requestedSize, keepEndEdgeOnRowRequests);
    return true;
}

// Nothing is left to do at the end, as the row's new length already came through the size
// requests.
void RecyclingListView::OnExpandedStateChanged(RectTransform&, bool) {}

}  // namespace engine
