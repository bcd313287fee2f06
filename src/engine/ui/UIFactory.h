// Shortcuts that build common interface objects with their components, for scene code and
// tests. Each creates a live child of `parent` with a RectTransform (100 x 100 units at the
// parent's centre unless said otherwise) and answers its main component.
#pragma once

#include <string>

#include "engine/render/Sprite.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;
class Runtime;
class UIButton;
class UIImage;
class UIInputField;
class UIModalBlocker;
class UIText;
class UIToggle;

// A root object with a Canvas (and its RectTransform).
Canvas& CreateCanvas(Runtime& runtime, const std::string& name = "Canvas");
// An empty interface object.
RectTransform& CreateUIObject(GameObject& parent, const std::string& name);
// An image; `sliced` draws the sprite as a nine-slice panel.
UIImage& CreateImage(GameObject& parent, const std::string& name, SpritePtr sprite,
                     bool sliced = false);
// A text filling a new object.
UIText& CreateText(GameObject& parent, const std::string& name, const std::string& text,
                   float fontSize = 28.f);
// A button on a sliced skin (`pressedSkin`, if any, shows while pressed), with a label child
// named "Label" filling it when `label` is not empty.
UIButton& CreateButton(GameObject& parent, const std::string& name, SpritePtr skin,
                       SpritePtr pressedSkin, const std::string& label, float fontSize = 30.f);
// A switch that swaps its image between `onSkin` and `offSkin`.
UIToggle& CreateToggle(GameObject& parent, const std::string& name, SpritePtr onSkin,
                       SpritePtr offSkin, bool isOn = false);
// A one-line input field on a sliced background, with its "Text" and "Placeholder" children
// inset `padding` units.
UIInputField& CreateInputField(GameObject& parent, const std::string& name, SpritePtr background,
                               const std::string& placeholder = "", float fontSize = 28.f,
                               float padding = 16.f);
// A full-screen blocker as the first child of `dialog` (drawn before the dialog's content).
UIModalBlocker& AddModalBlocker(GameObject& dialog);

}  // namespace engine
