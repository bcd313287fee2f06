/*
 * Covers the canvas from (0, 0) and catches the pointer over that same area, falling back to the
 * object's own rectangle without a canvas. Hits ignore opacity, so a fully transparent blocker
 * still blocks.
 */
#include "engine/ui/UIModalBlocker.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

RectF WholeCanvas(const UIRenderState& state) {
    if (!state.canvas) return state.rect;
    Vec2 s = state.canvas->ScreenSize();
    return {0.f, 0.f, s.x, s.y};
}

}  // namespace

void UIModalBlocker::Draw(Renderer& renderer, const UIRenderState& state) {
    Color c = DrawColor(state);
    if (!(c.a > 0.f)) return;
    // Drawn outside any mask: the whole screen is what it covers.
    renderer.SetClipScreen(nullptr);
    renderer.FillRectScreen(WholeCanvas(state), c);
    // Restores the masks' clip for what is drawn next.
    renderer.SetClipScreen(state.clipped ? &state.clip : nullptr);
}

bool UIModalBlocker::HitTest(Vec2 screen, const UIRenderState& state) const {
    return RectContains(WholeCanvas(state), screen);
}

}  // namespace engine
