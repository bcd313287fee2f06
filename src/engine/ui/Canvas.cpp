#include "engine/ui/Canvas.h"

#include <algorithm>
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
    if (!(screen.x > 0.f && screen.y > 0.f && reference.x > 0.f && reference.y > 0.f)) return 1.f;
    float wr = screen.x / reference.x, hr = screen.y / reference.y;
    switch (mode) {
        case ScaleMode::MatchWidthOrHeight:
            return std::exp2(Lerp(std::log2(wr), std::log2(hr), Clamp(match, 0.f, 1.f)));
        case ScaleMode::Expand:
            return std::min(wr, hr);
        case ScaleMode::Shrink:
            return std::max(wr, hr);
        case ScaleMode::ConstantPixelSize:
            return 1.f;
    }
    return 1.f;
}

float Canvas::ScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale > 0.f ? constantScale : 1.f;
    return ComputeScale(ScreenSize(), referenceResolution, scaleMode, matchWidthOrHeight);
}

Vec2 Canvas::ScreenSize() const {
    const Renderer* r = runtime().FindModule<Renderer>();
    if (!r) return referenceResolution;
    Int2 s = r->RenderSize();
    return {float(s.x), float(s.y)};
}

Vec2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

UIFrame Canvas::RootFrame() const {
    float s = ScaleFactor();
    Vec2 size = ScreenSize() / s;
    UIFrame f;
    f.offset = {};
    f.scale = {s, s};
    f.local = {0.f, 0.f, size.x, size.y};
    return f;
}

Canvas* Canvas::Of(const GameObject& object) {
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
    if (auto* r = runtime().FindModule<Renderer>())
        m_overlayId = r->AddOverlay([this](Renderer& renderer) { Draw(renderer); }, sortingOrder);
}

void Canvas::OnDisable() {
    if (m_registered)
        if (auto* es = runtime().FindModule<EventSystem>()) es->Unregister(*this);
    m_registered = false;
    if (m_overlayId)
        if (auto* r = runtime().FindModule<Renderer>()) r->RemoveOverlay(m_overlayId);
    m_overlayId = 0;
    m_nodes.clear();
    m_graphics.clear();
}

void Canvas::OnDestroy() {
    OnDisable();
}

// --- The tree walk ------------------------------------------------------------------------

namespace {

template <typename T>
T* EnabledComponent(const GameObject& o) {
    T* c = o.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

}  // namespace

void Canvas::Walk(GameObject& o, const UIFrame& parentFrame, const UIRenderState& parent,
                  bool parentBlocks, bool isRoot) {
    if (!o.ActiveSelf() || o.IsDestroyRequested()) return;
    UIRenderState state = parent;
    if (isRoot) {
        state.frame = RootFrame();
    } else if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
        state.frame = RectTransform::ChildFrame(parentFrame, *rt);
    } else {
        state.frame = parentFrame;
    }
    state.rect = state.frame.Screen();
    bool blocks = parentBlocks;
    if (const CanvasGroup* g = EnabledComponent<CanvasGroup>(o)) {
        state.alpha = (g->ignoreParentGroups ? 1.f : state.alpha) * Clamp(g->alpha, 0.f, 1.f);
        state.interactable = (g->ignoreParentGroups || state.interactable) && g->interactable;
        blocks = (g->ignoreParentGroups || blocks) && g->blocksRaycasts;
    }
    Node node{&o, state, blocks, int(m_graphics.size()), 0};
    for (const auto& c : o.Components()) {
        auto* g = dynamic_cast<UIGraphic*>(c.get());
        if (g && g->Enabled()) m_graphics.push_back(g);
    }
    node.endGraphic = int(m_graphics.size());
    m_nodes.push_back(node);

    UIRenderState childState = state;
    if (EnabledComponent<UIRectMask>(o)) {
        childState.clip = state.clipped ? RectIntersection(state.clip, state.rect) : state.rect;
        childState.clipped = true;
    }
    UIFrame childBase = state.frame;
    if (const UISelectable* s = EnabledComponent<UISelectable>(o);
        s && s->pressedContentOffset != Vec2{} &&
        s->CurrentState() == UISelectable::State::Pressed) {
        childBase.offset += Vec2{s->pressedContentOffset.x * state.frame.scale.x,
                                 s->pressedContentOffset.y * state.frame.scale.y};
    }
    // The children go on a stack shared by the whole walk (it keeps its room from frame to
    // frame), read by index: the walk below them pushes more.
    const size_t first = m_childStack.size();
    RectTransform::AppendOrderedChildren(o, m_childStack);
    const size_t end = m_childStack.size();
    for (size_t i = first; i < end; ++i) {
        GameObject* ch = m_childStack[i];
        if (ch->GetComponent<Canvas>()) continue;  // a nested canvas draws itself
        Walk(*ch, childBase, childState, blocks, false);
    }
    m_childStack.resize(first);
}

void Canvas::BuildNodes() {
    m_nodes.clear();
    m_graphics.clear();
    if (!IsActiveAndEnabled()) return;
    UIRenderState root;
    root.canvas = this;
    Walk(gameObject(), RootFrame(), root, true, true);
}

GameObject* Canvas::Raycast(Vec2 screen) {
    BuildNodes();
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
    const auto& comps = o.Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        auto* b = dynamic_cast<UIBehaviour*>(comps[i].get());
        if (b && b->Enabled()) b->OnCanvasLayout();
    }
}

void Canvas::UpdateLayout() {
    if (IsActiveAndEnabled()) LayoutWalk(gameObject());
}

void Canvas::Draw(Renderer& renderer) {
    BuildNodes();
    const RectF* clip = nullptr;
    for (const Node& n : m_nodes) {
        if (n.firstGraphic == n.endGraphic) continue;
        const RectF* want = n.state.clipped ? &n.state.clip : nullptr;
        if (want != clip || (want && clip &&
                             (want->x != clip->x || want->y != clip->y || want->w != clip->w ||
                              want->h != clip->h))) {
            renderer.SetClipScreen(want);
            clip = want;
        }
        for (int i = n.firstGraphic; i < n.endGraphic; ++i)
            m_graphics[size_t(i)]->Draw(renderer, n.state);
    }
    renderer.SetClipScreen(nullptr);
}

}  // namespace engine
