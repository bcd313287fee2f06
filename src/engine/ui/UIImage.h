// A picture on the interface: a sprite stretched over the rectangle (or fitted inside it with
// `preserveAspect`), or drawn as a nine-slice panel whose corners keep their size. Without a
// sprite it fills its rectangle with its colour (dimmers, bars, lines).
//
// Materials: every image draws with a material whose "_EffectAmount" (0..1) greys it. Images
// may share one material (SetMaterial); OwnMaterial gives this image a private copy first,
// so changing it changes no other image.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

class UIImage : public UIGraphic {
public:
    enum class Type { Simple, Sliced };

    SpritePtr sprite;
    Type type = Type::Simple;
    // Simple images: fit the sprite inside the rectangle keeping its aspect, centred.
    bool preserveAspect = false;
    // Sliced images: canvas units per source pixel of the slice border (1: a 28 px corner of
    // the panel skin is 28 canvas units).
    float borderScale = 1.f;

    // The material drawn with; a new one of this image's own when none was set.
    const std::shared_ptr<Material>& GetMaterial();
    // Shares `material` with whoever else holds it.
    void SetMaterial(std::shared_ptr<Material> material) {
        m_material = std::move(material);
        m_ownsMaterial = false;
    }
    // Replaces the material by a copy of itself that only this image uses (once; later calls
    // answer the same copy) and answers it.
    Material& OwnMaterial();
    float GreyAmount() const { return m_material ? m_material->GreyAmount() : 0.f; }

    // A sprite shown instead of `sprite` while set (a selectable's state sprite).
    void SetOverrideSprite(SpritePtr s) { m_override = std::move(s); }
    const SpritePtr& ActiveSprite() const { return m_override ? m_override : sprite; }

    void Draw(Renderer& renderer, const UIRenderState& state) override;
    // Its picture, made ahead on a worker thread at the size it would be drawn.
    void Prepare(Renderer& renderer, const UIRenderState& state) override;

private:
    std::shared_ptr<Material> m_material;
    bool m_ownsMaterial = false;
    SpritePtr m_override;
};

}  // namespace engine
