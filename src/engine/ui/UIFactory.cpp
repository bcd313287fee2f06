/*
 * Builds ready-made interface objects in code, each a new child object with a RectTransform and
 * its components. The larger widgets are stacked from the smaller: buttons, toggles and input
 * fields start from CreateImage and put their own component on that same object, with texts as
 * children. The references returned are to components living on the new objects, so the caller can
 * go on adjusting them.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIModalBlocker.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIToggle.h"

namespace engine {

Canvas& CreateCanvas(Runtime& runtime, const std::string& name) {
    GameObject& o = runtime.CreateObject(name);
    o.AddComponent<RectTransform>();
    return o.AddComponent<Canvas>();
}

RectTransform& CreateUIObject(GameObject& parent, const std::string& name) {
    GameObject& o = parent.GetRuntime().CreateObject(name, &parent);
    return o.AddComponent<RectTransform>();
}

UIImage& CreateImage(GameObject& parent, const std::string& name, SpritePtr sprite, bool sliced) {
    GameObject& o = CreateUIObject(parent, name).gameObject();
    return o.AddComponent<UIImage>([&](UIImage& i) {
        i.sprite = std::move(sprite);
        i.type = sliced ? UIImage::Type::Sliced : UIImage::Type::Simple;
    });
}

UIText& CreateText(GameObject& parent, const std::string& name, const std::string& text,
                   float fontSize) {
    RectTransform& rt = CreateUIObject(parent, name);
    // Fills the parent by default; callers that need margins call Stretch again with their own.
    rt.Stretch();
    return rt.gameObject().AddComponent<UIText>([&](UIText& t) {
        t.text = text;
        t.fontSize = fontSize;
    });
}

UIButton& CreateButton(GameObject& parent, const std::string& name, SpritePtr skin,
                       SpritePtr pressedSkin, const std::string& label, float fontSize) {
    UIImage& image = CreateImage(parent, name, std::move(skin), true);
    GameObject& o = image.gameObject();
    UIButton& button =
        o.AddComponent<UIButton>([&](UIButton& b) { b.sprites.pressed = std::move(pressedSkin); });
    // An empty label makes no text child at all, so a button that shows only its skin carries no
    // "Label" object.
    if (!label.empty()) {
        UIText& t = CreateText(o, "Label", label, fontSize);
        t.bold = true;
        t.wrap = false;
        t.bestFit = true;
        t.rectTransform().Stretch(16.f, 6.f, 16.f, 10.f);
    }
    return button;
}

UIToggle& CreateToggle(GameObject& parent, const std::string& name, SpritePtr onSkin,
                       SpritePtr offSkin, bool isOn) {
    // The starting sprite is copied from the matching skin here, before the lambda below moves
    // both skins into the toggle; the other order would leave the image with an emptied pointer.
    UIImage& image = CreateImage(parent, name, isOn ? onSkin : offSkin);
    image.preserveAspect = true;
    UIToggle& toggle = image.gameObject().AddComponent<UIToggle>([&](UIToggle& t) {
        t.onSprite = std::move(onSkin);
        t.offSprite = std::move(offSkin);
    });
    toggle.SetIsOnWithoutNotify(isOn);
    return toggle;
}

UIInputField& CreateInputField(GameObject& parent, const std::string& name, SpritePtr background,
                               const std::string& placeholder, float fontSize, float padding) {
    UIImage& image = CreateImage(parent, name, std::move(background), true);
    GameObject& o = image.gameObject();
    // The text and the hint are made before the field, which needs the addresses of both. They
    // share the same margins, alignment and colour, the hint at 0.45 alpha, so typed text takes
    // the place where the hint stood.
    UIText& text = CreateText(o, "Text", "", fontSize);
    text.rectTransform().Stretch(padding, 4.f, padding, 4.f);
    text.alignment = TextAnchor::MiddleLeft;
    text.wrap = false;
    text.color = {0.17f, 0.11f, 0.18f, 1.f};
    UIText& hint = CreateText(o, "Placeholder", placeholder, fontSize);
    hint.rectTransform().Stretch(padding, 4.f, padding, 4.f);
    hint.alignment = TextAnchor::MiddleLeft;
    hint.wrap = false;
    hint.color = {0.17f, 0.11f, 0.18f, 0.45f};
    return o.AddComponent<UIInputField>([&](UIInputField& f) {
        f.textComponent = &text;
        f.placeholder = &hint;
    });
}

UIModalBlocker& AddModalBlocker(GameObject& dialog) {
    RectTransform& rt = CreateUIObject(dialog, "Blocker");
    rt.Stretch();
    // A dialog usually has its content by now, so the blocker is moved ahead of those children in
    // sibling order instead of staying behind them as the newest.
    rt.SetAsFirstSibling();
    return rt.gameObject().AddComponent<UIModalBlocker>();
}

}  // namespace engine
