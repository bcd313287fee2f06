#include "engine/core/Runtime.h"
#include "game/state/GameController.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/LoadingScene.h"
#include "scenes/MenuScene.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneContext.h"

using namespace engine;

void RegisterScenes(Runtime& rt, const SceneContext& ctx) {
    rt.RegisterScene(SceneIdDefine::LOADING_SCENE_ID, [&ctx](Runtime& r) {
        CreatePersistentObjects(r, ctx);
        BuildLoadingScene(r, ctx);
    });
    rt.RegisterScene(SceneIdDefine::MAIN_MENU_SCENE_ID, [&ctx](Runtime& r) {
        CreatePersistentObjects(r, ctx);
        BuildMenuScene(r, ctx);
    });
    rt.RegisterScene(SceneIdDefine::PLAY_SCENE_ID, [&ctx](Runtime& r) {
        CreatePersistentObjects(r, ctx);
        // Until the main menu offers the choice, a saved run is resumed and otherwise a new
        // Normal run starts.
        GameController& gc = *GameController::Instance;
        if (gc._GameplayStats().CompletedLevels() <= 0) gc.ResetStatsData(false);
        BuildPlayScene(r, ctx);
    });
}

int FirstScene() { return SceneIdDefine::LOADING_SCENE_ID; }
