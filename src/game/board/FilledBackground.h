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
    // Releases the textures of the candidates not shown, once the frame's picks are done: a
    // scene's first frame picks twice (Start, then the level start), and the second pick may
    // be a picture the first would have released although it was made ahead.
    void LateUpdate() override;

    // Shows a random picture of m_spriteAssets (none: the current one stays) and scales it
    // so that it covers the visible window; in one direction it may reach beyond it. The
    // textures of the candidates not shown are released at the frame's end (LateUpdate).
    void ChangeSprite();
    // Centres the picture on the main camera and scales it to cover the visible window (after
    // the view changed); the others are made again at the new size while they are wanted.
    void Cover();
    // Has the other candidates made ahead on a worker thread, each at the size it would cover
    // the window, so that the first frame of the next level does not wait for its picture
    // (while the level-complete dialog is up). Until the next ChangeSprite.
    void PrefetchOthers();
    // Sets the picture's local scale to (scale, scale).
    void SetScale(float scale);

private:
    bool m_othersWanted = false;
    bool m_releaseUnpicked = false;
};
