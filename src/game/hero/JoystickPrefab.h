// The on-screen joystick's prefab: the floating joystick widget and the MyJoystick reader on
// the object the HUD shows in joystick mode, from the "joystick" section of the play scene's
// configuration (assets/config/scene_play.json).
//
// Fields of the section: area ([x, y, w, h] where a press summons the joystick, in fractions
// of the window: it follows resizes), radius (how far the knob travels, window points),
// knobDiameter (window points), baseSprite and knobSprite (atlas names), tint ("#RRGGBBAA"),
// drawOrder (among the screen overlays) and followGamepad (a gamepad's left stick deflects
// it). The widget's own dead zone is 0: MyJoystick applies the game's dead zone.
#pragma once

namespace engine {
class GameObject;
class SpriteAtlas;
}  // namespace engine
class ConfigReader;

// Builds the joystick on `root`. Throws ConfigError naming the file and field of a missing or
// bad value.
void BuildJoystick(engine::GameObject& root, const ConfigReader& joystickConfig,
                   const engine::SpriteAtlas& atlas);
