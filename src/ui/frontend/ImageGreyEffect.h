// Greys out one image (a locked or unavailable button). When created it gives the image a
// private copy of its material, so that greying this image never greys the other images that
// shared the material.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UIImage;
}

class ImageGreyEffect : public engine::Component {
public:
    // The image to grey out; when left unset, the image on the same object.
    engine::Ref<engine::UIImage> m_image;

    void Awake() override;
    // Sets "_EffectAmount" of the image's own material: 1 grey, 0 normal.
    void SetIsGrey(bool isGrey);
    bool IsGrey() const;
};
