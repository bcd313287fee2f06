/*
 * Turns configuration sections into finished interface pieces. DialogStyle::Read gathers the
 * shared look once, and the Make functions combine it with a section of their own, whose optional
 * fields override the style. Label underlies the texts of buttons, dialog titles and plain labels,
 * so they shrink to fit in the same way. The functions answer references or pointers to objects
 * created under the given parent, and callers wire up clicks and opening themselves.
 */
#include "ui/frontend/ConfiguredWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweener.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIModalBlocker.h"
#include "engine/ui/UIText.h"
#include "game/state/ConfigReader.h"
#include "localization/LocalizationText.h"
#include "ui/frontend/ClickAudioButton.h"
#include "ui/frontend/WidgetPrefabs.h"

using namespace engine;
using TextID = LocalizationData::TextID;
using namespace config_limits;

namespace uikit {

DialogStyle DialogStyle::Read(const ConfigReader& c, const SpriteAtlas& atlas) {
    DialogStyle s;
    s.dim = c.Colour("dimColor");
    s.titleColor = c.Colour("titleColor");
    s.shadowColor = c.Colour("shadowColor");
    s.textColor = c.Colour("textColor");
    s.popup = c.Sprite("popupSprite", atlas);
    s.panel = c.Sprite("panelSprite", atlas);
    s.bandHeight = c.FloatAbove("titleBandHeight", 0.f, kMaxScreenUnits);
    // The range reaches below zero, so the title band can be shifted either way from the panel's
    // top edge.
    s.titleOffset = c.Float("titleOffset", -kMaxScreenUnits, kMaxScreenUnits);
    s.titleFontSize = c.FloatAbove("titleFontSize", 0.f, kMaxFontSize);
    s.messageFontSize = c.FloatAbove("messageFontSize", 0.f, kMaxFontSize);
    s.popSeconds = c.FloatAtLeast("popSeconds", 0.f, kMaxSeconds);
    s.popFromScale = c.FloatAbove("popFromScale", 0.f, 10.f);
    const ConfigReader button = c.Object("button");
    s.buttonSize = button.Size("size", kMaxScreenUnits);
    s.buttonFontSize = button.FloatAbove("fontSize", 0.f, kMaxFontSize);
    s.buttonIconSize = button.FloatAbove("iconSize", 0.f, kMaxScreenUnits);
    s.pressedOffset = button.FloatAtLeast("pressedOffset", 0.f, kMaxScreenUnits);
    s.buttonPadding = button.FloatAtLeast("padding", 0.f, kMaxScreenUnits);
    s.titleInset = c.FloatAtLeast("titleInset", 0.f, kMaxScreenUnits);
    return s;
}

// --- Widgets ------------------------------------------------------------------------------

UIText& Label(GameObject& parent, const std::string& name, float size, Color color, bool bold,
              TextAnchor alignment) {
    UIText& t = CreateText(parent, name, "", size);
    t.color = color;
    t.bold = bold;
    t.alignment = alignment;
    t.bestFit = true;
    // The lower bound of the fitting: a size of 40 may shrink to 24.
    t.minSize = size * 0.6f;
    return t;
}

Button MakeButton(GameObject& parent, const std::string& name, const ConfigReader& c,
                  const DialogStyle& style, const SpriteAtlas& atlas, TextID caption) {
    const std::string skin = c.String("skin");
    // Both sprites are checked before the object is created, so a bad skin leaves no half-made
    // button behind, and the error names the field.
    if (!atlas.Has(skin)) c.Fail("skin", "no sprite \"" + skin + "\" in the atlas");
    if (!atlas.Has(skin + "_pressed"))
        c.Fail("skin", "no pressed twin \"" + skin + "_pressed\" in the atlas");
    Button b;
    b.button = &CreateButton(parent, name, atlas.Get(skin), atlas.Get(skin + "_pressed"), "");
    // The face drops by this much when pressed, so the glyph and label move with it.
    b.button->pressedContentOffset = {0.f, style.pressedOffset};
    GameObject& o = b.button->gameObject();
    // Must sit on the button's own object, since it looks for the UIButton there.
    o.AddComponent<ClickAudioButton>();
    RectTransform& rt = *o.GetComponent<RectTransform>();
    PlaceBy(rt, c, style.buttonSize);
    b.images.push_back(o.GetComponent<UIImage>());
    // The skins' lip takes the bottom of the face: content is centred on the face above it.
    const float lip = style.pressedOffset;
    // Read even when there is no icon, so a bad iconSize is still reported.
    const float iconSize =
        c.Has("iconSize") ? c.FloatAbove("iconSize", 0.f, kMaxScreenUnits) : style.buttonIconSize;
    if (c.Has("icon")) {
        b.icon = &CreateImage(o, "Icon", c.Sprite("icon", atlas));
        b.icon->preserveAspect = true;
        // The glyph takes no pointer hits of its own, leaving them to the button beneath it.
        b.icon->raycastTarget = false;
        // A negative caption id means no text. The glyph then takes the middle, raised by half the
        // lip: with a lip of 8 it sits 4 units above the button's centre.
        if (int(caption) < 0)
            b.icon->rectTransform().Place({0.5f, 0.5f}, {0.f, -lip * 0.5f}, {iconSize, iconSize});
        else
            b.icon->rectTransform().Place({0.f, 0.5f}, {style.buttonPadding, -lip * 0.5f},
                                          {iconSize, iconSize});
        b.images.push_back(b.icon);
    }
    if (int(caption) >= 0) {
        b.label = &Label(o, "Label", style.buttonFontSize, Color::White(), true);
        b.label->shadowColor = style.shadowColor;
        // Kept on one line, so a long translation shrinks rather than breaking.
        b.label->wrap = false;
        const float pad = style.buttonPadding;
        // Leaves room for the glyph and a quarter of the padding as a gap: padding 20 and an icon
        // of 40 start the label at 65, while without an icon it starts at 20.
        const float left = b.icon ? pad + iconSize + pad * 0.25f : pad;
        // The bottom margin is the lip, which centres the text on the face alone.
        b.label->rectTransform().Stretch(left, 0.f, pad, lip);
        b.caption = &AddLocalizationText(*b.label, caption);
    }
    return b;
}

Dialog MakeDialog(GameObject& parent, const std::string& name, const ConfigReader& c,
                  const DialogStyle& style, bool popup, TextID title) {
    RectTransform& rootRect = CreateUIObject(parent, name);
    rootRect.Stretch();
    Dialog d;
    d.root = &rootRect.gameObject();
    // Switched off before the dimmer, panel and pop-in are added, so that building the dialog
    // neither shows it nor plays its opening.
    d.root->SetActive(false);
    AddModalBlocker(*d.root).color = c.Has("dimColor") ? c.Colour("dimColor") : style.dim;
    UIImage& panel = CreateImage(*d.root, "Panel", popup ? style.popup : style.panel, true);
    panel.rectTransform().Place({0.5f, 0.5f}, {}, c.Size("size", kMaxScreenUnits));
    d.panel = &panel.gameObject();
    // The pop-in lives on the root, the object that opening switches on, but is given the panel's
    // rectangle, so the full-screen dimmer is not what it scales.
    AddPopIn(*d.root, panel.rectTransform(), style.popSeconds, style.popFromScale);
    // A plain panel gets no title object, and `title` is ignored.
    if (popup) {
        UIText& t = Label(*d.panel, "Title", style.titleFontSize, style.titleColor, true);
        t.shadowColor = style.shadowColor;
        t.wrap = false;
        // Hung from the middle of the panel's top edge. The inset is taken off both sides: a panel
        // 600 wide with an inset of 50 leaves 500 for the title.
        t.rectTransform().Place(
            {0.5f, 0.f}, {0.f, style.titleOffset},
            {panel.rectTransform().sizeDelta.x - 2.f * style.titleInset, style.bandHeight});
        AddLocalizationText(t, title);
    }
    return d;
}

UIImage& MakePicture(GameObject& parent, const std::string& name, const ConfigReader& c,
                     const SpriteAtlas& atlas) {
    UIImage& image = CreateImage(parent, name, c.Sprite("sprite", atlas));
    image.preserveAspect = true;
    // A picture is decoration: pointer hits pass to whatever lies behind it.
    image.raycastTarget = false;
    PlaceBy(image.rectTransform(), c);
    return image;
}

// A label of the table placed by `c` ("fontSize" and "bold" optional).
LocalizationText& MakeText(GameObject& parent, const std::string& name, const ConfigReader& c,
                           const DialogStyle& style, TextID id, TextAnchor alignment) {
    const float size =
        c.Has("fontSize") ? c.FloatAbove("fontSize", 0.f, kMaxFontSize) : style.messageFontSize;
    // The Has test comes first, so a section without "bold" gives regular text and the missing
    // field is not read.
    UIText& t =
        Label(parent, name, size, style.textColor, c.Has("bold") && c.Bool("bold"), alignment);
    PlaceBy(t.rectTransform(), c);
    // The label was created empty; its wording comes from the text table through this component.
    return AddLocalizationText(t, id);
}

}  // namespace uikit
