// Sections: reading the section · widgets · the HUD · the dialogs · the whole interface.
#include "ui/ingame/InGameMenuPrefab.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweener.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIModalBlocker.h"
#include "engine/ui/UIText.h"
#include "game/state/ConfigReader.h"
#include "localization/LocalizationData.h"
#include "localization/LocalizationText.h"
#include "ui/frontend/ClickAudioButton.h"
#include "ui/frontend/ImageGreyEffect.h"
#include "ui/frontend/LayoutConfig.h"
#include "ui/frontend/MusicButton.h"
#include "ui/frontend/SoundButton.h"
#include "ui/frontend/ToggleAutoRunButton.h"
#include "ui/frontend/WidgetPrefabs.h"
#include "ui/ingame/CompleteLevelDialog.h"
#include "ui/ingame/ConfirmDialog.h"
#include "ui/ingame/FailDialog.h"
#include "ui/ingame/InGameMenu.h"
#include "ui/ingame/PauseDialog.h"
#include "ui/ingame/StartLevelDialog.h"
#include "ui/ingame/VictoryDialog.h"

using namespace engine;
using TextID = LocalizationData::TextID;
using DialogID = InGameMenu::DialogID;
using namespace config_limits;

namespace {

// --- Reading the section --------------------------------------------------------------------

using layout::PlaceBy;

// The look the dialogs share ("dialogs" section).
struct DialogStyle {
    Color dim, titleColor, shadowColor, textColor;
    SpritePtr popup, panel;
    float bandHeight = 0.f, titleOffset = 0.f, titleFontSize = 0.f, messageFontSize = 0.f;
    float popSeconds = 0.f, popFromScale = 1.f;
    Vec2 buttonSize;
    float buttonFontSize = 0.f, buttonIconSize = 0.f, pressedOffset = 0.f, buttonPadding = 0.f;
    float titleInset = 0.f;

    static DialogStyle Read(const ConfigReader& c, const SpriteAtlas& atlas) {
        DialogStyle s;
        s.dim = c.Colour("dimColor");
        s.titleColor = c.Colour("titleColor");
        s.shadowColor = c.Colour("shadowColor");
        s.textColor = c.Colour("textColor");
        s.popup = c.Sprite("popupSprite", atlas);
        s.panel = c.Sprite("panelSprite", atlas);
        s.bandHeight = c.FloatAbove("titleBandHeight", 0.f, kMaxScreenUnits);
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
};

// --- Widgets --------------------------------------------------------------------------------

UIText& Label(GameObject& parent, const std::string& name, float size, Color color, bool bold,
              TextAnchor alignment = TextAnchor::MiddleCenter) {
    UIText& t = CreateText(parent, name, "", size);
    t.color = color;
    t.bold = bold;
    t.alignment = alignment;
    t.bestFit = true;
    t.minSize = size * 0.6f;
    return t;
}

// A button of the game: a skin with its "_pressed" twin, an optional glyph and an optional
// label ("skin", "icon" in `c`; placed by PlaceBy). The glyph sits at the left of a label, or
// in the middle without one. Its images are answered in `images` (for greying).
struct Button {
    UIButton* button = nullptr;
    UIImage* icon = nullptr;
    UIText* label = nullptr;
    LocalizationText* caption = nullptr;
    std::vector<UIImage*> images;
};

Button MakeButton(GameObject& parent, const std::string& name, const ConfigReader& c,
                  const DialogStyle& style, const SpriteAtlas& atlas, TextID caption) {
    const std::string skin = c.String("skin");
    if (!atlas.Has(skin)) c.Fail("skin", "no sprite \"" + skin + "\" in the atlas");
    if (!atlas.Has(skin + "_pressed"))
        c.Fail("skin", "no pressed twin \"" + skin + "_pressed\" in the atlas");
    Button b;
    b.button = &CreateButton(parent, name, atlas.Get(skin), atlas.Get(skin + "_pressed"), "");
    b.button->pressedContentOffset = {0.f, style.pressedOffset};
    GameObject& o = b.button->gameObject();
    o.AddComponent<ClickAudioButton>();
    RectTransform& rt = *o.GetComponent<RectTransform>();
    PlaceBy(rt, c, style.buttonSize);
    b.images.push_back(o.GetComponent<UIImage>());
    // The skins' lip takes the bottom of the face: content is centred on the face above it.
    const float lip = style.pressedOffset;
    const float iconSize =
        c.Has("iconSize") ? c.FloatAbove("iconSize", 0.f, kMaxScreenUnits) : style.buttonIconSize;
    if (c.Has("icon")) {
        b.icon = &CreateImage(o, "Icon", c.Sprite("icon", atlas));
        b.icon->preserveAspect = true;
        b.icon->raycastTarget = false;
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
        b.label->wrap = false;
        const float pad = style.buttonPadding;
        const float left = b.icon ? pad + iconSize + pad * 0.25f : pad;
        b.label->rectTransform().Stretch(left, 0.f, pad, lip);
        b.caption = &AddLocalizationText(*b.label, caption);
    }
    return b;
}

using layout::OnClick;

// The end-of-run buttons that lead on (to the result, to the main menu) are built with the
// dialog but stay disabled until the result dialog and the main menu are part of the game;
// the scene enables them and wires them to the controller then.
void MakeLeadOnButton(Button b) {
    b.button->interactable = false;
}

// A dialog of the switch: a full-screen object (inactive until opened) with its dimmer and a
// panel of the given skin and size in the middle, with a title on the skin's band.
struct Dialog {
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
};

Dialog MakeDialog(GameObject& parent, const std::string& name, const ConfigReader& c,
                  const DialogStyle& style, bool popup, TextID title) {
    RectTransform& rootRect = CreateUIObject(parent, name);
    rootRect.Stretch();
    Dialog d;
    d.root = &rootRect.gameObject();
    d.root->SetActive(false);
    AddModalBlocker(*d.root).color = c.Has("dimColor") ? c.Colour("dimColor") : style.dim;
    UIImage& panel = CreateImage(*d.root, "Panel", popup ? style.popup : style.panel, true);
    panel.rectTransform().Place({0.5f, 0.5f}, {}, c.Size("size", kMaxScreenUnits));
    d.panel = &panel.gameObject();
    AddPopIn(*d.root, panel.rectTransform(), style.popSeconds, style.popFromScale);
    if (popup) {
        UIText& t = Label(*d.panel, "Title", style.titleFontSize, style.titleColor, true);
        t.shadowColor = style.shadowColor;
        t.wrap = false;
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
    image.raycastTarget = false;
    PlaceBy(image.rectTransform(), c);
    return image;
}

// A label of the table placed by `c` ("fontSize" and "bold" optional).
LocalizationText& MakeText(GameObject& parent, const std::string& name, const ConfigReader& c,
                           const DialogStyle& style, TextID id,
                           TextAnchor alignment = TextAnchor::MiddleCenter) {
    const float size =
        c.Has("fontSize") ? c.FloatAbove("fontSize", 0.f, kMaxFontSize) : style.messageFontSize;
    UIText& t =
        Label(parent, name, size, style.textColor, c.Has("bold") && c.Bool("bold"), alignment);
    PlaceBy(t.rectTransform(), c);
    return AddLocalizationText(t, id);
}

// --- The HUD --------------------------------------------------------------------------------

// A dark pill with a glyph and a white text: progress, lives, level.
UIText& MakePill(GameObject& parent, const std::string& name, const ConfigReader& style,
                 const ConfigReader& c, const SpriteAtlas& atlas) {
    UIImage& pill = CreateImage(parent, name, style.Sprite("sprite", atlas), true);
    pill.raycastTarget = false;
    PlaceBy(pill.rectTransform(), c, style.Size("size", kMaxScreenUnits));
    const float iconSize = style.FloatAbove("iconSize", 0.f, kMaxScreenUnits);
    const float pad = style.FloatAtLeast("padding", 0.f, kMaxScreenUnits);
    UIImage& icon = CreateImage(pill.gameObject(), "Icon", c.Sprite("icon", atlas));
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    icon.rectTransform().Place({0.f, 0.5f}, {pad, 0.f}, {iconSize, iconSize});
    UIText& text = Label(pill.gameObject(), "Text", style.FloatAbove("fontSize", 0.f, kMaxFontSize),
                         style.Colour("textColor"), true);
    text.shadowColor = style.Colour("shadowColor");
    text.wrap = false;
    text.rectTransform().Stretch(pad + iconSize + 4.f, 2.f, pad, 4.f);
    return text;
}

GameObject& MakeExtraLifeNotice(GameObject& parent, const ConfigReader& c,
                                const SpriteAtlas& atlas) {
    RectTransform& root = CreateUIObject(parent, "ExtraLifeNotice");
    PlaceBy(root, c);
    root.gameObject().SetActive(false);
    UIImage& pill = CreateImage(root.gameObject(), "Pill", c.Sprite("sprite", atlas), true);
    pill.raycastTarget = false;
    pill.rectTransform().Stretch();
    const float iconSize = c.FloatAbove("iconSize", 0.f, kMaxScreenUnits);
    const float pad = c.FloatAtLeast("padding", 0.f, kMaxScreenUnits);
    UIImage& icon = CreateImage(pill.gameObject(), "Icon", c.Sprite("icon", atlas));
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    icon.rectTransform().Place({0.f, 0.5f}, {pad, 0.f}, {iconSize, iconSize});
    UIText& text = Label(pill.gameObject(), "Text", c.FloatAbove("fontSize", 0.f, kMaxFontSize),
                         c.Colour("textColor"), true);
    AddLocalizationText(text, TextID::TEXT_NOTI_GAIN_LIFE);
    text.shadowColor = c.Colour("shadowColor");
    text.wrap = false;
    text.rectTransform().Stretch(pad + iconSize + 6.f, 2.f, pad, 4.f);
    AddPopIn(root.gameObject(), pill.rectTransform(),
             c.FloatAtLeast("popSeconds", 0.f, kMaxSeconds),
             c.FloatAbove("popFromScale", 0.f, 10.f));
    return root.gameObject();
}

// --- The dialogs ----------------------------------------------------------------------------

GameObject& BuildStartDialog(GameObject& parent, const ConfigReader& c, const DialogStyle& style,
                             const SpriteAtlas& atlas) {
    Dialog d = MakeDialog(parent, "StartLevelDialog", c, style, false, LocalizationData::kNoText);
    MakePicture(*d.panel, "Icon", c.Object("picture"), atlas);
    LocalizationText& message =
        MakeText(*d.panel, "Message", c.Object("message"), style, TextID::MSG_START_LEVEL);
    Button start = MakeButton(*d.panel, "StartButton", c.Object("startButton"), style, atlas,
                              LocalizationData::kNoText);
    auto& dialog = d.root->AddComponent<StartLevelDialog>(
        [&](StartLevelDialog& s) { s.m_startLevelMessage = &message; });
    OnClick(*start.button, dialog, &StartLevelDialog::OnBtnClicked_Start);
    return *d.root;
}

GameObject& BuildCompleteDialog(GameObject& parent, const ConfigReader& c, const DialogStyle& style,
                                const SpriteAtlas& atlas) {
    Dialog d =
        MakeDialog(parent, "CompleteLevelDialog", c, style, false, LocalizationData::kNoText);
    MakePicture(*d.panel, "Icon", c.Object("picture"), atlas);
    LocalizationText& message =
        MakeText(*d.panel, "Message", c.Object("message"), style, TextID::MSG_END_LEVEL);
    Button next = MakeButton(*d.panel, "NextLevelButton", c.Object("nextButton"), style, atlas,
                             TextID::TEXT_NEXT_LEVEL);
    auto& dialog = d.root->AddComponent<CompleteLevelDialog>(
        [&](CompleteLevelDialog& s) { s.m_completeLevelMessage = &message; });
    OnClick(*next.button, dialog, &CompleteLevelDialog::OnBtnClicked_NextLevel);
    return *d.root;
}

// The view-result and main-menu buttons of the end-of-run dialogs (disabled for now).
void MakeEndOfRunButtons(GameObject& panel, const ConfigReader& c, const DialogStyle& style,
                         const SpriteAtlas& atlas) {
    MakeLeadOnButton(MakeButton(panel, "ViewResultButton", c.Object("viewResultButton"), style,
                                atlas, TextID::TEXT_VIEW_RESULT));
    MakeLeadOnButton(MakeButton(panel, "MainMenuButton", c.Object("mainMenuButton"), style, atlas,
                                TextID::TEXT_MAIN_MENU));
}

GameObject& BuildFailDialog(GameObject& parent, const ConfigReader& c, const DialogStyle& style,
                            const SpriteAtlas& atlas) {
    Dialog d = MakeDialog(parent, "FailDialog", c, style, true, TextID::TEXT_FAIL);
    MakePicture(*d.panel, "Picture", c.Object("picture"), atlas);
    // The offer: the hint and its button show and hide together.
    const ConfigReader offer = c.Object("revive");
    RectTransform& group = CreateUIObject(*d.panel, "Revive");
    PlaceBy(group, offer);
    MakeText(group.gameObject(), "Hint", offer.Object("hint"), style, TextID::TEXT_ADS_REVIVE);
    Button revive = MakeButton(group.gameObject(), "ReviveButton", offer.Object("button"), style,
                               atlas, TextID::TEXT_REVIVE);
    std::vector<Ref<ImageGreyEffect>> greys;
    for (UIImage* image : revive.images)
        greys.push_back(&image->gameObject().AddComponent<ImageGreyEffect>(
            [&](ImageGreyEffect& e) { e.m_image = image; }));
    MakeEndOfRunButtons(*d.panel, c, style, atlas);
    auto& dialog = d.root->AddComponent<FailDialog>([&](FailDialog& f) {
        f.m_reviveButton = &group.gameObject();
        f.m_reviveButtonEffect = greys;
    });
    OnClick(*revive.button, dialog, &FailDialog::OnBtnClicked_Revive);
    return *d.root;
}

GameObject& BuildVictoryDialog(GameObject& parent, const ConfigReader& c, const DialogStyle& style,
                               const SpriteAtlas& atlas) {
    Dialog d = MakeDialog(parent, "VictoryDialog", c, style, true, TextID::TEXT_VICTORY);
    MakePicture(*d.panel, "Trophy", c.Object("picture"), atlas);
    MakeEndOfRunButtons(*d.panel, c, style, atlas);
    d.root->AddComponent<VictoryDialog>();
    return *d.root;
}

GameObject& BuildPauseDialog(GameObject& parent, GameObject& buttonsHolder, const ConfigReader& c,
                             const DialogStyle& style, const SpriteAtlas& atlas) {
    Dialog d = MakeDialog(parent, "PauseDialog", c, style, true, TextID::TEXT_PAUSE);
    GameObject& panel = *d.panel;
    MakeText(panel, "ControlModeCaption", c.Object("modeCaption"), style, TextID::TEXT_CONTROL_MODE,
             TextAnchor::MiddleLeft);
    const ConfigReader modeCfg = c.Object("modeButton");
    Button mode =
        MakeButton(panel, "ControlModeButton", modeCfg, style, atlas, TextID::TEXT_BUTTONS);
    Button layout = MakeButton(panel, "ChangeLayoutButton", c.Object("layoutButton"), style, atlas,
                               TextID::TEXT_CHANGE_CONTROL_LAYOUT);
    // Only the skin greys: the white glyph reads the same either way.
    ImageGreyEffect& layoutGrey = layout.button->gameObject().AddComponent<ImageGreyEffect>();
    // The settings that matter during play: music, sound and the hero's auto-run.
    const ConfigReader toggles = c.Object("toggles");
    const std::vector<ConfigReader> places = toggles.Array("places");
    if (places.size() != 3) toggles.Fail("places", "expected the places of music, sound, auto-run");
    const ToggleButton* settings[] = {&BuildMusicButton(panel, atlas),
                                      &BuildSoundButton(panel, atlas),
                                      &BuildAutoRunButton(panel, atlas)};
    for (size_t i = 0; i < 3; ++i)
        PlaceBy(*settings[i]->gameObject().GetComponent<RectTransform>(), places[i]);
    Button resume = MakeButton(panel, "ResumeButton", c.Object("resumeButton"), style, atlas,
                               TextID::TEXT_RESUME);
    MakeLeadOnButton(MakeButton(panel, "MainMenuButton", c.Object("mainMenuButton"), style, atlas,
                                TextID::TEXT_MAIN_MENU));

    // The layout editor: a card that says what to do, and Done. The arrow buttons join it
    // while the layout is edited.
    const ConfigReader lc = c.Object("layoutPanel");
    RectTransform& layoutRect = CreateUIObject(*d.root, "ChangeControlLayoutPanel");
    layoutRect.Stretch();
    GameObject& layoutPanel = layoutRect.gameObject();
    layoutPanel.SetActive(false);
    UIImage& card = CreateImage(layoutPanel, "Card", style.panel, true);
    PlaceBy(card.rectTransform(), lc.Object("card"));
    MakeText(card.gameObject(), "Title", lc.Object("title"), style,
             TextID::TEXT_CHANGE_CONTROL_LAYOUT);
    MakeText(card.gameObject(), "Description", lc.Object("description"), style,
             TextID::TEXT_CHANGE_CONTROL_LAYOUT_DESC);
    Button done = MakeButton(layoutPanel, "DoneButton", lc.Object("doneButton"), style, atlas,
                             TextID::TEXT_DONE);

    auto& dialog = d.root->AddComponent<PauseDialog>([&](PauseDialog& p) {
        p.m_pausePanel = &panel;
        p.m_changeControlLayoutPanel = &layoutPanel;
        p.m_controlButtonsParent = &buttonsHolder;
        p.m_controlModeText = mode.caption;
        p.m_btnChangeControlLayout = &layoutGrey;
        p.m_controlModeIcon = mode.icon;
        p.m_buttonsModeSprite = modeCfg.Sprite("icon", atlas);
        p.m_joystickModeSprite = modeCfg.Sprite("joystickIcon", atlas);
    });
    OnClick(*mode.button, dialog, &PauseDialog::OnBtnClicked_ChangeControlMode);
    OnClick(*layout.button, dialog, &PauseDialog::OnBtnClicked_ChangeControlLayout);
    OnClick(*resume.button, dialog, &PauseDialog::OnBtnClicked_Resume);
    OnClick(*done.button, dialog, &PauseDialog::OnBtnClicked_DoneChangeControl);
    return *d.root;
}

}  // namespace

// --- The whole interface --------------------------------------------------------------------

ConfirmDialog& BuildConfirmDialog(GameObject& canvasRoot, const ConfigReader& dialogsConfig,
                                  const SpriteAtlas& atlas) {
    const DialogStyle style = DialogStyle::Read(dialogsConfig, atlas);
    const ConfigReader c = dialogsConfig.Object("confirm");
    RectTransform& rootRect = CreateUIObject(canvasRoot, "ConfirmDialog");
    rootRect.Stretch();
    GameObject& root = rootRect.gameObject();
    // The box is the content; the dialog's own object stays active.
    RectTransform& contentRect = CreateUIObject(root, "Content");
    contentRect.Stretch();
    GameObject& content = contentRect.gameObject();
    content.SetActive(false);
    AddModalBlocker(content).color = style.dim;
    UIImage& panel = CreateImage(content, "Panel", style.popup, true);
    panel.rectTransform().Place({0.5f, 0.5f}, {}, c.Size("size", kMaxScreenUnits));
    AddPopIn(content, panel.rectTransform(), style.popSeconds, style.popFromScale);
    GameObject& p = panel.gameObject();
    UIText& title = Label(p, "Title", style.titleFontSize, style.titleColor, true);
    title.shadowColor = style.shadowColor;
    title.wrap = false;
    title.rectTransform().Place(
        {0.5f, 0.f}, {0.f, style.titleOffset},
        {panel.rectTransform().sizeDelta.x - 2.f * style.titleInset, style.bandHeight});
    LocalizationText& titleLabel = AddLocalizationText(title, LocalizationData::kNoText);
    LocalizationText& message =
        MakeText(p, "Message", c.Object("message"), style, LocalizationData::kNoText);
    Button ok = MakeButton(p, "OkButton", c.Object("okButton"), style, atlas, TextID::TEXT_OKEY);
    RectTransform& yesNo = CreateUIObject(p, "YesNoButtons");
    PlaceBy(yesNo, c.Object("yesNoButtons"));
    Button yes = MakeButton(yesNo.gameObject(), "YesButton", c.Object("yesButton"), style, atlas,
                            TextID::TEXT_YES);
    Button no = MakeButton(yesNo.gameObject(), "NoButton", c.Object("noButton"), style, atlas,
                           TextID::TEXT_NO);
    auto& dialog = root.AddComponent<ConfirmDialog>([&](ConfirmDialog& d) {
        d.m_content = &content;
        d.m_titleText = &titleLabel;
        d.m_messageText = &message;
        d.m_okButton = &ok.button->gameObject();
        d.m_yesNoButton = &yesNo.gameObject();
    });
    OnClick(*ok.button, dialog, &ConfirmDialog::OnBtnClicked_Ok);
    OnClick(*yes.button, dialog, &ConfirmDialog::OnBtnClicked_Yes);
    OnClick(*no.button, dialog, &ConfirmDialog::OnBtnClicked_No);
    return dialog;
}

InGameMenu& BuildInGameMenu(Runtime& rt, const ConfigReader& hud, const SpriteAtlas& atlas) {
    Canvas& canvas = CreateCanvas(rt, "InGameMenu");
    canvas.sortingOrder = hud.Int("sortingOrder", -kMaxSortingOrder, kMaxSortingOrder);
    GameObject& root = canvas.gameObject();

    // The controls first, so that the HUD and the dialogs are drawn over them.
    RectTransform& buttons = CreateUIObject(root, "ButtonsControl");
    buttons.Stretch();
    GameObject& joystick = rt.CreateObject("JoystickControl", &root);

    RectTransform& hudRect = CreateUIObject(root, "HUD");
    hudRect.Stretch();
    GameObject& hudObj = hudRect.gameObject();
    const ConfigReader pills = hud.Object("pills");
    UIText& progress = MakePill(hudObj, "Progress", pills, hud.Object("progress"), atlas);
    UIText& lives = MakePill(hudObj, "Lives", pills, hud.Object("lives"), atlas);
    UIText& level = MakePill(hudObj, "Level", pills, hud.Object("level"), atlas);
    const ConfigReader dialogsCfg = hud.Object("dialogs");
    const DialogStyle style = DialogStyle::Read(dialogsCfg, atlas);
    const ConfigReader pauseCfg = hud.Object("pauseButton");
    Button pause =
        MakeButton(hudObj, "PauseButton", pauseCfg, style, atlas, LocalizationData::kNoText);
    const ConfigReader noticeCfg = hud.Object("extraLifeNotice");
    GameObject& notice = MakeExtraLifeNotice(hudObj, noticeCfg, atlas);

    RectTransform& dialogsRect = CreateUIObject(root, "Dialogs");
    dialogsRect.Stretch();
    GameObject& dialogs = dialogsRect.gameObject();
    GameObject& start = BuildStartDialog(dialogs, dialogsCfg.Object("start"), style, atlas);
    GameObject& complete =
        BuildCompleteDialog(dialogs, dialogsCfg.Object("completeLevel"), style, atlas);
    GameObject& fail = BuildFailDialog(dialogs, dialogsCfg.Object("fail"), style, atlas);
    GameObject& victory = BuildVictoryDialog(dialogs, dialogsCfg.Object("victory"), style, atlas);
    GameObject& pauseDialog =
        BuildPauseDialog(dialogs, buttons.gameObject(), dialogsCfg.Object("pause"), style, atlas);
    BuildConfirmDialog(root, dialogsCfg, atlas);

    InGameMenu& menu = root.AddComponent<InGameMenu>([&](InGameMenu& m) {
        m.m_progressText = &progress;
        m.m_livesText = &lives;
        m.m_levelText = &level;
        m.m_dialogDictionary = {{DialogID::Start, &start},
                                {DialogID::CompleteLevel, &complete},
                                {DialogID::Fail, &fail},
                                {DialogID::Victory, &victory},
                                {DialogID::Pause, &pauseDialog}};
        m.m_buttonsControl = &buttons.gameObject();
        m.m_joystickControl = &joystick;
        m.m_notiExtraLife = &notice;
        m.m_notiExtraLifeDur = noticeCfg.FloatAbove("durationSeconds", 0.f, kMaxSeconds);
    });
    OnClick(*pause.button, menu, &InGameMenu::OnBtnClicked_Pause);
    return menu;
}
