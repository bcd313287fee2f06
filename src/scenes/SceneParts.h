// Pieces the scene builders share: reading values of a scene file (each failure names the
// file and the field) and the camera every scene opens with.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/state/ConfigReader.h"

namespace engine {
class Camera;
class Runtime;
class SpriteAtlas;
}  // namespace engine

engine::Vec2 ReadVec2(const ConfigReader& c, const std::string& field);
engine::Color ReadColor(const ConfigReader& c, const std::string& field);
engine::SpritePtr ReadSprite(const ConfigReader& c, const std::string& field,
                             const engine::SpriteAtlas& atlas);
// "Main Camera" at `center` with `orthographicSize` and `backgroundColor`; the window's
// `clearColor` around it.
engine::Camera& BuildCamera(engine::Runtime& runtime, const ConfigReader& camera);
