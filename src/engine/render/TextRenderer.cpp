/*
 * Turns a world text's em size into whole pixels for the current camera, takes its picture from
 * the renderer's text cache and places it by the anchor. Draw also records the size in world
 * units, as WorldBounds has no camera to work it out from.
 */
#include "engine/render/TextRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

void TextRenderer::Draw(Renderer& renderer, const CameraView& view) {
    if (text.empty() || !(color.a > 0.f)) return;
    TextStyle style;
    style.font = font;
    style.bold = bold;
    Font* face = renderer.ResolveFont(style);
    if (!face) return;
    float pxPerUnit = view.pixelsPerUnit * std::fabs(transform().LossyScale().y);
    int px = int(std::lround(size * pxPerUnit));
    if (px < 1) return;
    int wrap = wrapWidth > 0.f ? std::max(1, int(std::lround(wrapWidth * pxPerUnit))) : 0;
    const TextCache::Entry* e =
        renderer.Texts().Get(*face, px, text, wrap, HorizontalPart(anchor));
    if (!e) return;
    Vec2 sizePx{float(e->width), float(e->height)};
    // No division by zero: px is at least 1 here, so pxPerUnit is positive.
    m_lastWorldSize = sizePx / pxPerUnit;
    Vec2 at = view.WorldToScreen(transform().Position().XY());
    // The anchor inside the picture: LowerCenter on 100 by 20 pixels gives (50, 20).
    Vec2 centre{sizePx.x * 0.5f * float(HorizontalPart(anchor)),
                sizePx.y * 0.5f * float(VerticalPart(anchor))};
    Vec2 topLeft{at.x - centre.x, at.y - centre.y};
    float angle = transform().Rotation();
    // Only unturned text is snapped to whole pixels.
    if (angle == 0.f) topLeft = {std::round(topLeft.x), std::round(topLeft.y)};
    renderer.DrawTextEntry(*e, topLeft, sizePx, color, angle, &centre);
}

Bounds TextRenderer::WorldBounds() const {
    Vec2 at = transform().Position().XY();
    Vec2 s = m_lastWorldSize;
    // The anchor sits at the left/centre/right and top/middle/bottom of the box.
    Vec2 centre{at.x + s.x * (0.5f - 0.5f * float(HorizontalPart(anchor))),
                at.y - s.y * (0.5f - 0.5f * float(VerticalPart(anchor)))};
    return {centre, s};
}

}  // namespace engine
