/*
 * Scales a tree of interface objects to the screen, lays it out, draws it and finds what lies
 * under a point. BuildTree flattens the hierarchy into an array, and Walk turns that into nodes
 * holding each active object's frame, opacity, clip and enabled graphics. Draw goes through the
 * nodes forwards and Raycast backwards, both after BuildNodes, which keeps the old nodes while the
 * hierarchy version and the recorded inputs are unchanged. UpdateLayout works on a second
 * flattened tree and falls back to the live hierarchy as soon as a layout changes it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRectMask.h"
#include "engine/ui/UISelectable.h"

namespace engine {

float Canvas::ComputeScale(Vec2 screen, Vec2 reference, ScaleMode mode, float match) {
    // Written as a negated test so that NaN sizes also end here, before any division or logarithm.
    if (!(screen.x > 0.f && screen.y > 0.f && reference.x > 0.f && reference.y > 0.f)) return 1.f;
    float wr = screen.x / reference.x, hr = screen.y / reference.y;
    switch (mode) {
        case ScaleMode::MatchWidthOrHeight:
            // Blending the logarithms treats doubling and halving as equal steps: with wr = 2, hr
            // = 0.5 and match 0.5 the logarithms 1 and -1 average to 0, so the scale is 1, where a
            // plain average would give 1.25.
            return std::exp2(Lerp(std::log2(wr), std::log2(hr), Clamp(match, 0.f, 1.f)));
        case ScaleMode::Expand:
            // The smaller ratio keeps the whole reference area on screen: 800 x 600 on a 1600 x
            // 900 screen gives min(2, 1.5) = 1.5 and a canvas about 1067 units wide and 600 high.
            // Shrink takes 2 instead, giving 800 x 450.
            return std::min(wr, hr);
        case ScaleMode::Shrink:
            return std::max(wr, hr);
        case ScaleMode::ConstantPixelSize:
            return 1.f;
    }
    return 1.f;
}

float Canvas::ScaleFactor() const {
    // A scale that is zero, negative or NaN counts as 1, since Size and RootFrame divide by the
    // result.
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale > 0.f ? constantScale : 1.f;
    return ComputeScale(ScreenSize(), referenceResolution, scaleMode, matchWidthOrHeight);
}

Vec2 Canvas::ScreenSize() const {
    const Renderer* r = runtime().FindModule<Renderer>();
    // Without a renderer the canvas is as large as its reference, so the modes that compare the
    // two give a scale of 1.
    if (!r) return referenceResolution;
    Int2 s = r->RenderSize();
    return {float(s.x), float(s.y)};
}

Vec2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

UIFrame Canvas::RootFrame() const {
    float s = ScaleFactor();
    // The local size is in canvas units and the frame's scale turns it back into pixels, so the
    // root covers the whole screen.
    Vec2 size = ScreenSize() / s;
    UIFrame f;
    f.offset = {};
    f.scale = {s, s};
    f.local = {0.f, 0.f, size.x, size.y};
    return f;
}

Canvas* Canvas::Of(const GameObject& object) {
    // The search starts at the object itself, so an object carrying a canvas belongs to that one
    // and not to a canvas above it.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

// --- Lifecycle ----------------------------------------------------------------------------

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    runtime().Module<EventSystem>();
}

void Canvas::OnEnable() {
    if (auto* es = runtime().FindModule<EventSystem>()) {
        es->Register(*this);
        m_registered = true;
    }
    // The callback holds a bare `this`, so the overlay must be removed through its id before the
    // canvas goes away; OnDisable does that.
    if (auto* r = runtime().FindModule<Renderer>())
        m_overlayId = r->AddOverlay([this](Renderer& renderer) { Draw(renderer); }, sortingOrder);
}

void Canvas::OnDisable() {
    if (m_registered)
        if (auto* es = runtime().FindModule<EventSystem>()) es->Unregister(*this);
    // The flag and the overlay id are reset once used, which makes a second call harmless:
    // OnDestroy calls this again even after a normal disable.
    m_registered = false;
    if (m_overlayId)
        if (auto* r = runtime().FindModule<Renderer>()) r->RemoveOverlay(m_overlayId);
    m_overlayId = 0;
    DropNodes();
}

void Canvas::DropNodes() {
    m_nodes.clear();
    m_graphics.clear();
    m_nodesTree = 0;
}

void Canvas::OnDestroy() {
    OnDisable();
}

// --- The tree walk ------------------------------------------------------------------------

// The tree as the hierarchy now has it: every object under the canvas (inactive ones too,
// their flags are read at each walk) in drawing order, with the components the walk reads.
// Made again only when the hierarchy changed, so the walks search for nothing.
void Canvas::BuildTree() {
    const std::uint64_t version = runtime().HierarchyVersion();
    // An empty tree is never taken as current, so the first call builds one whatever the version
    // is.
    if (m_treeVersion == version && !m_tree.empty()) return;
    m_tree.clear();
    m_treeGraphics.clear();
    AddToTree(gameObject());
    m_treeVersion = version;
}

void Canvas::AddToTree(GameObject& o) {
    // A destruction request changes the hierarchy's version: leaving them out is safe.
    if (o.IsDestroyRequested()) return;
    // An index and not a reference, because the recursion below makes m_tree grow and may move its
    // entries.
    const size_t index = m_tree.size();
    TreeEntry e{&o,
                o.GetComponent<RectTransform>(),
                o.GetComponent<CanvasGroup>(),
                o.GetComponent<UIRectMask>(),
                o.GetComponent<UISelectable>(),
                int(m_treeGraphics.size()),
                0,
                0};
    for (const auto& c : o.Components())
        if (auto* g = dynamic_cast<UIGraphic*>(c.get())) m_treeGraphics.push_back(g);
    e.endGraphic = int(m_treeGraphics.size());
    m_tree.push_back(e);
    // One stack serves all levels of the recursion: each call owns the slice from `first` to
    // `end`, deeper calls push above it and cut back to where they began. Items are read by index
    // since a push may reallocate.
    const size_t first = m_childStack.size();
    RectTransform::AppendOrderedChildren(o, m_childStack);
    const size_t end = m_childStack.size();
    for (size_t i = first; i < end; ++i) {
        GameObject* ch = m_childStack[i];
        if (ch->GetComponent<Canvas>()) continue;  // a nested canvas draws itself
        AddToTree(*ch);
    }
    m_childStack.resize(first);
    // One past the last descendant, so a walk can step over a whole subtree. For a root with
    // children A and C, where A has a child B, the order is root, A, B, C with ends 4, 3, 3, 4;
    // going from A to its end, 3, lands on its sibling C.
    m_tree[index].end = int(m_tree.size());
}

namespace {

// A disabled component counts as an absent one for the walks.
template <typename T>
const T* IfEnabled(const T* c) {
    return c && c->Enabled() ? c : nullptr;
}

}  // namespace

// Adds the node of entry `index` and then those of its subtree, so parents come before their
// children and are drawn beneath them. `parentFrame` is passed apart from `parent` because a
// pressed selectable shifts the frame its children start from, not its own.
void Canvas::Walk(int index, const UIFrame& parentFrame, const UIRenderState& parent,
                  bool parentBlocks, bool isRoot) {
    const TreeEntry& e = m_tree[size_t(index)];
    GameObject& o = *e.object;
    // Leaving here skips the whole subtree, as an inactive object hides everything below it.
    if (!o.ActiveSelf()) return;
    UIRenderState state = parent;
    if (isRoot) {
        state.frame = RootFrame();
    } else if (e.rect) {
        state.frame = RectTransform::ChildFrame(parentFrame, *e.rect);
    } else {
        state.frame = parentFrame;
    }
    state.rect = state.frame.Screen();
    bool blocks = parentBlocks;
    if (const CanvasGroup* g = IfEnabled(e.group)) {
        // Opacity multiplies down the tree: 0.5 under a parent of 0.5 gives 0.25, or 0.5 when the
        // group ignores its parents.
        state.alpha = (g->ignoreParentGroups ? 1.f : state.alpha) * Clamp(g->alpha, 0.f, 1.f);
        state.interactable = (g->ignoreParentGroups || state.interactable) && g->interactable;
        blocks = (g->ignoreParentGroups || blocks) && g->blocksRaycasts;
    }
    Node node{&o, state, blocks, int(m_graphics.size()), 0};
    for (int i = e.firstGraphic; i < e.endGraphic; ++i) {
        UIGraphic* g = m_treeGraphics[size_t(i)];
        if (g->Enabled()) m_graphics.push_back(g);
    }
    node.endGraphic = int(m_graphics.size());
    m_nodes.push_back(node);

    UIRenderState childState = state;
    if (IfEnabled(e.mask)) {
        // A mask clips only what is below it; the object's own graphics keep the clip it
        // inherited. Nested masks narrow each other down to their common part.
        childState.clip = state.clipped ? RectIntersection(state.clip, state.rect) : state.rect;
        childState.clipped = true;
    }
    UIFrame childBase = state.frame;
    if (const UISelectable* s = IfEnabled(e.selectable);
        s && s->pressedContentOffset != Vec2{} &&
        s->CurrentState() == UISelectable::State::Pressed) {
        // The offset is in local units and the frame in pixels: an offset of 2 at a scale of 1.5
        // moves the contents by 3 pixels.
        childBase.offset += Vec2{s->pressedContentOffset.x * state.frame.scale.x,
                                 s->pressedContentOffset.y * state.frame.scale.y};
    }
    for (int c = index + 1; c < e.end; c = m_tree[size_t(c)].end)
        Walk(c, childBase, childState, blocks, false);
}

namespace {

// VisitInputs' sinks: one writes the values down, the other compares them with those written.
struct RecordInputs {
    std::vector<std::uint32_t>& out;
    bool Put(std::uint32_t v) {
        out.push_back(v);
        return true;
    }
};
struct SameInputs {
    const std::uint32_t* next;
    const std::uint32_t* end;
    // Running out of recorded values counts as a difference too, so a longer input never matches.
    bool Put(std::uint32_t v) { return next != end && *next++ == v; }
};

template <typename Sink>
bool Put(Sink& sink, bool b) {
    return sink.Put(b ? 1u : 0u);
}
template <typename Sink>
bool Put(Sink& sink, float f) {
    // Comparing bits lets a NaN equal itself, which keeps it from forcing a rebuild every time; 0
    // and -0 differ, which costs only one needless rebuild.
    return sink.Put(std::bit_cast<std::uint32_t>(f));
}
template <typename Sink>
bool Put(Sink& sink, Vec2 v) {
    return Put(sink, v.x) && Put(sink, v.y);
}

}  // namespace

// Feeds the sink the values Walk depends on, in tree order, and stops at the first one it refuses.
// Whatever Walk newly reads from an object or component must be added here as well, or BuildNodes
// will keep outdated nodes when it changes.
template <typename Sink>
bool Canvas::VisitInputs(int index, Sink& sink, bool isRoot) const {
    const TreeEntry& e = m_tree[size_t(index)];
    const GameObject& o = *e.object;
    if (!Put(sink, o.ActiveSelf())) return false;
    // Walk does not go below an inactive object, so changes down there need no rebuild until it
    // becomes active.
    if (!o.ActiveSelf()) return true;
    if (isRoot) {
        const UIFrame f = RootFrame();
        if (!(Put(sink, f.offset) && Put(sink, f.scale) && Put(sink, Vec2{f.local.x, f.local.y}) &&
              Put(sink, Vec2{f.local.w, f.local.h}) && Put(sink, f.rotation)))
            return false;
    } else if (const RectTransform* r = e.rect) {
        if (!(Put(sink, r->anchorMin) && Put(sink, r->anchorMax) && Put(sink, r->pivot) &&
              Put(sink, r->anchoredPosition) && Put(sink, r->sizeDelta) &&
              Put(sink, r->localScale) && Put(sink, r->localRotation)))
            return false;
    }
    if (const CanvasGroup* g = IfEnabled(e.group)) {
        if (!(Put(sink, g->alpha) &&
              sink.Put(2u | (g->ignoreParentGroups ? 4u : 0u) | (g->interactable ? 8u : 0u) |
                       (g->blocksRaycasts ? 16u : 0u))))
            return false;
    } else if (!Put(sink, false)) {
        return false;
    }
    for (int i = e.firstGraphic; i < e.endGraphic; ++i)
        if (!Put(sink, m_treeGraphics[size_t(i)]->Enabled())) return false;
    if (!Put(sink, IfEnabled(e.mask) != nullptr)) return false;
    if (const UISelectable* s = IfEnabled(e.selectable)) {
        if (!Put(sink, s->pressedContentOffset)) return false;
        // The pressed state matters to Walk only when there is an offset to apply, so pressing
        // other selectables does not rebuild the nodes.
        if (s->pressedContentOffset != Vec2{} &&
            !Put(sink, s->CurrentState() == UISelectable::State::Pressed))
            return false;
    } else if (!Put(sink, false)) {
        return false;
    }
    for (int c = index + 1; c < e.end; c = m_tree[size_t(c)].end)
        if (!VisitInputs(c, sink, false)) return false;
    return true;
}

void Canvas::BuildNodes() {
    const bool live = IsActiveAndEnabled();
    if (live) BuildTree();
    if (!live || m_tree.empty()) {  // empty: the canvas's object is being destroyed
        DropNodes();
        return;
    }
    if (m_nodesTree == m_treeVersion) {
        SameInputs same{m_inputs.data(), m_inputs.data() + m_inputs.size()};
        // Values left over mean that there are fewer inputs than at the last recording, so the
        // nodes are outdated although everything compared was equal.
        if (VisitInputs(0, same, true) && same.next == same.end) return;
    }
    m_inputs.clear();
    RecordInputs record{m_inputs};
    VisitInputs(0, record, true);
    m_nodes.clear();
    m_graphics.clear();
    UIRenderState root;
    // Each node's state is copied down from this one, which is how the graphics receive their
    // canvas.
    root.canvas = this;
    Walk(0, RootFrame(), root, true, true);
    m_nodesTree = m_treeVersion;
}

GameObject* Canvas::Raycast(Vec2 screen) {
    BuildNodes();
    // Backwards through the drawing order, both nodes and the graphics within a node, so the
    // topmost hit wins.
    for (auto n = m_nodes.rbegin(); n != m_nodes.rend(); ++n) {
        if (!n->blocksRaycasts) continue;
        for (int i = n->endGraphic - 1; i >= n->firstGraphic; --i) {
            const UIGraphic* g = m_graphics[size_t(i)];
            if (g->raycastTarget && g->HitTest(screen, n->state)) return n->object;
        }
    }
    return nullptr;
}

void Canvas::LayoutWalk(GameObject& o) {
    if (!o.ActiveSelf() || o.IsDestroyRequested()) return;
    // The children as they are now (a layout may add or move some), on the shared stack.
    const size_t first = m_childStack.size();
    m_childStack.insert(m_childStack.end(), o.Children().begin(), o.Children().end());
    const size_t end = m_childStack.size();
    for (size_t i = first; i < end; ++i)
        if (!m_childStack[i]->GetComponent<Canvas>()) LayoutWalk(*m_childStack[i]);
    m_childStack.resize(first);
    // Children are laid out before their parent, so a parent's layout can use their results. The
    // size is read again on each pass because a layout may add components.
    const auto& comps = o.Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        auto* b = dynamic_cast<UIBehaviour*>(comps[i].get());
        if (b && b->Enabled()) b->OnCanvasLayout();
    }
}

// The layout walk's tree: every object under the canvas in child order (nested canvases as
// leaves), with the interface behaviours of each and their places among its components.
void Canvas::BuildLayoutTree() {
    const std::uint64_t version = runtime().HierarchyVersion();
    if (m_layoutVersion == version && !m_layoutTree.empty()) return;
    m_layoutTree.clear();
    m_layoutBehaviours.clear();
    AddToLayoutTree(gameObject(), false);
    m_layoutVersion = version;
}

void Canvas::AddToLayoutTree(GameObject& o, bool nestedCanvas) {
    const size_t index = m_layoutTree.size();
    // Unlike AddToTree this keeps objects whose destruction was requested; LayoutFromTree tests
    // for them when it gets there. A nested canvas stays as a leaf so that the live way can check
    // again whether it still has its Canvas.
    m_layoutTree.push_back({&o, 0, nestedCanvas, int(m_layoutBehaviours.size()), 0});
    if (!nestedCanvas) {
        const auto& comps = o.Components();
        for (size_t i = 0; i < comps.size(); ++i)
            if (auto* b = dynamic_cast<UIBehaviour*>(comps[i].get()))
                m_layoutBehaviours.push_back({b, i});
        m_layoutTree[index].endBehaviour = int(m_layoutBehaviours.size());
        for (GameObject* ch : o.Children()) AddToLayoutTree(*ch, ch->GetComponent<Canvas>());
    }
    m_layoutTree[index].end = int(m_layoutTree.size());
}

// Entry `index` as LayoutWalk would go through it, while the hierarchy is the one the tree
// was made from; from the moment a layout changes it, the rest goes the live way (the same
// children as LayoutWalk's copy, the components from where the tree left off). Answers
// whether the hierarchy is still unchanged.
bool Canvas::LayoutFromTree(int index) {
    const LayoutEntry& e = m_layoutTree[size_t(index)];
    GameObject& o = *e.object;
    if (!o.ActiveSelf() || o.IsDestroyRequested()) return true;
    auto unchanged = [this] { return runtime().HierarchyVersion() == m_layoutVersion; };
    bool cached = true;
    for (int c = index + 1; c < e.end; c = m_layoutTree[size_t(c)].end) {
        const LayoutEntry& child = m_layoutTree[size_t(c)];
        if (cached) {
            if (!child.nestedCanvas) cached = LayoutFromTree(c);
        } else if (!child.object->GetComponent<Canvas>()) {
            LayoutWalk(*child.object);
        }
    }
    size_t next = 0;  // the first component the live way goes through
    if (cached) {
        for (int i = e.firstBehaviour; i < e.endBehaviour; ++i) {
            const LayoutBehaviour& b = m_layoutBehaviours[size_t(i)];
            if (b.behaviour->Enabled()) b.behaviour->OnCanvasLayout();
            // If behaviours sit at components 1 and 3 and the first changes the hierarchy, the
            // live loop goes on from 2. When a child made the change, `next` is still 0 and all of
            // this object's components go the live way.
            next = b.component + 1;
            if (!unchanged()) {
                cached = false;
                break;
            }
        }
        if (cached) return true;
    }
    const auto& comps = o.Components();
    for (size_t i = next; i < comps.size(); ++i) {
        auto* b = dynamic_cast<UIBehaviour*>(comps[i].get());
        if (b && b->Enabled()) b->OnCanvasLayout();
    }
    return false;
}

void Canvas::UpdateLayout() {
    if (!IsActiveAndEnabled()) return;
    // Rebuilding the tree here would pull the entries away from the LayoutFromTree calls still
    // running on it.
    if (m_layingOut) {  // a layout asked for another: the tree is in use
        LayoutWalk(gameObject());
        return;
    }
    m_layingOut = true;
    BuildLayoutTree();
    LayoutFromTree(0);
    m_layingOut = false;
}

void Canvas::PrepareHidden(const GameObject& root, Renderer& renderer) {
    if (!IsActiveAndEnabled()) return;
    BuildTree();
    int target = -1;
    // Starts at 1, so the canvas's own object is no target. A root outside this tree, such as one
    // below a nested canvas, is not found and nothing is prepared.
    for (size_t i = 1; i < m_tree.size() && target < 0; ++i)
        if (m_tree[i].object == &root) target = int(i);
    if (target < 0) return;
    // Down from the canvas to `root`'s parent, each frame from its parent's.
    UIFrame frame = RootFrame();
    for (int at = 0;;) {
        // Finds the child whose range holds the target by stepping over siblings that end at or
        // before it. For target 4 and children at 1 (end 3) and 3 (end 5), it passes 1 and goes
        // down into 3.
        int child = at + 1;
        while (m_tree[size_t(child)].end <= target) child = m_tree[size_t(child)].end;
        if (child == target) break;
        at = child;
        if (const RectTransform* rect = m_tree[size_t(at)].rect)
            frame = RectTransform::ChildFrame(frame, *rect);
    }
    // A fresh state: opacity, clips and pressed offsets of the ancestors are not applied, only
    // their frames.
    UIRenderState state;
    state.canvas = this;
    PrepareWalk(target, frame, state, renderer);
}

// Does not test whether objects are active, since it prepares what is still hidden. The components
// are told first, so what they set up is in place when the graphics prepare.
void Canvas::PrepareWalk(int index, const UIFrame& parentFrame, const UIRenderState& parent,
                         Renderer& renderer) {
    const TreeEntry& e = m_tree[size_t(index)];
    UIRenderState state = parent;
    state.frame = e.rect ? RectTransform::ChildFrame(parentFrame, *e.rect) : parentFrame;
    state.rect = state.frame.Screen();
    for (const auto& c : e.object->Components()) c->OnPrepareHidden();
    for (int i = e.firstGraphic; i < e.endGraphic; ++i)
        if (UIGraphic* g = m_treeGraphics[size_t(i)]; g->Enabled()) g->Prepare(renderer, state);
    for (int c = index + 1; c < e.end; c = m_tree[size_t(c)].end)
        PrepareWalk(c, state.frame, state, renderer);
}

void Canvas::Draw(Renderer& renderer) {
    BuildNodes();
    // On the first draw all graphics of the visible nodes are prepared before any is drawn.
    if (!m_drawnOnce) {
        m_drawnOnce = true;
        for (const Node& n : m_nodes)
            for (int i = n.firstGraphic; i < n.endGraphic; ++i)
                m_graphics[size_t(i)]->Prepare(renderer, n.state);
    }
    const RectF* clip = nullptr;
    for (const Node& n : m_nodes) {
        if (n.firstGraphic == n.endGraphic) continue;
        const RectF* want = n.state.clipped ? &n.state.clip : nullptr;
        // Two nodes may hold equal clips at different addresses, so the values are compared as
        // well and the renderer is called only on a real change.
        if (want != clip || (want && clip &&
                             (want->x != clip->x || want->y != clip->y || want->w != clip->w ||
                              want->h != clip->h))) {
            renderer.SetClipScreen(want);
            clip = want;
        }
        for (int i = n.firstGraphic; i < n.endGraphic; ++i)
            m_graphics[size_t(i)]->Draw(renderer, n.state);
    }
    // Removes the last clip, so it does not reach what is drawn after this canvas.
    renderer.SetClipScreen(nullptr);
}

}  // namespace engine
