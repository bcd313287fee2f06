/*
 * Assembles the guide popup under the canvas and connects its buttons to a GuideDialog. The parts
 * are built first: tab row, clip view, description and image buttons. The dialog is then added
 * with references to them, and the click handlers come last because they need the dialog. Tab
 * positions, the dialog's image list and the click ids all use the same index, the tab's order in
 * the content.
 */
#include "ui/frontend/GuidePrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIWorldView.h"
#include "game/state/ConfigReader.h"
#include "localization/LocalizationText.h"
#include "ui/frontend/ClickAudioButton.h"
#include "ui/frontend/ClipPlayer.h"
#include "ui/frontend/GuideConfig.h"
#include "ui/frontend/GuideDialog.h"
#include "ui/frontend/LayoutConfig.h"
#include "ui/frontend/WidgetPrefabs.h"

using namespace engine;
using TextID = LocalizationData::TextID;

namespace {

// A picture that is a button, placed by `c` ("sprite").
UIButton& MakeImageButton(GameObject& parent, const std::string& name, const ConfigReader& c,
                          const SpriteAtlas& atlas) {
    // The image comes first because the button needs it as its target graphic and sits on the same
    // object.
    UIImage& image = CreateImage(parent, name, layout::Picture(c, "sprite", atlas));
    image.preserveAspect = true;
    layout::PlaceBy(image.rectTransform(), c);
    UIButton& button =
        image.gameObject().AddComponent<UIButton>([&](UIButton& b) { b.targetGraphic = &image; });
    image.gameObject().AddComponent<ClickAudioButton>();
    return button;
}

}  // namespace

GuideDialog& BuildGuideDialog(
    GameObject& canvasRoot, const ConfigReader& file, const SpriteAtlas& atlas,
    std::shared_ptr<const GuideConfig> content,
    std::function<void(Runtime& world, const ReplayFile& clip)> buildClipScene) {
    RectTransform& panel = layout::MakePopup(canvasRoot, "GuideDialog", file, atlas, TextID::TEXT_GUIDE);
    // The popup's object is the panel's parent. The dialog goes on it, so that ClosePopup, which
    // deactivates its own object, hides the whole popup and not just a part of the panel.
    GameObject& root = *panel.gameObject().Parent();
    GameObject& p = panel.gameObject();

    // The tab buttons, one per configured tab, centred in their row.
    const ConfigReader tabsCfg = file.Object("tabs");
    RectTransform& row = CreateUIObject(p, "Tabs");
    // The row must be placed before the code below reads its sizeDelta, which gives the width
    // limit and the height of the tabs.
    layout::PlaceBy(row, tabsCfg);
    const SpritePtr normal = layout::Picture(tabsCfg, "normalSprite", atlas);
    const SpritePtr selecting = layout::Picture(tabsCfg, "selectingSprite", atlas);
    const float width = tabsCfg.FloatAbove("width", 0.f);
    const float spacing = tabsCfg.FloatAtLeast("spacing", 0.f);
    const float fontSize = tabsCfg.FloatAbove("fontSize", 0.f);
    const int tabs = int(content->listGuides.size());
    // There is one gap fewer than there are tabs: 3 tabs of width 200 with spacing 10 take 3 * 200
    // + 2 * 10 = 620 units.
    const float rowWidth = float(tabs) * width + float(tabs - 1) * spacing;
    // The half unit of slack lets a row that fits exactly pass in spite of float rounding.
    if (rowWidth > row.sizeDelta.x + 0.5f)
        tabsCfg.Fail("width", std::to_string(tabs) + " tabs of this width do not fit the row");
    std::vector<Ref<UIImage>> tabImages;
    std::vector<UIButton*> tabButtons;
    for (int i = 0; i < tabs; ++i) {
        UIImage& image = CreateImage(row.gameObject(), "Tab" + std::to_string(i), normal, true);
        RectTransform& rt = image.rectTransform();
        rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
        rt.pivot = {0.5f, 0.5f};
        rt.sizeDelta = {width, row.sizeDelta.y};
        // Centres are measured from the middle of the row. In the example of 620 units the first
        // is at -310 + 100 = -210, and the next two follow at steps of 210, at 0 and 210.
        rt.anchoredPosition = {-rowWidth / 2.f + width / 2.f + float(i) * (width + spacing), 0.f};
        UIButton& button =
            image.gameObject().AddComponent<UIButton>([&](UIButton& b) { b.targetGraphic = &image; });
        image.gameObject().AddComponent<ClickAudioButton>();
        LocalizationText& caption = BuildLocalizedText(image.gameObject(), "Caption",
                                                       content->listGuides[size_t(i)].caption, fontSize);
        caption.m_text->color = Color::White();
        tabImages.emplace_back(&image);
        tabButtons.push_back(&button);
    }

    // The clip, drawn by a world of its own in its rectangle.
    RectTransform& video = CreateUIObject(p, "Video");
    layout::PlaceBy(video, file.Object("video"));
    auto& view = video.gameObject().AddComponent<UIWorldView>();
    // The player draws through the view added just before it. The scene builder is moved into the
    // player, so it must not be used after this point.
    auto& player = video.gameObject().AddComponent<ClipPlayer>([&](ClipPlayer& c) {
        c.m_view = &view;
        c.m_buildScene = std::move(buildClipScene);
    });

    const ConfigReader descCfg = file.Object("desc");
    // Starts without a text, since the description depends on the clip; MoveVideoIdx sets its id
    // whenever a clip is chosen.
    LocalizationText& desc =
        BuildLocalizedText(p, "Description", LocalizationData::kNoText, descCfg.FloatAbove("fontSize", 0.f));
    desc.m_text->bestFit = true;
    // Long descriptions may shrink to 60 percent of the configured size, for example from 30 to
    // 18.
    desc.m_text->minSize = descCfg.FloatAbove("fontSize", 0.f) * 0.6f;
    layout::PlaceBy(desc.m_text->rectTransform(), descCfg);

    UIButton& left = MakeImageButton(p, "LeftButton", file.Object("leftButton"), atlas);
    UIButton& right = MakeImageButton(p, "RightButton", file.Object("rightButton"), atlas);
    UIButton& close = MakeImageButton(p, "CloseButton", file.Object("closeButton"), atlas);

    GuideDialog& dialog = root.AddComponent<GuideDialog>([&](GuideDialog& d) {
        d.guideConfig = content;
        d.normalSprite = normal;
        d.selectingSprite = selecting;
        // Kept in tab order, because SetBtnActive compares a position in this list with the id
        // that a tab's click passes.
        d.listButtons = tabImages;
        d.videoPlayer = &player;
        d.btnLeft = &left;
        d.btnRight = &right;
        d.txtDesc = &desc;
    });
    // The handlers hold a Ref and not a plain reference, so a click after the dialog is gone does
    // nothing.
    Ref<GuideDialog> ref = &dialog;
    for (int i = 0; i < tabs; ++i)
        tabButtons[size_t(i)]->onClick.Add([ref, i] {
            if (GuideDialog* d = ref.Get()) d->OnBtnClicked_Guide(i);
        });
    left.onClick.Add([ref] {
        if (GuideDialog* d = ref.Get()) d->OnBtnClicked_Move(-1);
    });
    right.onClick.Add([ref] {
        if (GuideDialog* d = ref.Get()) d->OnBtnClicked_Move(1);
    });
    layout::OnClick(close, dialog, &GuideDialog::OnBtnClicked_Close);
    return dialog;
}
