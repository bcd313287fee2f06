// One picture of a tile map: a sprite stretched over its cell, tinted.
#pragma once

#include "engine/render/Sprite.h"

namespace engine {

struct Tile {
    SpritePtr sprite;
    Color color = Color::White();
};

}  // namespace engine
