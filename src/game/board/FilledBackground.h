// The picture behind the board: one of a set of pictures, picked at random at every level
// start and scaled to cover the whole window with its aspect ratio kept.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

class FilledBackground : public engine::Component {
public:
    static engine::InstanceRef<FilledBackground> Instance;

    // Set by the scene: the candidate pictures and the renderer that shows them.
    std::vector<engine::SpritePtr> m_spriteAssets;
    engine::Ref<engine::SpriteRenderer> m_spriteObject;

    // Publishes Instance.
    void Awake() override;
    // Shows a first picture before the first frame.
    void Start() override;

    // Shows a random picture of m_spriteAssets (none: the current one stays) and scales it
    // so that it covers the visible window; in one direction it may reach beyond it.
    void ChangeSprite();
    // Centres the picture on the main camera and scales it to cover the visible window (after
    // the view changed).
    void Cover();
    // Sets the picture's local scale to (scale, scale).
    void SetScale(float scale);
};
