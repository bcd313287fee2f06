// Camera and screen helpers shared by the game: the cached main camera, the window's size in
// pixels and in world units, conversions between pixel and world distances, angle wrapping,
// random names, quitting, and two development aids (vector log lines, gizmo circles).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Random;
class Runtime;
}  // namespace engine

class MyUtils {
public:
    MyUtils() = default;  // holds nothing: every operation is class-wide

    // --- Camera and screen ------------------------------------------------------------------
    // The scene's main camera, cached; fetched again once the cached one is gone (a scene
    // change destroyed it). Null when the scene has no camera.
    static engine::Camera* MainCamera(engine::Runtime& runtime);
    // The drawing target's size in pixels.
    static engine::Vec2 WindowSizeInPixels(engine::Runtime& runtime);
    // The size of the visible window in world units, through the main camera; (0, 0) without
    // a camera.
    static engine::Vec2 WindowSizeInWorld(engine::Runtime& runtime);
    // A horizontal distance in pixels as world units, and back; 0 while the window or the
    // camera has no width.
    static float PixelsDistanceToWorld(engine::Runtime& runtime, float distInPixels);
    static float WorldDistanceToPixels(engine::Runtime& runtime, float distInWorld);

    // --- Numbers and names ------------------------------------------------------------------
    // `angle` (degrees) shifted by whole turns into [min, max], both bounds inside: below
    // `min` turns are added, above `max` taken away. The range must be at least 360 wide (an
    // assert names it). Angles that are not finite come back as they are.
    static float WrapAngle(float angle, float min, float max);
    // A name of digits and capital letters, about half of each, whose length is drawn from
    // minSz to maxSz inclusive; a length below 1 gives the empty name.
    static std::string RandomName(engine::Random& random, int minSz, int maxSz);

    // --- Application ------------------------------------------------------------------------
    // Asks the program to end after this frame.
    static void QuitGame(engine::Runtime& runtime);

    // --- Development aids -------------------------------------------------------------------
    // One log line: the prefix, ": (", the components separated by "; ", and ")", each number
    // in its shortest form ("Hero: (1.5; -2)").
    static void Log(engine::Vec2 v, const std::string& prefix);
    static void Log(engine::Vec3 v, const std::string& prefix);
    static std::string Format(engine::Vec2 v, const std::string& prefix);
    static std::string Format(engine::Vec3 v, const std::string& prefix);
    // The `res` + 1 corners of a circle in the xy-plane as a closed polyline of `res` straight
    // segments, from angle 0 in steps of 2π / res; empty for res < 1.
    static std::vector<engine::Vec3> CircleGizmoPoints(engine::Vec3 center, float radius, int res);
    // Draws that circle through the main camera on the renderer's target, at once: call it
    // from a renderer overlay. Does nothing without a drawing renderer or a camera.
    static void DrawGizmos_Circle(engine::Runtime& runtime, engine::Vec3 center, float radius,
                                  int res, engine::Color color);

private:
    static engine::Ref<engine::Camera> s_mainCamera;
};
