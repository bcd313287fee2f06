#include "scenes/SceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"

using namespace engine;

Vec2 ReadVec2(const ConfigReader& c, const std::string& field) {
    const auto& v = c.Raw(field);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        c.Fail(field, "expected [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

Color ReadColor(const ConfigReader& c, const std::string& field) {
    std::string hex = c.String(field);
    if (hex.size() != 7 && hex.size() != 9) c.Fail(field, "expected a colour like \"#RRGGBB\"");
    return Color::FromHex(hex.c_str());
}

SpritePtr ReadSprite(const ConfigReader& c, const std::string& field, const SpriteAtlas& atlas) {
    std::string name = c.String(field);
    if (!atlas.Has(name)) c.Fail(field, "no sprite \"" + name + "\" in the atlas");
    return atlas.Get(name);
}

Camera& BuildCamera(Runtime& rt, const ConfigReader& cfg) {
    GameObject& cam = rt.CreateObject("Main Camera");
    cam.transform.SetPosition(ReadVec2(cfg, "center"));
    Camera& camera = cam.AddComponent<Camera>([&](Camera& c) {
        c.orthographicSize = cfg.FloatAbove("orthographicSize", 0.f);
        c.backgroundColor = ReadColor(cfg, "backgroundColor");
    });
    if (Renderer* r = rt.FindModule<Renderer>()) r->SetClearColor(ReadColor(cfg, "clearColor"));
    return camera;
}
