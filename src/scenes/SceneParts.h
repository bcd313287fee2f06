// Pieces the scene builders share: the camera every scene opens with. (Values of a scene
// file are read with ConfigReader, whose failures name the file and the field.)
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

// "Main Camera" at `center` with `orthographicSize` and `backgroundColor`; the window's
// `clearColor` around it.
engine::Camera& BuildCamera(engine::Runtime& runtime, const ConfigReader& camera);
