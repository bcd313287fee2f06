// Camera and screen helpers shared by the play scene. So far: the main camera and the window's
// size in pixels and in world units.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Runtime;
}  // namespace engine

class MyUtils {
public:
    MyUtils() = default;  // holds nothing: every operation is class-wide

    // The scene's main camera, cached; fetched again once the cached one is gone (a scene
    // change destroyed it). Null when the scene has no camera.
    static engine::Camera* MainCamera(engine::Runtime& runtime);
    // The drawing target's size in pixels.
    static engine::Vec2 WindowSizeInPixels(engine::Runtime& runtime);
    // The size of the visible window in world units, through the main camera; (0, 0) without
    // a camera.
    static engine::Vec2 WindowSizeInWorld(engine::Runtime& runtime);

private:
    static engine::Ref<engine::Camera> s_mainCamera;
};
