#include "engine/core/Runtime.h"
#include "game/state/GameController.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneContext.h"

using namespace engine;

void RegisterScenes(Runtime& rt, const SceneContext& ctx) {
    rt.RegisterScene(SceneIdDefine::PLAY_SCENE_ID, [&ctx](Runtime& r) {
        CreatePersistentObjects(r, ctx);
        // Until the main menu offers the choice, a saved run is resumed and otherwise a new
        // Normal run starts.
        GameController& gc = *GameController::Instance;
        if (gc._GameplayStats().CompletedLevels() <= 0) gc.ResetStatsData(false);
        BuildPlayScene(r, ctx);
    });
}

// The loading scene and the main menu are not there yet: the program opens the play scene.
int FirstScene() { return SceneIdDefine::PLAY_SCENE_ID; }
