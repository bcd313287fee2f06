// The base of the components the renderer draws in the world (sprites, tile maps, texts).
// While active and enabled a drawable is registered with the runtime's Renderer module, which
// draws them every frame through the main camera, in ascending `sortingOrder`, and in
// creation order among equals.
//
// The backdrop: drawables that rarely change (a background picture, a tile map) can set
// `backdrop`. The leading run of such drawables in drawing order is kept drawn in a texture
// the size of the target and copied to the screen in one opaque pass; it is drawn again only
// where its drawables say they changed. Such a drawable must report every change of its
// look through TakeBackdropChanges.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RendererLink.h"
#include "engine/render/Bounds.h"
#include "engine/render/CameraView.h"

namespace engine {

class Renderer;

class Drawable : public Component, public RendererLink<Drawable> {
public:
    // Higher orders are drawn later (on top).
    int sortingOrder = 0;
    // Drawn into the renderer's backdrop (see above) when it leads the drawing order.
    bool backdrop = false;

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
    // For the backdrop, once per frame before drawing: what changed in this drawable's look
    // through `view` since the previous call. Answers false when it must be redrawn whole;
    // otherwise appends the render-pixel rectangles that changed (none: unchanged). The
    // default always asks for a whole redraw.
    virtual bool TakeBackdropChanges(const CameraView& view, std::vector<IntRect>& changed);
    // For the backdrop, before it redraws `area` (render pixels): appends whole-pixel
    // rectangles in or around it that this drawable's next draw through `view` covers with
    // fully opaque pixels, so that what lies beneath them need not be drawn. The default
    // claims nothing; a drawable that claims a pixel must draw it opaque.
    virtual void OpaqueCover(Renderer& renderer, const CameraView& view, const IntRect& area,
                             std::vector<IntRect>& cover);
};

}  // namespace engine
