#include "ui/frontend/ImageGreyEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/UIImage.h"

void ImageGreyEffect::Awake() {
    if (!m_image) m_image = GetComponent<engine::UIImage>();
    if (engine::UIImage* image = m_image.Get()) image->OwnMaterial();
}

void ImageGreyEffect::SetIsGrey(bool isGrey) {
    engine::UIImage* image = m_image.Get();
    if (!image) return;
    // OwnMaterial answers the private copy made at Awake; should the scene have handed the
    // image a shared material since, it makes a new private copy rather than grey the others.
    image->OwnMaterial().SetFloat(engine::Material::kEffectAmount, isGrey ? 1.f : 0.f);
}

bool ImageGreyEffect::IsGrey() const {
    engine::UIImage* image = m_image.Get();
    return image && image->GreyAmount() > 0.5f;
}
