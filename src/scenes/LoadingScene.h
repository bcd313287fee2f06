// The loading scene: the game's title, a spinner and the loading text over the menu's
// backdrop while the player is signed in to the game service, assembled from
// assets/config/scene_loading.json.
#pragma once

#include "engine/core/Math.h"
#include "scenes/SceneContext.h"

namespace engine {
class Renderer;
}

void BuildLoadingScene(engine::Runtime& runtime, const SceneContext& context);
// Before the renderer opens on a target `pixels` large: starts making the scene's largest
// pictures (the background and the title) on worker threads, so that its first frame finds
// them made while the window was opening.
void PrefetchLoadingScene(engine::Renderer& renderer, const SceneContext& context,
                          engine::Int2 pixels);
