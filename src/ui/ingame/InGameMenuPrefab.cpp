// Sections: the HUD · the dialogs · the whole interface.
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
#include "ui/frontend/ConfiguredWidgets.h"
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
#include "ui/ingame/ViewResultDialog.h"

using namespace engine;
using TextID = LocalizationData::TextID;
using DialogID = InGameMenu::DialogID;
using namespace uikit;
using namespace config_limits;

namespace {

// --- The HUD --------------------------------------------------------------------------------

// A dark pill with a glyph and a white text: progress, lives, level.
UIText& MakePill(GameObject& parent, const std::string& name, const ConfigReader& style,
                 const ConfigReader& c, const SpriteAtlas& atlas) {
    // The skin comes from the style shared by the three pills and the glyph from this pill's own
    // config. The skin, and the glyph below, stop being raycast targets because the HUD is drawn
    // over the controls and should not take a press meant for them.
    UIImage& pill = CreateImage(parent, name, style.Sprite("sprite", atlas), true);
    pill.raycastTarget = false;
    // The size is read from the shared style and the rest of the placement from the pill's own
    // config, so the three pills stay equally large wherever they stand.
    PlaceBy(pill.rectTransform(), c, style.Size("size", kMaxScreenUnits));
    const float iconSize = style.FloatAbove("iconSize", 0.f, kMaxScreenUnits);
    // Padding may be 0, which puts the glyph flush with the pill's edge, while the glyph's size
    // has to be above 0.
    const float pad = style.FloatAtLeast("padding", 0.f, kMaxScreenUnits);
    UIImage& icon = CreateImage(pill.gameObject(), "Icon", c.Sprite("icon", atlas));
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    icon.rectTransform().Place({0.f, 0.5f}, {pad, 0.f}, {iconSize, iconSize});
    UIText& text = Label(pill.gameObject(), "Text", style.FloatAbove("fontSize", 0.f, kMaxFontSize),
                         style.Colour("textColor"), true);
    text.shadowColor = style.Colour("shadowColor");
    text.wrap = false;
    // The text fills what the glyph leaves free: with padding 10 and a glyph of 32 its left inset
    // is 10 + 32 + 4 = 46 and its right inset 10. A change to the glyph's placement has to be
    // carried into this sum.
    text.rectTransform().Stretch(pad + iconSize + 4.f, 2.f, pad, 4.f);
    // The caller gets the text, not the pill, since the text is what changes during play.
    // BuildInGameMenu finds the progress pill again as this text's parent, so the text has to stay
    // a direct child of the pill.
    return text;
}

// Builds the notice as two nested objects: the returned root, which carries the placement and is
// switched on and off, and the pill stretched over it, which does the pop-in.
GameObject& MakeExtraLifeNotice(GameObject& parent, const ConfigReader& c,
                                const SpriteAtlas& atlas) {
    RectTransform& root = CreateUIObject(parent, "ExtraLifeNotice");
    PlaceBy(root, c);
    // Starts hidden; InGameMenu::NotifyExtraLife shows it for its set time and hides it again.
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
    // The wording is fixed, so it is bound to a localization entry here, whereas the HUD pills
    // have their texts written by the controller.
    AddLocalizationText(text, TextID::TEXT_NOTI_GAIN_LIFE);
    text.shadowColor = c.Colour("shadowColor");
    text.wrap = false;
    text.rectTransform().Stretch(pad + iconSize + 6.f, 2.f, pad, 4.f);
    // The pop-in is attached to the root but given the pill's rectangle to scale, which leaves the
    // root's own placement alone. A duration of 0 is accepted; the starting scale has to be above
    // 0.
    AddPopIn(root.gameObject(), pill.rectTransform(),
             c.FloatAtLeast("popSeconds", 0.f, kMaxSeconds),
             c.FloatAbove("popFromScale", 0.f, 10.f));
    return root.gameObject();
}

// --- The dialogs ----------------------------------------------------------------------------

GameObject& BuildStartDialog(GameObject& parent, const ConfigReader& c, const DialogStyle& style,
                             const SpriteAtlas& atlas) {
    // The builders below share one pattern: widgets go under d.panel, the dialog's component goes
    // on d.root, and d.root is returned for the controller to switch. This dialog has no title,
    // hence kNoText.
    Dialog d = MakeDialog(parent, "StartLevelDialog", c, style, false, LocalizationData::kNoText);
    MakePicture(*d.panel, "Icon", c.Object("picture"), atlas);
    LocalizationText& message =
        MakeText(*d.panel, "Message", c.Object("message"), style, TextID::MSG_START_LEVEL);
    Button start = MakeButton(*d.panel, "StartButton", c.Object("startButton"), style, atlas,
                              LocalizationData::kNoText);
    // The callback captures locals by reference, here and in the other builders, so it must run
    // within AddComponent and must not be stored for later.
    auto& dialog = d.root->AddComponent<StartLevelDialog>(
        [&](StartLevelDialog& s) { s.m_startLevelMessage = &message; });
    // Wired last because the handler is bound to the component, which has to exist first.
    OnClick(*start.button, dialog, &StartLevelDialog::OnBtnClicked_Start);
    return *d.root;
}

// Has the same shape as the start dialog, except that its button carries a localized caption. The
// button is handled by the dialog itself, so nothing is collected for the controller.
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

// The buttons that lead out of a dialog, wired to the controller once it exists.
struct LeadOnButtons {
    // Filled by the fail and victory dialogs, so it ends with two buttons.
    std::vector<UIButton*> viewResult;
    // Filled by the fail, victory, pause and result dialogs, so it ends with four buttons. The
    // pointers are borrowed; the lists last until BuildInGameMenu has wired them.
    std::vector<UIButton*> mainMenu;
};

// The view-result and main-menu buttons of the end-of-run dialogs.
// Side by side, their captions keep one size: "Xem Kết Quả" does not shrink alone.
void MakeEndOfRunButtons(GameObject& panel, const ConfigReader& c, const DialogStyle& style,
                         const SpriteAtlas& atlas, LeadOnButtons& leadOn) {
    Button view = MakeButton(panel, "ViewResultButton", c.Object("viewResultButton"), style,
                             atlas, TextID::TEXT_VIEW_RESULT);
    Button menu = MakeButton(panel, "MainMenuButton", c.Object("mainMenuButton"), style, atlas,
                             TextID::TEXT_MAIN_MENU);
    // One group object is shared by both labels, which is what ties their sizes together. A button
    // without a label is passed over.
    auto row = std::make_shared<UITextFitGroup>();
    for (UIText* label : {view.label, menu.label})
        if (label) label->fitGroup = row;
    // The InGameMenu component is created after the dialogs, because it needs references to them,
    // so the buttons are noted here and given their handlers at the end of BuildInGameMenu.
    leadOn.viewResult.push_back(view.button);
    leadOn.mainMenu.push_back(menu.button);
}

// Two kinds of button meet here: revive is handled by the FailDialog component, while view-result
// and main-menu go into leadOn for the controller.
GameObject& BuildFailDialog(GameObject& parent, const ConfigReader& c, const DialogStyle& style,
                            const SpriteAtlas& atlas, LeadOnButtons& leadOn) {
    Dialog d = MakeDialog(parent, "FailDialog", c, style, true, TextID::TEXT_FAIL);
    MakePicture(*d.panel, "Picture", c.Object("picture"), atlas);
    // The offer: the hint and its button show and hide together.
    const ConfigReader offer = c.Object("revive");
    // A parent made just for the offer, so that one object can switch the hint and the button
    // together. The hint and the button are placed relative to this group, not to the panel.
    RectTransform& group = CreateUIObject(*d.panel, "Revive");
    PlaceBy(group, offer);
    MakeText(group.gameObject(), "Hint", offer.Object("hint"), style, TextID::TEXT_ADS_REVIVE);
    Button revive = MakeButton(group.gameObject(), "ReviveButton", offer.Object("button"), style,
                               atlas, TextID::TEXT_REVIVE);
    // One grey effect is made for each image of the revive button, so its glyph greys along with
    // its skin. The layout button of the pause dialog differs: it gets a single effect.
    std::vector<Ref<ImageGreyEffect>> greys;
    for (UIImage* image : revive.images)
        greys.push_back(&image->gameObject().AddComponent<ImageGreyEffect>(
            [&](ImageGreyEffect& e) { e.m_image = image; }));
    MakeEndOfRunButtons(*d.panel, c, style, atlas, leadOn);
    auto& dialog = d.root->AddComponent<FailDialog>([&](FailDialog& f) {
        // This field receives the whole offer group, not the button object: switching it off also
        // removes the hint. The grey effects are passed separately, so the button can be greyed
        // while the offer stays visible.
        f.m_reviveButton = &group.gameObject();
        f.m_reviveButtonEffect = greys;
    });
    OnClick(*revive.button, dialog, &FailDialog::OnBtnClicked_Revive);
    return *d.root;
}

// The component needs no fields set, since both of the dialog's buttons are handled by the
// controller through leadOn.
GameObject& BuildVictoryDialog(GameObject& parent, const ConfigReader& c, const DialogStyle& style,
                               const SpriteAtlas& atlas, LeadOnButtons& leadOn) {
    Dialog d = MakeDialog(parent, "VictoryDialog", c, style, true, TextID::TEXT_VICTORY);
    MakePicture(*d.panel, "Trophy", c.Object("picture"), atlas);
    MakeEndOfRunButtons(*d.panel, c, style, atlas, leadOn);
    d.root->AddComponent<VictoryDialog>();
    return *d.root;
}

// Builds two views under one root: the pause panel and the layout editor, which starts hidden.
// PauseDialog receives both, together with the holder of the arrow buttons that are being laid
// out.
GameObject& BuildPauseDialog(GameObject& parent, GameObject& buttonsHolder, const ConfigReader& c,
                             const DialogStyle& style, const SpriteAtlas& atlas,
                             LeadOnButtons& leadOn) {
    Dialog d = MakeDialog(parent, "PauseDialog", c, style, true, TextID::TEXT_PAUSE);
    GameObject& panel = *d.panel;
    MakeText(panel, "ControlModeCaption", c.Object("modeCaption"), style, TextID::TEXT_CONTROL_MODE,
             TextAnchor::MiddleLeft);
    // Kept in a variable because it is read twice: for the button itself and, further down, for
    // the two glyphs that stand for the control modes.
    const ConfigReader modeCfg = c.Object("modeButton");
    // The caption starts as the Buttons mode's. The button's caption and glyph are handed to
    // PauseDialog below, so that they can be changed along with the mode.
    Button mode =
        MakeButton(panel, "ControlModeButton", modeCfg, style, atlas, TextID::TEXT_BUTTONS);
    Button layout = MakeButton(panel, "ChangeLayoutButton", c.Object("layoutButton"), style, atlas,
                               TextID::TEXT_CHANGE_CONTROL_LAYOUT);
    // Only the skin greys: the white glyph reads the same either way.
    ImageGreyEffect& layoutGrey = layout.button->gameObject().AddComponent<ImageGreyEffect>();
    // The settings that matter during play: music, sound and the hero's auto-run.
    const ConfigReader toggles = c.Object("toggles");
    const std::vector<ConfigReader> places = toggles.Array("places");
    // The loop below pairs toggles and places by index, so the count has to be exactly three: with
    // two entries places[2] would lie past the end, and a fourth would be ignored.
    if (places.size() != 3) toggles.Fail("places", "expected the places of music, sound, auto-run");
    // The order is part of the config's contract: places[0] belongs to music, places[1] to sound
    // and places[2] to auto-run. Reordering this array swaps the buttons on screen.
    const ToggleButton* settings[] = {&BuildMusicButton(panel, atlas),
                                      &BuildSoundButton(panel, atlas),
                                      &BuildAutoRunButton(panel, atlas)};
    for (size_t i = 0; i < 3; ++i)
        PlaceBy(*settings[i]->gameObject().GetComponent<RectTransform>(), places[i]);
    Button resume = MakeButton(panel, "ResumeButton", c.Object("resumeButton"), style, atlas,
                               TextID::TEXT_RESUME);
    // The stored run stays: the menu's resume button continues it.
    leadOn.mainMenu.push_back(MakeButton(panel, "MainMenuButton", c.Object("mainMenuButton"),
                                         style, atlas, TextID::TEXT_MAIN_MENU)
                                  .button);

    // The layout editor: a card that says what to do, and Done. The arrow buttons join it
    // while the layout is edited.
    const ConfigReader lc = c.Object("layoutPanel");
    // A child of the root and not of the panel, so the editor can stay visible while the pause
    // panel is hidden.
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
    // Done sits beside the card, directly under the layout panel, so its placement does not depend
    // on the card's position or size.
    Button done = MakeButton(layoutPanel, "DoneButton", lc.Object("doneButton"), style, atlas,
                             TextID::TEXT_DONE);

    auto& dialog = d.root->AddComponent<PauseDialog>([&](PauseDialog& p) {
        p.m_pausePanel = &panel;
        p.m_changeControlLayoutPanel = &layoutPanel;
        // The same object the controller holds as m_buttonsControl. The dialog and the controller
        // thus share it, and a change to its parent or active state in one is seen by the other.
        p.m_controlButtonsParent = &buttonsHolder;
        p.m_controlModeText = mode.caption;
        p.m_btnChangeControlLayout = &layoutGrey;
        p.m_controlModeIcon = mode.icon;
        p.m_buttonsModeSprite = modeCfg.Sprite("icon", atlas);
        p.m_joystickModeSprite = modeCfg.Sprite("joystickIcon", atlas);
    });
    // These four buttons act on the dialog itself. The main-menu button is absent here because it
    // went into leadOn and is wired to the controller.
    OnClick(*mode.button, dialog, &PauseDialog::OnBtnClicked_ChangeControlMode);
    OnClick(*layout.button, dialog, &PauseDialog::OnBtnClicked_ChangeControlLayout);
    OnClick(*resume.button, dialog, &PauseDialog::OnBtnClicked_Resume);
    OnClick(*done.button, dialog, &PauseDialog::OnBtnClicked_DoneChangeControl);
    return *d.root;
}

// The run's result: the trophy with its score, one row per figure (glyph, caption, value) and
// the way back to the main menu.
GameObject& BuildResultDialog(GameObject& parent, const ConfigReader& c, const DialogStyle& style,
                              const SpriteAtlas& atlas, LeadOnButtons& leadOn) {
    Dialog d = MakeDialog(parent, "ViewResultDialog", c, style, true, TextID::TEXT_RESULT);
    MakePicture(*d.panel, "Trophy", c.Object("picture"), atlas);
    const ConfigReader trophyCfg = c.Object("trophyText");
    // The score is a separate label on the panel with its own placement, not a child of the trophy
    // picture; moving the picture in the config means moving this as well.
    UIText& trophy = Label(*d.panel, "TrophyText", trophyCfg.FloatAbove("fontSize", 0.f),
                           Colour(trophyCfg, "color"), true);
    trophy.shadowColor = style.shadowColor;
    trophy.wrap = false;
    PlaceBy(trophy.rectTransform(), trophyCfg);

    const ConfigReader rows = c.Object("rows");
    const std::vector<ConfigReader> icons = rows.Array("icons");
    // Five is fixed by the code: the glyphs, the captions, the value labels and the fields set at
    // the end are matched by index. A new figure needs an entry in all four, along with this check
    // and the loop's bound.
    if (icons.size() != 5) rows.Fail("icons", "expected the glyphs of the five figures");
    const TextID captions[] = {TextID::TEXT_RESULT_LEVELS, TextID::TEXT_RESULT_TIME,
                               TextID::TEXT_RESULT_LIVES, TextID::TEXT_RESULT_POWERUPS,
                               TextID::TEXT_RESULT_GHOSTS};
    // The distance from one row to the next. Row i stands at first.y + step * i, so with a first
    // position of 100 and a step of 60 row 3 is at 280.
    const float step = rows.FloatAbove("step", 0.f);
    const float iconSize = rows.FloatAbove("iconSize", 0.f);
    const float pad = rows.FloatAtLeast("padding", 0.f);
    const float valueWidth = rows.FloatAbove("valueWidth", 0.f);
    const Vec2 first = Pair(rows, "position");
    // Collects the value labels as the rows are built, so that the callback below can assign them
    // to the dialog's fields.
    UIText* values[5] = {};
    for (size_t i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        UIImage& row = CreateImage(*d.panel, "Row" + n, Picture(rows, "sprite", atlas), true);
        row.raycastTarget = false;
        row.rectTransform().Place(Pair(rows, "anchor"), {first.x, first.y + step * float(i)},
                                  Size(rows, "size"));
        UIImage& icon = CreateImage(row.gameObject(), "Icon", Picture(icons[i], "sprite", atlas));
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        icon.rectTransform().Place({0.f, 0.5f}, {pad, 0.f}, {iconSize, iconSize});
        UIText& caption = Label(row.gameObject(), "Caption", rows.FloatAbove("captionFontSize", 0.f),
                                style.textColor, false, TextAnchor::MiddleLeft);
        caption.wrap = false;
        // The caption takes the space between glyph and value. With padding 12, a glyph of 40 and
        // a value width of 120, the left inset is 12 * 2 + 40 = 64 and the right inset 12 + 120 =
        // 132, where the value's column begins.
        caption.rectTransform().Stretch(pad * 2.f + iconSize, 0.f, pad + valueWidth, 0.f);
        AddLocalizationText(caption, captions[i]);
        UIText& value = Label(row.gameObject(), "Value", rows.FloatAbove("valueFontSize", 0.f),
                              style.textColor, true, TextAnchor::MiddleRight);
        value.wrap = false;
        // The height is copied from the row, so the row has to be placed before this line. The
        // value hangs from the right edge, inset by the padding.
        value.rectTransform().Place({1.f, 0.5f}, {-pad, 0.f},
                                    {valueWidth, row.rectTransform().sizeDelta.y});
        values[i] = &value;
    }
    leadOn.mainMenu.push_back(MakeButton(*d.panel, "MainMenuButton", c.Object("mainMenuButton"),
                                         style, atlas, TextID::TEXT_MAIN_MENU)
                                  .button);
    // The indices follow the order of the captions above: levels, time, lives, power-ups, ghosts.
    // Changing one order without the other would show a figure under the wrong caption.
    d.root->AddComponent<ViewResultDialog>([&](ViewResultDialog& r) {
        r.m_completedLevelsText = values[0];
        r.m_playedTimeText = values[1];
        r.m_leftLivesText = values[2];
        r.m_collectedPowerUpsText = values[3];
        r.m_killedGhostsText = values[4];
        r.m_trophyText = &trophy;
    });
    return *d.root;
}

}  // namespace

// --- The whole interface --------------------------------------------------------------------

ConfirmDialog& BuildConfirmDialog(GameObject& canvasRoot, const ConfigReader& dialogsConfig,
                                  const SpriteAtlas& atlas) {
    // Reads the dialog style from the config itself instead of taking one ready made, so a caller
    // needs no more than a canvas root, the dialogs' config and the atlas.
    const DialogStyle style = DialogStyle::Read(dialogsConfig, atlas);
    const ConfigReader c = dialogsConfig.Object("confirm");
    RectTransform& rootRect = CreateUIObject(canvasRoot, "ConfirmDialog");
    rootRect.Stretch();
    GameObject& root = rootRect.gameObject();
    // The box is the content; the dialog's own object stays active.
    RectTransform& contentRect = CreateUIObject(root, "Content");
    contentRect.Stretch();
    GameObject& content = contentRect.gameObject();
    // The box starts hidden while the root with the ConfirmDialog component stays active, so the
    // component can be reached to open it.
    content.SetActive(false);
    // Made before the panel, so that the dimmer lies under the box and not over it.
    AddModalBlocker(content).color = style.dim;
    UIImage& panel = CreateImage(content, "Panel", style.popup, true);
    panel.rectTransform().Place({0.5f, 0.5f}, {}, c.Size("size", kMaxScreenUnits));
    // Tied to the content's appearance but scaling the panel alone, so the dimmer keeps covering
    // the full area during the pop-in.
    AddPopIn(content, panel.rectTransform(), style.popSeconds, style.popFromScale);
    GameObject& p = panel.gameObject();
    UIText& title = Label(p, "Title", style.titleFontSize, style.titleColor, true);
    title.shadowColor = style.shadowColor;
    title.wrap = false;
    // The width is derived from the panel's, so the panel must be placed first: a panel 600 wide
    // with an inset of 40 leaves 600 - 2 * 40 = 520 for the title.
    title.rectTransform().Place(
        {0.5f, 0.f}, {0.f, style.titleOffset},
        {panel.rectTransform().sizeDelta.x - 2.f * style.titleInset, style.bandHeight});
    // Title and message start without text; the component gets both labels, since what they say
    // depends on the question asked.
    LocalizationText& titleLabel = AddLocalizationText(title, LocalizationData::kNoText);
    LocalizationText& message =
        MakeText(p, "Message", c.Object("message"), style, LocalizationData::kNoText);
    Button ok = MakeButton(p, "OkButton", c.Object("okButton"), style, atlas, TextID::TEXT_OKEY);
    // Yes and No share a parent so that the pair can be switched as one, as the alternative to the
    // single OK button.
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
        // Receives the parent of the Yes and No buttons, not a button.
        d.m_yesNoButton = &yesNo.gameObject();
    });
    OnClick(*ok.button, dialog, &ConfirmDialog::OnBtnClicked_Ok);
    OnClick(*yes.button, dialog, &ConfirmDialog::OnBtnClicked_Yes);
    OnClick(*no.button, dialog, &ConfirmDialog::OnBtnClicked_No);
    return dialog;
}

// Builds the interface in drawing order, with later children of the root over earlier ones:
// controls, HUD, dialogs, confirm dialog, notices. The controller component comes after them
// because it takes references to their parts, and the click handlers that need the controller come
// last. Moving a block changes what covers what.
InGameMenu& BuildInGameMenu(Runtime& rt, const ConfigReader& hud, const SpriteAtlas& atlas) {
    Canvas& canvas = CreateCanvas(rt, "InGameMenu");
    canvas.sortingOrder = hud.Int("sortingOrder", -kMaxSortingOrder, kMaxSortingOrder);
    GameObject& root = canvas.gameObject();

    // The controls first, so that the HUD and the dialogs are drawn over them.
    RectTransform& buttons = CreateUIObject(root, "ButtonsControl");
    buttons.Stretch();
    // Both holders are created whatever the stored control mode is; the controller gets the two of
    // them and activates the one that fits.
    GameObject& joystick = rt.CreateObject("JoystickControl", &root);

    RectTransform& hudRect = CreateUIObject(root, "HUD");
    hudRect.Stretch();
    GameObject& hudObj = hudRect.gameObject();
    const ConfigReader pills = hud.Object("pills");
    UIText& progress = MakePill(hudObj, "Progress", pills, hud.Object("progress"), atlas);
    UIText& lives = MakePill(hudObj, "Lives", pills, hud.Object("lives"), atlas);
    UIText& level = MakePill(hudObj, "Level", pills, hud.Object("level"), atlas);
    // Read ahead of the dialogs because the HUD's pause button is drawn in the dialogs' style too.
    const ConfigReader dialogsCfg = hud.Object("dialogs");
    const DialogStyle style = DialogStyle::Read(dialogsCfg, atlas);
    const ConfigReader pauseCfg = hud.Object("pauseButton");
    Button pause =
        MakeButton(hudObj, "PauseButton", pauseCfg, style, atlas, LocalizationData::kNoText);

    // One parent for the six switched dialogs, created after the HUD so that an open dialog covers
    // it.
    RectTransform& dialogsRect = CreateUIObject(root, "Dialogs");
    dialogsRect.Stretch();
    GameObject& dialogs = dialogsRect.gameObject();
    GameObject& start = BuildStartDialog(dialogs, dialogsCfg.Object("start"), style, atlas);
    GameObject& complete =
        BuildCompleteDialog(dialogs, dialogsCfg.Object("completeLevel"), style, atlas);
    // Passed through the four builders whose buttons lead to the result or the main menu. The
    // start and level-complete dialogs have no such button and do not take it.
    LeadOnButtons leadOn;
    GameObject& fail = BuildFailDialog(dialogs, dialogsCfg.Object("fail"), style, atlas, leadOn);
    GameObject& victory =
        BuildVictoryDialog(dialogs, dialogsCfg.Object("victory"), style, atlas, leadOn);
    GameObject& pauseDialog = BuildPauseDialog(dialogs, buttons.gameObject(),
                                               dialogsCfg.Object("pause"), style, atlas, leadOn);
    GameObject& result =
        BuildResultDialog(dialogs, dialogsCfg.Object("result"), style, atlas, leadOn);
    // Placed under the root after the dialogs' holder, so a question appears over an open dialog.
    // It has no DialogID and no entry in the dictionary below, and so is not one of the dialogs
    // the controller switches.
    BuildConfirmDialog(root, dialogsCfg, atlas);
    // Notices last: the extra life earned by the capture that completes a level shows over the
    // level-complete dialog and its dimmer, not greyed under them.
    RectTransform& notices = CreateUIObject(root, "Notices");
    notices.Stretch();
    const ConfigReader noticeCfg = hud.Object("extraLifeNotice");
    GameObject& notice = MakeExtraLifeNotice(notices.gameObject(), noticeCfg, atlas);

    InGameMenu& menu = root.AddComponent<InGameMenu>([&](InGameMenu& m) {
        m.m_progressText = &progress;
        // MakePill returned the text, so its parent is the pill. Pulsing the pill carries the
        // glyph and the text along; without a parent the field stays unset.
        if (GameObject* pill = progress.gameObject().Parent())
            m.m_progressPill = pill->GetComponent<RectTransform>();
        const ConfigReader pulse = hud.Object("progress").Object("pulse");
        m.m_progressPulseScale = pulse.FloatAbove("scale", 0.f, 4.f);
        // The controller takes 0 seconds as no pulse, but the config value is required to be above
        // 0, so this interface is built with a pulse.
        m.m_progressPulseSeconds = pulse.FloatAbove("seconds", 0.f, 2.f);
        m.m_livesText = &lives;
        m.m_levelText = &level;
        // Holds one entry for each DialogID. A new identifier needs its entry here, or asking for
        // it shows no dialog while the time-scale rule still applies.
        m.m_dialogDictionary = {{DialogID::Start, &start},
                                {DialogID::CompleteLevel, &complete},
                                {DialogID::Fail, &fail},
                                {DialogID::Victory, &victory},
                                {DialogID::Pause, &pauseDialog},
                                {DialogID::Result, &result}};
        m.m_buttonsControl = &buttons.gameObject();
        m.m_joystickControl = &joystick;
        m.m_notiExtraLife = &notice;
        m.m_notiExtraLifeDur = noticeCfg.FloatAbove("durationSeconds", 0.f, kMaxSeconds);
    });
    // The component exists from here on, so the handlers can be bound to it, first the HUD's own
    // button and then those collected from the dialogs.
    OnClick(*pause.button, menu, &InGameMenu::OnBtnClicked_Pause);
    for (UIButton* b : leadOn.viewResult) OnClick(*b, menu, &InGameMenu::OnBtnClicked_ViewResult);
    for (UIButton* b : leadOn.mainMenu) OnClick(*b, menu, &InGameMenu::OnBtnClicked_MainMenu);
    return menu;
}
