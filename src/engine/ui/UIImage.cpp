/*
 * Draws by the first case that fits: a plain fill without an active sprite, a nine-slice when the
 * type asks for it and the border is not zero, otherwise a stretched or fitted picture. Prepare
 * runs the same Draw inside the renderer's prefetch, so both make identical choices.
 */
#include "engine/ui/UIImage.h"

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const std::shared_ptr<Material>& UIImage::GetMaterial() {
    if (!m_material) {
        m_material = std::make_shared<Material>("UI/Default");
        m_ownsMaterial = true;
    }
    return m_material;
}

Material& UIImage::OwnMaterial() {
    if (!m_ownsMaterial) {
        m_material = m_material ? m_material->Clone() : std::make_shared<Material>("UI/Default");
        m_ownsMaterial = true;
    }
    return *GetMaterial();
}

void UIImage::Prepare(Renderer& renderer, const UIRenderState& state) {
    if (!ActiveSprite()) return;  // a plain rectangle: nothing to make
    renderer.PrefetchScreenDraws([&] { Draw(renderer, state); });
}

void UIImage::Draw(Renderer& renderer, const UIRenderState& state) {
    Color c = DrawColor(state);
    // Negated so that a NaN opacity is skipped as well.
    if (!(c.a > 0.f)) return;
    const RectF& r = state.rect;
    const SpritePtr& s = ActiveSprite();
    if (!s) {
        renderer.FillRectScreen(r, c);
        return;
    }
    float grey = GreyAmount();
    if (type == Type::Sliced && !s->SliceBorder().IsZero()) {
        renderer.DrawSpriteSlicedScreen(*s, r, borderScale * std::abs(state.frame.scale.y), c,
                                        grey);
        return;
    }
    RectF dst = r;
    Int2 px = s->SourcePixels();
    if (preserveAspect && px.x > 0 && px.y > 0 && r.w > 0.f && r.h > 0.f) {
        float aspect = float(px.x) / float(px.y);
        // For a square sprite in a 200 x 100 rectangle, 2 > 1, so dst.w becomes 100 and dst.x
        // moves in by 50.
        if (r.w / r.h > aspect) {
            dst.w = r.h * aspect;
            dst.x = r.x + (r.w - dst.w) * 0.5f;
        } else {
            dst.h = r.w / aspect;
            dst.y = r.y + (r.h - dst.h) * 0.5f;
        }
    }
    renderer.DrawSpriteScreen(*s, dst, c, grey, state.frame.rotation);
}

}  // namespace engine
