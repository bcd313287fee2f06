#include "game/hero/MyUtils.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;

Ref<Camera> MyUtils::s_mainCamera;

Camera* MyUtils::MainCamera(Runtime& runtime) {
    if (Camera* cached = s_mainCamera.Get()) return cached;
    Camera* camera = nullptr;
    if (Renderer* r = runtime.FindModule<Renderer>()) camera = r->MainCamera();
    if (!camera) camera = runtime.FindComponent<Camera>();
    s_mainCamera = camera;
    return camera;
}

Vec2 MyUtils::WindowSizeInPixels(Runtime& runtime) {
    Int2 size = runtime.Module<Renderer>().RenderSize();
    return {float(size.x), float(size.y)};
}

Vec2 MyUtils::WindowSizeInWorld(Runtime& runtime) {
    Camera* camera = MainCamera(runtime);
    if (!camera) return {};
    Vec2 px = WindowSizeInPixels(runtime);
    Vec2 a = camera->ScreenToWorldPoint({0.f, 0.f});
    Vec2 b = camera->ScreenToWorldPoint(px);
    return {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
