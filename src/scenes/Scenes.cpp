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
        // The menu prepares the run it starts; a play scene opened without it (tools, tests)
        // and without a run to play starts a new Normal run.
        GameController& gc = *GameController::Instance;
        const GameplayStats& stats = gc._GameplayStats();
        if (stats.CompletedLevels() <= 0 && stats.LeftLives() <= 0) gc.ResetStatsData(false);
        BuildPlayScene(r, ctx);
    });
}

int FirstScene() { return SceneIdDefine::LOADING_SCENE_ID; }
