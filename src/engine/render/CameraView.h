// What a camera sees this frame: the letterboxed viewport in render pixels and the world
// point at its centre, with the scale between the two. Screen points are render pixels with
// the origin at the top-left corner of the drawing target and y growing downward.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

struct CameraView {
    RectF viewport{0.f, 0.f, 1.f, 1.f};  // render pixels
    Vec2 center;               // world point at the viewport's centre
    float pixelsPerUnit = 1.f; // render pixels per world unit

    constexpr Vec2 WorldToScreen(Vec2 w) const {
        return {viewport.x + viewport.w * 0.5f + (w.x - center.x) * pixelsPerUnit,
                viewport.y + viewport.h * 0.5f - (w.y - center.y) * pixelsPerUnit};
    }
    constexpr Vec2 ScreenToWorld(Vec2 s) const {
        return {center.x + (s.x - viewport.x - viewport.w * 0.5f) / pixelsPerUnit,
                center.y - (s.y - viewport.y - viewport.h * 0.5f) / pixelsPerUnit};
    }
    // The view of a camera at `cameraCenter` showing `orthographicSize` world units above
    // and below its centre in `viewport`.
    static constexpr CameraView Make(RectF viewport, Vec2 cameraCenter, float orthographicSize) {
        float half = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
        return {viewport, cameraCenter, viewport.h > 0.f ? viewport.h / (2.f * half) : 1.f};
    }
    // The world rectangle the viewport shows.
    constexpr Bounds VisibleWorld() const {
        return {center, {viewport.w / pixelsPerUnit, viewport.h / pixelsPerUnit}};
    }
};

}  // namespace engine
