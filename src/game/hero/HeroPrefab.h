// The hero's prefab: builds the mouse on an object from the "hero" section of the play
// scene's configuration (assets/config/scene_play.json).
//
// The object gets the tag "Player", the hero's collision layer (kLayerHero), a dynamic body
// placed by code (no gravity, fixed rotation, never asleep), a trigger box collider, the
// animation controller, the Nomper component and a child "Body" that draws the sprite: run
// cycles facing the direction of movement, the standing pose of that direction, the dizzy
// death and the revive halo, all from the atlas animations the section names.
//
// Fields of the section: moveSpeed (cells per second), moveSoundRate and dieAnimTime
// (seconds), spriteSize (drawn width in cells), colliderSize ([w, h] in cells), sortingOrder,
// dizzyWobble ({degrees, hz}: the sway of the dizzy death) and animations
// ({idle, moveLeft, moveRight, moveUp, moveDown, die, revive}: atlas animation names).
// Auto-run starts from the stored setting.
#pragma once

namespace engine {
class GameObject;
class SpriteAtlas;
}  // namespace engine
class ConfigReader;

// Builds the hero on `root`. Throws ConfigError naming the file and field of a missing or bad
// value (an unknown animation included). The atlas's sprites are shared, not copied; the
// atlas itself need not outlive the call.
void BuildHero(engine::GameObject& root, const ConfigReader& heroConfig,
               const engine::SpriteAtlas& atlas);
