// The main menu scene.
#pragma once

#include "scenes/SceneContext.h"

void BuildMenuScene(engine::Runtime& runtime, const SceneContext& context);
