/*
 * Turns configuration values into placed interface parts, with the interface's bounds applied to
 * what is read. The small readers feed ReadBox, PlaceBy applies its result to a transform, and
 * MakeButton and MakePopup combine these with the widget builders. Values out of bounds are
 * reported through the ConfigReader they came from.
 */
#include "ui/frontend/LayoutConfig.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "game/state/ConfigReader.h"
#include "ui/frontend/WidgetPrefabs.h"

using namespace engine;

namespace layout {

using config_limits::kMaxScreenUnits;

Vec2 Pair(const ConfigReader& c, const std::string& field) {
    return c.Pair(field, -kMaxScreenUnits, kMaxScreenUnits);
}

Vec2 Size(const ConfigReader& c, const std::string& field) {
    return c.Size(field, kMaxScreenUnits);
}

Color Colour(const ConfigReader& c, const std::string& field) { return c.Colour(field); }

SpritePtr Picture(const ConfigReader& c, const std::string& field, const SpriteAtlas& atlas) {
    return c.Sprite(field, atlas);
}

void Box::Apply(RectTransform& rt) const {
    rt.Place(anchor, position, size);
}

Box ReadBox(const ConfigReader& c, Vec2 defaultSize) {
    const Vec2 anchor = c.Pair("anchor", 0.f, 1.f);  // fractions of the parent
    // A default width of 0 or less counts as no default, so "size" is then required. With a
    // default of 200 by 80, a box without "size" gets 200 by 80, while a "size" in the file still
    // wins.
    const bool sized = c.Has("size") || defaultSize.x <= 0.f;
    return {anchor, Pair(c, "position"), sized ? Size(c, "size") : defaultSize};
}

void PlaceBy(RectTransform& rt, const ConfigReader& c, Vec2 defaultSize) {
    ReadBox(c, defaultSize).Apply(rt);
}

UIButton& MakeButton(GameObject& parent, const std::string& name, const ConfigReader& c,
                     const SpriteAtlas& atlas, LocalizationData::TextID caption,
                     std::vector<UIImage*>* images) {
    const std::string colour = c.String("colour");
    // Both the normal and the pressed sprite must exist before the button is built, so a wrong
    // colour is reported as a configuration error on this field.
    if (!atlas.Has("ui_button_" + colour) || !atlas.Has("ui_button_" + colour + "_pressed"))
        c.Fail("colour", "no button skin \"ui_button_" + colour + "\" in the atlas");
    UIButton& button = BuildLocalizedButton(parent, atlas, name, colour, caption);
    PlaceBy(button.rectTransform(), c);
    // The skin is appended before the glyph, and the glyph only when there is one, so a button
    // adds one or two images.
    if (images) images->push_back(button.gameObject().GetComponent<UIImage>());
    if (c.Has("icon")) {
        const float size = c.FloatAbove("iconSize", 0.f, kMaxScreenUnits);
        UIImage& icon = CreateImage(button.gameObject(), "Icon", Picture(c, "icon", atlas));
        icon.preserveAspect = true;
        // The glyph takes no raycasts, so a click on it reaches the button beneath.
        icon.raycastTarget = false;
        // On the face, above its lip, like the caption.
        icon.rectTransform().Place({0.f, 0.5f}, {18.f, -3.f}, {size, size});
        // The caption's left inset clears the glyph: its 18 offset, its size and a gap of 8. A
        // glyph of 40 moves the caption's left edge to 66.
        if (GameObject* label = button.gameObject().FindChild("Label"))
            label->GetComponent<RectTransform>()->Stretch(18.f + size + 8.f, 6.f, 18.f, 12.f);
        if (images) images->push_back(&icon);
    }
    return button;
}

RectTransform& MakePopup(GameObject& canvasRoot, const std::string& name, const ConfigReader& c,
                         const SpriteAtlas& atlas, LocalizationData::TextID title) {
    RectTransform& panel = BuildPopup(canvasRoot, atlas, name, Size(c, "size"), title);
    GameObject& root = *panel.gameObject().Parent();
    // Deactivating the panel's parent closes the popup as a whole.
    root.SetActive(false);
    // A duration of 0 is accepted, but the starting scale must be above 0.
    AddPopIn(root, panel, c.FloatAtLeast("popSeconds", 0.f, config_limits::kMaxSeconds), c.FloatAbove("popFromScale", 0.f, 10.f));
    AddScreenFit(root, panel, c.FloatAtLeast("screenMargin", 0.f, kMaxScreenUnits),
                 c.FloatAbove("maxScreenScale", 0.f, 100.f));
    return panel;
}

}  // namespace layout
