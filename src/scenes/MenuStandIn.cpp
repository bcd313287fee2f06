// The main menu's place in the scene list, until the menu itself is built: it goes straight
// on to the play scene, which resumes a saved run or starts a new Normal one.
#include "engine/core/Runtime.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/SceneContext.h"

void BuildMenuScene(engine::Runtime& runtime, const SceneContext&) {
    runtime.LoadScene(SceneIdDefine::PLAY_SCENE_ID);
}
