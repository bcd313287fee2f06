/*
 * Gathers stateless helpers around one piece of shared state, the cached camera. World sizes come
 * from projecting the window's corners through that camera, and the two distance conversions scale
 * by the ratio of window widths, so they follow the camera's current view. The gizmo drawing uses
 * the same camera to turn world points into screen lines.
 */
#include "game/hero/MyUtils.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/WorldLocal.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;

Ref<Camera> MyUtils::s_mainCamera = WorldLocals::Track(MyUtils::s_mainCamera);  // per world

Camera* MyUtils::MainCamera(Runtime& runtime) {
    if (Camera* cached = s_mainCamera.Get()) return cached;
    Camera* camera = nullptr;
    if (Renderer* r = runtime.FindModule<Renderer>()) camera = r->MainCamera();
    // Reached when there is no renderer or it has no main camera. A null result is stored too, so
    // the next call searches again.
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
    // The absolute values make the size independent of which way each axis runs: corners at (-8,
    // 4.5) and (8, -4.5) give (16, 9).
    return {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

float MyUtils::PixelsDistanceToWorld(Runtime& runtime, float distInPixels) {
    const float pixels = WindowSizeInPixels(runtime).x;
    // With a window 1920 pixels wide showing 16 units, 240 pixels become 2 units.
    return pixels > 0.f ? distInPixels / pixels * WindowSizeInWorld(runtime).x : 0.f;
}

float MyUtils::WorldDistanceToPixels(Runtime& runtime, float distInWorld) {
    const float world = WindowSizeInWorld(runtime).x;
    return world > 0.f ? distInWorld / world * WindowSizeInPixels(runtime).x : 0.f;
}

float MyUtils::WrapAngle(float angle, float min, float max) {
    // A narrower range has holes no whole turn can reach: the caller's mistake.
    assert(max - min >= 360.f && "MyUtils::WrapAngle: the range is narrower than 360 degrees");
    if (!std::isfinite(angle)) return angle;
    // Whole turns at once, in double: adding 360 at a time would never end for angles so
    // large that 360 is below their float precision.
    double a = angle;
    if (a < min) a += 360.0 * std::ceil((double(min) - a) / 360.0);
    // Rounding the turns up takes just enough to get back under the bound: for 800 in [-180, 180],
    // 620 / 360 rounds up to 2 turns, giving 80.
    if (a > max) a -= 360.0 * std::ceil((a - double(max)) / 360.0);
    float r = float(a);
    // The float rounding of the result may land just outside a bound.
    for (int guard = 0; guard < 4 && (r < min || r > max); ++guard) r += r < min ? 360.f : -360.f;
    return r;
}

std::string MyUtils::RandomName(Random& random, int minSz, int maxSz) {
    // Range leaves out its upper bound, so the + 1 lets maxSz itself be drawn.
    const int length = random.Range(minSz, maxSz + 1);
    std::string name;
    for (int i = 0; i < length; ++i) {
        if (random.Range(0, 2) == 1)
            name += char('A' + random.Range(0, 26));
        else
            name += char('0' + random.Range(0, 10));
    }
    return name;
}

void MyUtils::QuitGame(Runtime& runtime) {
    runtime.Quit();
}

namespace {

std::string Shortest(float f) {
    char buf[32];
    // The text has no terminating zero, so its end comes from res.ptr. The shortest form of a
    // float fits well within 32 characters.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string MyUtils::Format(Vec2 v, const std::string& prefix) {
    return prefix + ": (" + Shortest(v.x) + "; " + Shortest(v.y) + ")";
}

std::string MyUtils::Format(Vec3 v, const std::string& prefix) {
    return prefix + ": (" + Shortest(v.x) + "; " + Shortest(v.y) + "; " + Shortest(v.z) + ")";
}

void MyUtils::Log(Vec2 v, const std::string& prefix) {
    engine::Log::Info(Format(v, prefix));
}

void MyUtils::Log(Vec3 v, const std::string& prefix) {
    engine::Log::Info(Format(v, prefix));
}

std::vector<Vec3> MyUtils::CircleGizmoPoints(Vec3 center, float radius, int res) {
    std::vector<Vec3> points;
    if (res < 1) return points;
    const double step = 2.0 * std::numbers::pi / double(res);
    for (int i = 0; i <= res; ++i) {
        // Wrapping the index reuses angle 0, so the last point equals the first exactly instead of
        // differing by the rounding of a full turn. With res 4 the indices run 0, 1, 2, 3, 0.
        const double a = step * double(i % res);  // the last corner closes on the first
        points.push_back({center.x + radius * float(std::cos(a)),
                          center.y + radius * float(std::sin(a)), center.z});
    }
    return points;
}

void MyUtils::DrawGizmos_Circle(Runtime& runtime, Vec3 center, float radius, int res, Color color) {
    Renderer* renderer = runtime.FindModule<Renderer>();
    Camera* camera = MainCamera(runtime);
    if (!renderer || !renderer->IsDrawing() || !camera) return;
    std::vector<Vec2> line;
    for (const Vec3& p : CircleGizmoPoints(center, radius, res))
        line.push_back(camera->WorldToScreenPoint(p.XY()));
    renderer->DrawLinesScreen(line, color);
}
