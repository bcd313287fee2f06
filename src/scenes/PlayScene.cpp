#include "scenes/PlayScene.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

using namespace engine;

void BuildPlayScene(Runtime& rt, const SceneContext& /*ctx*/) {
    GameObject& cam = rt.CreateObject("Main Camera");
    cam.AddComponent<Camera>([](Camera& c) {
        c.orthographicSize = 13.f;
        c.backgroundColor = Color::FromHex("#2A6473");
    });
}
