/*
 * Computes where interface objects lie by walking down from the nearest canvas and applying
 * ChildFrame once per RectTransform on the way. FindChain caches that path until the hierarchy
 * version changes; the frames themselves are worked out on every call, because the public
 * placement fields can change without a new version. SetParent runs the same arithmetic backwards
 * to keep an object in place on the screen. Drawing order is kept apart from the tree's child
 * list, as sibling keys that AppendOrderedChildren sorts by.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

float Divide(float a, float b, float fallback) {
    return b != 0.f ? a / b : fallback;
}

}  // namespace

UIFrame RectTransform::DefaultRootFrame() {
    return UIFrame{};
}

// The result has the child's pivot as its origin: `offset` is the pivot on the screen and `local`
// starts at minus the pivot fraction of the size, so scaling leaves the pivot where it is. For a
// parent with x -100 and width 200, anchors 0 to 1, pivot 0.5 and sizeDelta.x -20 give width 180,
// pivot at 0 and local x -90.
UIFrame RectTransform::ChildFrame(const UIFrame& parent, const RectTransform& child) {
    const RectF& p = parent.local;
    float ax0 = p.x + child.anchorMin.x * p.w, ax1 = p.x + child.anchorMax.x * p.w;
    float ay0 = p.y + child.anchorMin.y * p.h, ay1 = p.y + child.anchorMax.y * p.h;
    float w = ax1 - ax0 + child.sizeDelta.x;
    float h = ay1 - ay0 + child.sizeDelta.y;
    Vec2 pivotPos{Lerp(ax0, ax1, child.pivot.x) + child.anchoredPosition.x,
                  Lerp(ay0, ay1, child.pivot.y) + child.anchoredPosition.y};
    UIFrame f;
    f.offset = parent.ToScreen(pivotPos);
    f.scale = {parent.scale.x * child.localScale.x, parent.scale.y * child.localScale.y};
    f.local = {-child.pivot.x * w, -child.pivot.y * h, w, h};
    f.rotation = parent.rotation + child.localRotation;
    return f;
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    pivot = {0.5f, 0.5f};
    // Insets of 10 left and 30 right in a parent 200 wide give a width of 160 and a centre moved
    // by -10, so the box spans 10 to 170.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

void RectTransform::Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::FindChain() const {
    const std::uint64_t version = runtime().HierarchyVersion();
    // The stored pointers are good only while the version stands for the same parents and the same
    // canvas and RectTransform components above.
    if (m_chainVersion == version) return;
    m_ownCanvas = GetComponent<Canvas>();
    m_topCanvas = nullptr;
    m_chain.clear();
    for (const GameObject* o = gameObject().Parent(); o; o = o->Parent()) {
        // Stops before looking at the canvas object's RectTransform, since RootFrame already
        // stands for that object.
        if ((m_topCanvas = o->GetComponent<Canvas>())) break;
        if (const RectTransform* rt = o->GetComponent<RectTransform>()) m_chain.push_back(rt);
    }
    // Gathered from the child upwards, but ChildFrame needs the parent's frame first.
    std::reverse(m_chain.begin(), m_chain.end());
    m_chainVersion = version;
}

// The frame an object lays its children out in is a canvas's own frame, a RectTransform
// placed in its parent's frame, or (an object without either) its parent's frame passed
// through.
UIFrame RectTransform::ParentFrame() const {
    FindChain();
    UIFrame f = m_topCanvas ? m_topCanvas->RootFrame() : DefaultRootFrame();
    for (const RectTransform* rt : m_chain) f = ChildFrame(f, *rt);
    return f;
}

UIFrame RectTransform::Frame() const {
    FindChain();
    if (m_ownCanvas) return m_ownCanvas->RootFrame();
    return ChildFrame(ParentFrame(), *this);
}

RectF RectTransform::Rect() const {
    return Frame().local;
}

Vec2 RectTransform::Size() const {
    RectF r = Rect();
    return {r.w, r.h};
}

RectF RectTransform::ScreenRect() const {
    return Frame().Screen();
}

Vec2 RectTransform::LossyScale() const {
    return Frame().scale;
}

Vec2 RectTransform::ScreenDeltaToParent(Vec2 d) const {
    UIFrame parent = ParentFrame();
    // A parent scaled to zero gives no movement instead of a division by zero.
    return {Divide(d.x, parent.scale.x, 0.f), Divide(d.y, parent.scale.y, 0.f)};
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* p = gameObject().Parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::SetParent(RectTransform* parent, bool keepScreenPlace) {
    SetParent(parent ? &parent->gameObject() : nullptr, keepScreenPlace);
}

void RectTransform::SetParent(GameObject* parent, bool keepScreenPlace) {
    // Taken before the move, because afterwards Frame already answers for the new parent.
    UIFrame before = Frame();
    gameObject().SetParent(parent, false);
    if (!keepScreenPlace || gameObject().Parent() != parent) return;  // refused (a cycle)
    UIFrame pf = ParentFrame();
    // A screen scale of 1.5 under a parent at 3 needs a local scale of 0.5. On an axis where the
    // parent's scale is zero no value can restore it, so the old one stays.
    localScale = {Divide(before.scale.x, pf.scale.x, localScale.x),
                  Divide(before.scale.y, pf.scale.y, localScale.y)};
    localRotation = before.rotation - pf.rotation;
    // The own size stays in own units (the lossy scale is unchanged), whatever the new
    // parent's size does to the anchor rectangle.
    const RectF& p = pf.local;
    float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
    float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
    sizeDelta = {before.local.w - (ax1 - ax0), before.local.h - (ay1 - ay0)};
    Vec2 pivotInParent = pf.ToLocal(before.offset);
    // Solves ChildFrame's pivot formula for anchoredPosition, using the anchor rectangle in the
    // new parent.
    anchoredPosition = {pivotInParent.x - Lerp(ax0, ax1, pivot.x),
                        pivotInParent.y - Lerp(ay0, ay1, pivot.y)};
}

bool RectTransform::HasSiblingKey() const {
    // The null test keeps a root object, whose parent is also null, from counting as placed.
    return m_keyParent && m_keyParent == gameObject().Parent();
}

std::vector<GameObject*> RectTransform::OrderedChildren(const GameObject& parent) {
    std::vector<GameObject*> children;
    AppendOrderedChildren(parent, children);
    return children;
}

// Sorts only what it appends, so entries already in `out` keep their places. Children without a
// valid key get the largest value and land after the placed ones; the strict comparison leaves
// equal keys in child order.
void RectTransform::AppendOrderedChildren(const GameObject& parent, std::vector<GameObject*>& out) {
    const size_t first = out.size();
    out.insert(out.end(), parent.Children().begin(), parent.Children().end());
    auto key = [](const GameObject* o) -> long long {
        const RectTransform* rt = o->GetComponent<RectTransform>();
        return rt && rt->HasSiblingKey() ? rt->m_siblingKey : std::numeric_limits<long long>::max();
    };
    // A stable insertion sort in place (no buffer): children are few, and mostly in order.
    for (size_t i = first + 1; i < out.size(); ++i) {
        GameObject* o = out[i];
        const long long k = key(o);
        size_t j = i;
        for (; j > first && key(out[j - 1]) > k; --j) out[j] = out[j - 1];
        out[j] = o;
    }
}

void RectTransform::SetSiblingIndex(int index) {
    const GameObject* p = gameObject().Parent();
    if (!p) return;
    std::vector<GameObject*> order = OrderedChildren(*p);
    std::erase(order, &gameObject());
    // The index counts the siblings without this object: in A, B, C, moving A to 1 gives B, A, C.
    // Clamping is what lets SetAsLastSibling pass the largest int.
    index = std::clamp(index, 0, int(order.size()));
    order.insert(order.begin() + index, &gameObject());
    // The tree's own child list is not reordered here, so the change has to be announced
    // explicitly.
    gameObject().GetRuntime().HierarchyChanged();
    // Every sibling gets its place, so that children added later come after all of them.
    for (size_t i = 0; i < order.size(); ++i) {
        if (RectTransform* rt = order[i]->GetComponent<RectTransform>()) {
            rt->m_siblingKey = int(i);
            rt->m_keyParent = p;
        }
    }
}

void RectTransform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

void RectTransform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

}  // namespace engine
