/*
 * Ties a camera component to the renderer and converts points between world, screen and viewport.
 * Each conversion takes a fresh View(), built from the object's position and the orthographic
 * size, so nothing here is cached. Conversions between world and viewport go through screen
 * pixels.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Without a renderer the screen is the default design resolution, unletterboxed.
constexpr RectF kDesignScreen{0.f, 0.f, 1280.f, 720.f};

}  // namespace

Camera::~Camera() {
    if (m_renderer) m_renderer->Unregister(*this);
}

void Camera::OnEnable() {
    if (!m_renderer)
        if (Renderer* r = runtime().FindModule<Renderer>()) r->Register(*this);
}

void Camera::OnDisable() {
    if (m_renderer) m_renderer->Unregister(*this);
}

CameraView Camera::View() const {
    Renderer* r = m_renderer ? m_renderer : runtime().FindModule<Renderer>();
    if (r) return r->ViewOf(*this);
    return CameraView::Make(kDesignScreen, transform().Position().XY(), orthographicSize);
}

float Camera::Aspect() const {
    CameraView v = View();
    return v.viewport.h > 0.f ? v.viewport.w / v.viewport.h : 16.f / 9.f;
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const { return View().WorldToScreen(world); }

Vec2 Camera::ScreenToWorldPoint(Vec2 screenPixels) const {
    return View().ScreenToWorld(screenPixels);
}

Vec2 Camera::ScreenToViewportPoint(Vec2 s) const {
    RectF vp = View().viewport;
    // y is turned over, because viewport points count up from the bottom edge.
    return {(s.x - vp.x) / vp.w, 1.f - (s.y - vp.y) / vp.h};
}

Vec2 Camera::ViewportToScreenPoint(Vec2 v) const {
    RectF vp = View().viewport;
    return {vp.x + v.x * vp.w, vp.y + (1.f - v.y) * vp.h};
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vec2 Camera::ViewportToWorldPoint(Vec2 viewport) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

void Camera::FitToRect(Vec2 center, float worldWidth, float worldHeight) {
    Vec3 p = transform().Position();
    transform().SetPosition({center.x, center.y, p.z});
    float aspect = Aspect();
    // The view must hold half the height as well as the half height that the width calls for: 16 x
    // 4 units at 16:9 give max(2, 4.5) = 4.5. The floor keeps the size positive for an empty
    // rectangle.
    orthographicSize = std::max({worldHeight * 0.5f, worldWidth * 0.5f / aspect, 1e-3f});
}

}  // namespace engine
