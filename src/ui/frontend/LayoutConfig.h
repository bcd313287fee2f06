// Reading a placed box of the interface from configuration (its values with ConfigReader's
// readers, so a failure names the file and the field).
//
// A placed box is {"anchor": [x, y] (also its pivot, fractions of the parent), "position":
// [x, y], "size": [w, h]}: canvas units (y down) from the anchor point, as RectTransform::Place
// takes them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIButton.h"
#include "localization/LocalizationData.h"

namespace engine {
class GameObject;
class RectTransform;
class SpriteAtlas;
class UIImage;
}  // namespace engine
class ConfigReader;

namespace layout {

// Interface forms of ConfigReader's readers, with the interface's bounds.
// [x, y], each within kMaxScreenUnits.
engine::Vec2 Pair(const ConfigReader& c, const std::string& field);
// [w, h], both above 0, up to kMaxScreenUnits.
engine::Vec2 Size(const ConfigReader& c, const std::string& field);
// "#RRGGBB" or "#RRGGBBAA".
engine::Color Colour(const ConfigReader& c, const std::string& field);
// The name of a sprite of `atlas`.
engine::SpritePtr Picture(const ConfigReader& c, const std::string& field,
                          const engine::SpriteAtlas& atlas);
// A placed box read ahead, for prefabs that place their parts each time they are cloned.
struct Box {
    engine::Vec2 anchor, position, size;
    void Apply(engine::RectTransform& rt) const;
};
// The box `c` describes; its "size" may be left out when `defaultSize` is given.
Box ReadBox(const ConfigReader& c, engine::Vec2 defaultSize = {});
// Places `rt` as the box `c` describes (ReadBox).
void PlaceBy(engine::RectTransform& rt, const ConfigReader& c, engine::Vec2 defaultSize = {});

// A localized button (BuildLocalizedButton) placed by `c`, on the skin of its "colour", with
// an optional glyph "icon" of "iconSize" left of the caption. Its images (skin, glyph) are
// appended to `images` when given, for greying.
engine::UIButton& MakeButton(engine::GameObject& parent, const std::string& name,
                             const ConfigReader& c, const engine::SpriteAtlas& atlas,
                             LocalizationData::TextID caption,
                             std::vector<engine::UIImage*>* images = nullptr);

// A closed popup (BuildPopup) under `canvasRoot` of the "size" in `c`, titled `title`, that
// pops in ("popSeconds", "popFromScale") and grows on a roomy screen ("screenMargin",
// "maxScreenScale"; AddScreenFit). Answers the panel; the popup's object is its parent.
engine::RectTransform& MakePopup(engine::GameObject& canvasRoot, const std::string& name,
                                 const ConfigReader& c, const engine::SpriteAtlas& atlas,
                                 LocalizationData::TextID title);

// Calls `handler` of `target` at each click of `button`, while `target` lives.
template <typename T>
void OnClick(engine::UIButton& button, T& target, void (T::*handler)()) {
    engine::Ref<T> ref = &target;
    button.onClick.Add([ref, handler] {
        if (T* t = ref.Get()) (t->*handler)();
    });
}

}  // namespace layout
