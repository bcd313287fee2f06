// The base of the components the renderer draws in the world (sprites, tile maps, texts).
// While active and enabled a drawable is registered with the runtime's Renderer module, which
// draws them every frame through the main camera, in ascending `sortingOrder`, and in
// creation order among equals.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/CameraView.h"

namespace engine {

class Renderer;

class Drawable : public Component {
public:
    // Higher orders are drawn later (on top).
    int sortingOrder = 0;

    ~Drawable() override;
    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

    // Draws this component through `view`. Called by the renderer only, with its drawing
    // target set and the viewport clip in place.
    virtual void Draw(Renderer& renderer, const CameraView& view) = 0;
    // The renderer is closing or lost its textures: drop every texture this component holds.
    virtual void ReleaseTextures() {}
    // The world-space box this component covers (its size at the current scale).
    virtual Bounds WorldBounds() const = 0;

    std::uint64_t CreationIndex() const { return m_creationIndex; }

private:
    friend class Renderer;
    Renderer* m_renderer = nullptr;  // set while registered
    std::uint64_t m_creationIndex = NextCreationIndex();
    static std::uint64_t NextCreationIndex();
};

}  // namespace engine
