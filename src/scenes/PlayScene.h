// The play scene: the board with its background, the hero, the enemies, the power-ups, the
// HUD and the dialogs, assembled from assets/config/scene_play.json.
#pragma once

#include "scenes/SceneContext.h"

void BuildPlayScene(engine::Runtime& runtime, const SceneContext& context);
