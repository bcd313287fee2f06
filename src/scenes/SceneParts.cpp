/*
 * Places a scene's camera from its configuration section and passes the clear colour to the
 * renderer.
 */
#include "scenes/SceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"

using namespace engine;

Camera& BuildCamera(Runtime& rt, const ConfigReader& cfg) {
    GameObject& cam = rt.CreateObject("Main Camera");
    cam.transform.SetPosition(cfg.Pair("center", -config_limits::kMaxWorldUnits, config_limits::kMaxWorldUnits));
    Camera& camera = cam.AddComponent<Camera>([&](Camera& c) {
        c.orthographicSize = cfg.FloatAbove("orthographicSize", 0.f, config_limits::kMaxWorldUnits);
        c.backgroundColor = cfg.Colour("backgroundColor");
    });
    // On a runtime without a Renderer module this is skipped, and clearColor is then not read or
    // checked at all.
    if (Renderer* r = rt.FindModule<Renderer>()) r->SetClearColor(cfg.Colour("clearColor"));
    return camera;
}
