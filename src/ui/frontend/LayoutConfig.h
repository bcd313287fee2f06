// Reading the interface's layout from configuration: pairs, sizes, colours, sprites and
// placed boxes, each failing with a ConfigError that names the file and the field.
//
// A placed box is {"anchor": [x, y] (also its pivot, fractions of the parent), "position":
// [x, y], "size": [w, h]}: canvas units (y down) from the anchor point, as RectTransform::Place
// takes them.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class RectTransform;
class SpriteAtlas;
}  // namespace engine
class ConfigReader;

namespace layout {

// [x, y].
engine::Vec2 Pair(const ConfigReader& c, const std::string& field);
// [w, h], both above 0.
engine::Vec2 Size(const ConfigReader& c, const std::string& field);
// "#RRGGBB" or "#RRGGBBAA".
engine::Color Colour(const ConfigReader& c, const std::string& field);
// The name of a sprite of `atlas`.
engine::SpritePtr Picture(const ConfigReader& c, const std::string& field,
                          const engine::SpriteAtlas& atlas);
// Places `rt` as the box `c` describes; its "size" may be left out when `defaultSize` is given.
void PlaceBy(engine::RectTransform& rt, const ConfigReader& c, engine::Vec2 defaultSize = {});

}  // namespace layout
