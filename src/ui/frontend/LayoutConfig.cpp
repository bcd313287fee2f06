#include "ui/frontend/LayoutConfig.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "game/state/ConfigReader.h"
#include "ui/frontend/WidgetPrefabs.h"

using namespace engine;

namespace layout {

Vec2 Pair(const ConfigReader& c, const std::string& field) {
    const auto& v = c.Raw(field);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        c.Fail(field, "expected [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

Vec2 Size(const ConfigReader& c, const std::string& field) {
    Vec2 s = Pair(c, field);
    if (s.x <= 0.f || s.y <= 0.f) c.Fail(field, "expected a width and a height above 0");
    return s;
}

Color Colour(const ConfigReader& c, const std::string& field) {
    const std::string hex = c.String(field);
    bool ok = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#';
    for (size_t i = 1; ok && i < hex.size(); ++i) ok = std::isxdigit((unsigned char)hex[i]) != 0;
    if (!ok) c.Fail(field, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    return Color::FromHex(hex.c_str());
}

SpritePtr Picture(const ConfigReader& c, const std::string& field, const SpriteAtlas& atlas) {
    const std::string name = c.String(field);
    if (!atlas.Has(name)) c.Fail(field, "no sprite \"" + name + "\" in the atlas");
    return atlas.Get(name);
}

void Box::Apply(RectTransform& rt) const {
    rt.Place(anchor, position, size);
}

Box ReadBox(const ConfigReader& c, Vec2 defaultSize) {
    const Vec2 anchor = Pair(c, "anchor");
    if (anchor.x < 0.f || anchor.x > 1.f || anchor.y < 0.f || anchor.y > 1.f)
        c.Fail("anchor", "expected fractions of the parent between 0 and 1");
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
    if (!atlas.Has("ui_button_" + colour) || !atlas.Has("ui_button_" + colour + "_pressed"))
        c.Fail("colour", "no button skin \"ui_button_" + colour + "\" in the atlas");
    UIButton& button = BuildLocalizedButton(parent, atlas, name, colour, caption);
    PlaceBy(button.rectTransform(), c);
    if (images) images->push_back(button.gameObject().GetComponent<UIImage>());
    if (c.Has("icon")) {
        const float size = c.FloatAbove("iconSize", 0.f);
        UIImage& icon = CreateImage(button.gameObject(), "Icon", Picture(c, "icon", atlas));
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        // On the face, above its lip, like the caption.
        icon.rectTransform().Place({0.f, 0.5f}, {18.f, -3.f}, {size, size});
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
    root.SetActive(false);
    AddPopIn(root, panel, c.FloatAtLeast("popSeconds", 0.f), c.FloatAbove("popFromScale", 0.f));
    AddScreenFit(root, panel, c.FloatAtLeast("screenMargin", 0.f),
                 c.FloatAbove("maxScreenScale", 0.f));
    return panel;
}

}  // namespace layout
