// The loading scene: the game's title, a spinner and the loading text over the menu's
// backdrop while the player is signed in to the game service, assembled from
// assets/config/scene_loading.json.
#pragma once

#include "scenes/SceneContext.h"

void BuildLoadingScene(engine::Runtime& runtime, const SceneContext& context);
