/*
 * Places a sprite in the world, decides whether a view can see it and passes it to the renderer
 * with its size in pixels. Draw and OpaqueCover both start from Visible, which tests WorldBounds
 * against the view and also makes sure there is a sprite before SizePixels dereferences it. The
 * only state kept between calls is the last look, which TakeBackdropChanges compares and replaces.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

Bounds SpriteRenderer::WorldBounds() const {
    Vec2 pos = transform().Position().XY();
    if (!sprite) return {pos, {}};
    Vec2 scale = transform().LossyScale();
    Vec2 size{sprite->Size().x * std::fabs(scale.x), sprite->Size().y * std::fabs(scale.y)};
    Vec2 pivot = sprite->Pivot();
    // A flip and a negative scale cancel out, so the pivot is mirrored only when exactly one of
    // them applies. With pivot.x 0.25 and width 2 the box runs from -0.5 to 1.5; mirrored, from
    // -1.5 to 0.5.
    if (flipX != (scale.x < 0.f)) pivot.x = 1.f - pivot.x;
    if (flipY != (scale.y < 0.f)) pivot.y = 1.f - pivot.y;
    // The corners relative to the pivot, turned with the object.
    float a = transform().Rotation() * 3.14159265f / 180.f;
    float c = std::cos(a), s = std::sin(a);
    Vec2 lo{kMaxFloat, kMaxFloat}, hi{-kMaxFloat, -kMaxFloat};
    for (int i = 0; i < 4; ++i) {
        Vec2 corner{((i & 1) ? 1.f - pivot.x : -pivot.x) * size.x,
                    ((i & 2) ? 1.f - pivot.y : -pivot.y) * size.y};
        Vec2 w{pos.x + corner.x * c - corner.y * s, pos.y + corner.x * s + corner.y * c};
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return Bounds::FromMinMax(lo, hi);
}

SpriteRenderer::Look SpriteRenderer::CurrentLook() const {
    return {sprite.get(), transform().Position().XY(), transform().LossyScale(),
            transform().Rotation(), color, flipX, flipY,
            material ? material->GreyAmount() : 0.f};
}

// True means unchanged. The first call answers false, having no earlier look to compare, and each
// call stores the current look, so one change is reported once.
bool SpriteRenderer::TakeBackdropChanges(const CameraView&, std::vector<IntRect>&) {
    Look now = CurrentLook();
    bool same = m_backdropSeen && now == m_backdropLook;
    m_backdropLook = now;
    m_backdropSeen = true;
    return same;
}

bool SpriteRenderer::Visible(const CameraView& view) const {
    if (!sprite || !(color.a > 0.f)) return false;
    Bounds b = WorldBounds();
    Bounds visible = view.VisibleWorld();
    // Boxes that only touch at an edge still count as visible.
    return !(b.Max().x < visible.Min().x || b.Min().x > visible.Max().x ||
             b.Max().y < visible.Min().y || b.Min().y > visible.Max().y);
}

// Needs a sprite. The sign of the scale is kept, so a mirrored object gives a negative size.
Vec2 SpriteRenderer::SizePixels(const CameraView& view) const {
    Vec2 scale = transform().LossyScale();
    return {sprite->Size().x * scale.x * view.pixelsPerUnit,
            sprite->Size().y * scale.y * view.pixelsPerUnit};
}

void SpriteRenderer::Draw(Renderer& renderer, const CameraView& view) {
    if (!Visible(view)) return;
    float grey = material ? material->GreyAmount() : 0.f;
    renderer.DrawSpriteAt(*sprite, view.WorldToScreen(transform().Position().XY()),
                          SizePixels(view), transform().Rotation(), flipX, flipY, color, grey);
}

void SpriteRenderer::OpaqueCover(Renderer& renderer, const CameraView& view, const IntRect&,
                                 std::vector<IntRect>& cover) {
    if (!Visible(view) || color.a < 1.f || transform().Rotation() != 0.f ||
        (material && material->GreyAmount() > 0.f))
        return;
    const IntRect r = renderer.SpriteOpaqueCover(
        *sprite, view.WorldToScreen(transform().Position().XY()), SizePixels(view), flipX, flipY);
    if (r.Area() > 0) cover.push_back(r);
}

}  // namespace engine
