// An orthographic camera: the world seen from its object's position (x, y; rotation is not
// applied), `orthographicSize` world units from the centre to the top of the view.
//
// The renderer draws through the main camera (`Renderer::MainCamera`) into the viewport: the
// largest rectangle of the design aspect (16:9) centred in the window, with bars of the clear
// colour around it.
//
// Screen points here are RENDER PIXELS (origin top-left, y down), the units of
// `Renderer::RenderSize()` and of the screen-space drawing calls. SDL reports mouse and touch
// positions in window points, which differ on hi-DPI screens: convert them with
// `Renderer::PointsToPixels` first, or use the `...FromPoints` helpers below.
// Without an open renderer the screen is the design resolution (tests of the game logic).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/RendererLink.h"
#include "engine/render/CameraView.h"

namespace engine {

class Renderer;

class Camera : public Component, public RendererLink<Camera> {
public:
    // Half the view's height, in world units.
    float orthographicSize = 5.f;
    // Fills the viewport before the world is drawn.
    Color backgroundColor{0.09f, 0.07f, 0.12f, 1.f};
    // Draws into the whole target instead of the letterboxed design-aspect viewport (for a
    // scene that lays itself out for any window shape).
    bool fillTarget = false;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

    // The view this camera has on the current screen.
    CameraView View() const;
    // World width / height of the view (the design aspect).
    float Aspect() const;

    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screenPixels) const;
    // Normalised viewport point: (0, 0) at the viewport's bottom-left, (1, 1) at its top-right.
    Vec2 ScreenToViewportPoint(Vec2 screenPixels) const;
    Vec2 ViewportToScreenPoint(Vec2 viewport) const;
    Vec2 WorldToViewportPoint(Vec2 world) const;
    Vec2 ViewportToWorldPoint(Vec2 viewport) const;

    // Centres the camera on `center` (its z is kept) and picks the orthographic size at which
    // a world rectangle of `worldWidth` x `worldHeight` just fits the letterboxed view.
    void FitToRect(Vec2 center, float worldWidth, float worldHeight);
};

}  // namespace engine
