// The play scene: the board with its background, the hero, the enemies, the power-ups, the
// HUD and the dialogs, assembled from assets/config/scene_play.json.
#pragma once

#include "engine/core/Math.h"
#include "scenes/SceneContext.h"

void BuildPlayScene(engine::Runtime& runtime, const SceneContext& context);

// Pieces of the play scene that the guide's clips reuse. The background picture, centred on
// `viewCentre`; the board (tile map, collider carriers, MyGrid) from the file's "board" section.
void BuildBackground(engine::Runtime& runtime, const ConfigReader& board,
                     const ConfigReader& layout, const engine::SpriteAtlas& atlas,
                     engine::Vec2 viewCentre);
void BuildBoard(engine::Runtime& runtime, const ConfigReader& board, const ConfigReader& layout,
                const engine::SpriteAtlas& atlas);
