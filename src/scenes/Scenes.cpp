#include "engine/core/Runtime.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneContext.h"

using namespace engine;

void RegisterScenes(Runtime& rt, const SceneContext& ctx) {
    rt.RegisterScene(SceneIdDefine::PLAY_SCENE_ID, [&ctx](Runtime& r) {
        CreatePersistentObjects(r, ctx);
        BuildPlayScene(r, ctx);
    });
}

// The loading scene and the main menu are not there yet: the program opens the play scene.
int FirstScene() { return SceneIdDefine::PLAY_SCENE_ID; }
