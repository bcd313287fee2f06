/*
 * Supplies the default hit test, where a point must lie inside both the clip and the rectangle,
 * and mixes the colour used for drawing.
 */
#include "engine/ui/UIGraphic.h"

namespace engine {

bool UIGraphic::HitTest(Vec2 screen, const UIRenderState& state) const {
    if (state.clipped && !RectContains(state.clip, screen)) return false;
    return RectContains(state.rect, screen);
}

Color UIGraphic::DrawColor(const UIRenderState& state) const {
    return {color.r * m_stateTint.r, color.g * m_stateTint.g, color.b * m_stateTint.b,
            color.a * m_stateTint.a * state.alpha};
}

}  // namespace engine
