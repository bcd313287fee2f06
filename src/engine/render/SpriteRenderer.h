// Draws a sprite at its object's position, turned and scaled with the object's transform.
#pragma once

#include <memory>

#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Drawable {
public:
    SpritePtr sprite;               // nothing is drawn without one
    Color color = Color::White();   // multiplies the sprite's colours; alpha is the opacity
    bool flipX = false;             // mirrored about the pivot
    bool flipY = false;
    // Shared by default; give this renderer its own copy (`material->Clone()`) to change it
    // alone. Its "_EffectAmount" greys the sprite. nullptr draws normally.
    std::shared_ptr<Material> material;

    void Draw(Renderer& renderer, const CameraView& view) override;
    // The box the sprite covers in the world (rotation included), or a zero-size box at the
    // object's position when there is no sprite.
    Bounds WorldBounds() const override;
    // Unchanged while the sprite, colour, mirroring, effect and transform stay the same.
    bool TakeBackdropChanges(const CameraView& view, std::vector<IntRect>& changed) override;
    // Unturned, ungreyed and fully opaque in colour, with a texture that has no see-through
    // pixel: the whole pixels it is drawn over.
    void OpaqueCover(Renderer& renderer, const CameraView& view, const IntRect& area,
                     std::vector<IntRect>& cover) override;

private:
    struct Look {
        const Sprite* sprite = nullptr;
        Vec2 position, scale;
        float rotation = 0.f;
        Color color;
        bool flipX = false, flipY = false;
        float grey = 0.f;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;
    // Whether it has something to draw through `view`, and its size there in pixels.
    bool Visible(const CameraView& view) const;
    Vec2 SizePixels(const CameraView& view) const;
    Look m_backdropLook;
    bool m_backdropSeen = false;
};

}  // namespace engine
