// Interface pieces built from a scene's configuration in the game's look: the shared dialog
// style, buttons with a glyph and a caption, dialogs with a dimmer, a panel and a title on its
// band, pictures and labels of the text table. The play scene's interface and the main menu
// are assembled from these, so both read the same way. Boxes are placed as LayoutConfig reads
// them; a bad value throws ConfigError naming the file and the field.
//
// Sections: reading a section · the dialog style · widgets.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "localization/LocalizationData.h"
#include "ui/frontend/LayoutConfig.h"
#include "ui/frontend/WidgetPrefabs.h"

namespace engine {
class GameObject;
class RectTransform;
class SpriteAtlas;
class UIImage;
}  // namespace engine
class ConfigReader;
class LocalizationText;

namespace uikit {

// --- Reading a section ----------------------------------------------------------------------
using layout::Colour;
using layout::Pair;
using layout::Picture;
using layout::PlaceBy;
using layout::Size;

// --- The dialog style -----------------------------------------------------------------------
// The look dialogs share: dimColor, popupSprite, panelSprite, titleBandHeight, titleOffset,
// titleInset, titleFontSize, titleColor, shadowColor, textColor, messageFontSize, popSeconds,
// popFromScale, and "button": size, fontSize, iconSize, pressedOffset, padding.
struct DialogStyle {
    engine::Color dim, titleColor, shadowColor, textColor;
    engine::SpritePtr popup, panel;
    float bandHeight = 0.f, titleOffset = 0.f, titleFontSize = 0.f, messageFontSize = 0.f;
    float popSeconds = 0.f, popFromScale = 1.f;
    engine::Vec2 buttonSize;
    float buttonFontSize = 0.f, buttonIconSize = 0.f, pressedOffset = 0.f, buttonPadding = 0.f;
    float titleInset = 0.f;

    static DialogStyle Read(const ConfigReader& c, const engine::SpriteAtlas& atlas);
};

// --- Widgets --------------------------------------------------------------------------------
// A bold-able text that shrinks to fit (down to 60 % of `size`).
engine::UIText& Label(engine::GameObject& parent, const std::string& name, float size,
                      engine::Color color, bool bold,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

using ::AddPopIn;

// A button of the game: a skin with its "_pressed" twin, an optional glyph and an optional
// label ("skin", "icon", "iconSize" in `c`; placed by PlaceBy, sized by the style's button
// when `c` has no size). The glyph sits at the left of a label, or in the middle without one
// (`caption` kNoText). Its images are answered in `images` (for greying).
struct Button {
    engine::UIButton* button = nullptr;
    engine::UIImage* icon = nullptr;
    engine::UIText* label = nullptr;
    LocalizationText* caption = nullptr;
    std::vector<engine::UIImage*> images;
};
Button MakeButton(engine::GameObject& parent, const std::string& name, const ConfigReader& c,
                  const DialogStyle& style, const engine::SpriteAtlas& atlas,
                  LocalizationData::TextID caption);

using layout::OnClick;

// A dialog: a full-screen object (inactive until opened) with its dimmer ("dimColor" of `c`
// or the style's) and a panel of "size" in the middle; a popup carries `title` on its band.
struct Dialog {
    engine::GameObject* root = nullptr;
    engine::GameObject* panel = nullptr;
};
Dialog MakeDialog(engine::GameObject& parent, const std::string& name, const ConfigReader& c,
                  const DialogStyle& style, bool popup, LocalizationData::TextID title);

// A picture ("sprite", kept in proportion) placed by `c`.
engine::UIImage& MakePicture(engine::GameObject& parent, const std::string& name,
                             const ConfigReader& c, const engine::SpriteAtlas& atlas);

// A label of the table placed by `c` ("fontSize" and "bold" optional), in the style's ink.
LocalizationText& MakeText(engine::GameObject& parent, const std::string& name,
                           const ConfigReader& c, const DialogStyle& style,
                           LocalizationData::TextID id,
                           engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

}  // namespace uikit
