// Sections: pieces · the profile card · the popups · the whole menu.
#include "scenes/MenuScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILayoutGroup.h"
#include "engine/ui/UIText.h"
#include "game/bot/AutoPlayer.h"
#include "game/state/ConfigReader.h"
#include "localization/LocalizationData.h"
#include "scenes/GuideScene.h"
#include "services/MyAdmob.h"
#include "ui/frontend/AvatarButton.h"
#include "ui/frontend/AvatarManager.h"
#include "ui/frontend/AvatarPrefabs.h"
#include "ui/frontend/ChangeAvatarDialog.h"
#include "ui/frontend/ChooseDifficultyDialog.h"
#include "ui/frontend/ConfiguredWidgets.h"
#include "ui/frontend/GuideDialog.h"
#include "ui/frontend/ImageGreyEffect.h"
#include "ui/frontend/LeaderboardListView.h"
#include "ui/frontend/LeaderboardPrefabs.h"
#include "ui/frontend/LoadingSpinner.h"
#include "ui/frontend/MainMenu.h"
#include "ui/frontend/MenuLayout.h"
#include "ui/frontend/MusicButton.h"
#include "ui/frontend/SoundButton.h"
#include "ui/frontend/ToggleAutoRunButton.h"
#include "ui/frontend/WidgetPrefabs.h"
#include "ui/ingame/InGameMenuPrefab.h"

using namespace engine;
using namespace uikit;
using TextID = LocalizationData::TextID;

namespace {

// --- Pieces ---------------------------------------------------------------------------------

// Keeps a picture covering its parent whatever the window's shape, in proportion, centred.
class CoverImage : public Component {
public:
    Ref<UIImage> image;
    // Only the ratio counts, since the scale is worked out from it: 16 by 9 and 1600 by 900 give
    // the same result.
    Vec2 natural;  // the picture's own proportions

    // Works the size out anew each frame, so a resized window needs no event. A 1600 by 900
    // picture in a 1000 by 1000 parent takes the larger scale, 1000 / 900, and becomes about 1778
    // by 1000: the height is filled and the width runs over the sides.
    void LateUpdate() override {
        UIImage* i = image.Get();
        RectTransform* parent = i ? i->rectTransform().ParentRect() : nullptr;
        // Without a parent there is no area to cover, and a zero or negative proportion gives no
        // usable scale, so the picture keeps the place it has.
        if (!parent || natural.x <= 0.f || natural.y <= 0.f) return;
        const Vec2 area = parent->Size();
        const float scale = CoverScale(natural, area);
        // Anchored at the middle with no offset, so what overflows is cut equally on opposite
        // sides.
        i->rectTransform().Place({0.5f, 0.5f}, {}, {natural.x * scale, natural.y * scale});
    }
};

void AddCoverPicture(GameObject& root, const ConfigReader& c, const SpriteAtlas& atlas) {
    UIImage& picture = CreateImage(root, "Background", Picture(c, "sprite", atlas));
    picture.raycastTarget = false;
    // The proportions come from the config and not from the sprite, so they have to be kept in
    // step when the picture is replaced by one of another shape.
    const Vec2 natural = Size(c, "proportions");
    picture.gameObject().AddComponent<CoverImage>([&](CoverImage& cover) {
        cover.image = &picture;
        cover.natural = natural;
    });
}

// A column or row of the menu's buttons that closes up over hidden ones.
RectTransform& MakeStack(GameObject& parent, const std::string& name, const ConfigReader& c,
                         UILayoutGroup::Direction direction) {
    RectTransform& rect = CreateUIObject(parent, name);
    PlaceBy(rect, c);
    // One number serves both axes, so the same setting works for a column and for a row.
    const float spacing = c.FloatAtLeast("spacing", 0.f);
    rect.gameObject().AddComponent<UILayoutGroup>([&](UILayoutGroup& g) {
        g.direction = direction;
        g.spacing = {spacing, spacing};
        // A column hangs from its top edge, so when a button is hidden those below move up; a row
        // gathers around its middle instead.
        g.childAlignment = direction == UILayoutGroup::Direction::Vertical
                               ? TextAnchor::UpperCenter
                               : TextAnchor::MiddleCenter;
        // The buttons keep the width (in a column) or height (in a row) from their own config
        // instead of being stretched to the stack's.
        g.stretchCrossAxis = false;
    });
    return rect;
}

// The round close button in a popup's corner.
UIButton& MakeCloseButton(GameObject& panel, const ConfigReader& c, const DialogStyle& style,
                          const SpriteAtlas& atlas) {
    // The button has a picture and no label. Only the clickable part is returned; the caller
    // attaches the handler.
    return *MakeButton(panel, "CloseButton", c, style, atlas, LocalizationData::kNoText).button;
}

// Opens the guide at the menu's first frame, once every component of the menu has started
// (the menu shows the banner when it starts; the guide hides it).
class OpenGuideAtStart : public Component {
public:
    Ref<MainMenu> menu;
    // Acts once: the object holding this component is destroyed in the same call, whether or not
    // the menu was still there. It must therefore sit on an object of its own and not on the
    // menu's.
    void Update() override {
        if (MainMenu* m = menu.Get()) m->OnBtnClicked_Guide();
        runtime().Destroy(gameObject());
    }
};

void CloseOnClick(UIButton& button, GameObject& popup) {
    // The handler holds a Ref and not the plain reference, because it stays with the button and
    // may be called after the popup is gone; the click then does nothing. The popup is only
    // deactivated, so it can be opened again.
    Ref<GameObject> ref = &popup;
    button.onClick.Add([ref] {
        if (GameObject* o = ref.Get()) o->SetActive(false);
    });
}

// --- The profile card -----------------------------------------------------------------------

struct Profile {
    // Plain pointers to objects that the scene owns; the struct just carries them from
    // BuildProfile to BuildMenuScene and frees nothing.
    RectTransform* card = nullptr;
    // The three views lie over one another on the card, one for each sign-in state. Nothing here
    // picks one: all three go to MainMenu, so a new state needs a view here and a field there.
    GameObject* signedIn = nullptr;
    GameObject* notSigned = nullptr;
    GameObject* signing = nullptr;
    AvatarButton* avatar = nullptr;  // the player's picture, a button
    UIText* name = nullptr;
    UIButton* signIn = nullptr;
};

GameObject& MakeView(GameObject& card, const std::string& name) {
    RectTransform& view = CreateUIObject(card, name);
    // The view fills the card, so the positions of its children are read against the whole card,
    // and switching this one object shows or hides them together.
    view.Stretch();
    return view.gameObject();
}

Profile BuildProfile(GameObject& root, const ConfigReader& c, const ConfigReader& avatarButton,
                     const DialogStyle& style, const SpriteAtlas& atlas) {
    UIImage& card = CreateImage(root, "Profile", Picture(c, "sprite", atlas), true);
    card.raycastTarget = false;
    PlaceBy(card.rectTransform(), c);
    Profile p;
    p.card = &card.rectTransform();

    p.signedIn = &MakeView(card.gameObject(), "Signed");
    // The picture over its round or square frame, placed where the card's "avatar" says.
    p.avatar = &BuildAvatarButton(*p.signedIn, avatarButton);
    // The button is built from the avatars' config, which it shares with other uses of that
    // config; its place on this card comes from the menu's file and is set afterwards.
    PlaceBy(*p.avatar->GetComponent<RectTransform>(), c.Object("avatar"));
    const ConfigReader nameCfg = c.Object("name");
    p.name = &Label(*p.signedIn, "PlayerName", nameCfg.FloatAbove("fontSize", 0.f),
                    style.textColor, true, TextAnchor::MiddleLeft);
    // A player's name can be of any length, and a second line would leave the space the card gives
    // it.
    p.name->wrap = false;
    PlaceBy(p.name->rectTransform(), nameCfg);

    p.notSigned = &MakeView(card.gameObject(), "NotSigned");
    p.signIn = MakeButton(*p.notSigned, "SignInButton", c.Object("signInButton"), style, atlas,
                          TextID::TEXT_SIGN_IN)
                   .button;

    p.signing = &MakeView(card.gameObject(), "Signing");
    const ConfigReader spinnerCfg = c.Object("spinner");
    SpinnerLook look;
    look.pieces = spinnerCfg.IntAtLeast("pieces", 1);
    look.radius = spinnerCfg.FloatAbove("radius", 0.f);
    look.pieceSize = spinnerCfg.FloatAbove("pieceSize", 0.f);
    look.color = Colour(spinnerCfg, "color");
    look.spinTime = spinnerCfg.FloatAbove("spinSeconds", 0.f);
    LoadingSpinner& spinner = BuildLoadingSpinner(*p.signing, atlas, look);
    // The spinner's box is derived, not configured: the ring's radius plus a whole piece on either
    // side, so that no piece sticks out. With a radius of 20 and pieces of 6 the side is 2 * (20 +
    // 6) = 52.
    const float side = 2.f * (look.radius + look.pieceSize);
    spinner.gameObject().GetComponent<RectTransform>()->Place(
        Pair(spinnerCfg, "anchor"), Pair(spinnerCfg, "position"), {side, side});
    MakeText(*p.signing, "SigningText", c.Object("signingText"), style, TextID::TEXT_SIGNING_IN,
             TextAnchor::MiddleLeft);
    return p;
}

// --- The popups -----------------------------------------------------------------------------

struct DifficultyPopup {
    // The root is what the menu shows and hides; the dialog is the component on that root which
    // answers the buttons.
    GameObject* root = nullptr;
    ChooseDifficultyDialog* dialog = nullptr;
};

DifficultyPopup BuildDifficultyPopup(GameObject& parent, const ConfigReader& c,
                                     const DialogStyle& style, const SpriteAtlas& atlas,
                                     std::vector<SpritePtr> playBackgrounds) {
    Dialog d = MakeDialog(parent, "ChooseDifficultyDialog", c, style, true,
                          TextID::TEXT_CHOOSE_DIFFICULTY);
    Button normal = MakeButton(*d.panel, "NormalButton", c.Object("normalButton"), style, atlas,
                               TextID::TEXT_NORMAL);
    Button heroic = MakeButton(*d.panel, "HeroicButton", c.Object("heroicButton"), style, atlas,
                               TextID::TEXT_HEROIC);
    // The heroic button is made of several images, and each gets its own grey effect, so that the
    // dialog can grey the button as a whole and not just its face.
    std::vector<Ref<ImageGreyEffect>> greys;
    for (UIImage* image : heroic.images) greys.push_back(&AddGreyEffect(*image));
    // The lock is a child of the heroic button, so it moves and hides with it; the dialog gets it
    // separately to switch it on its own.
    UIImage& lock = MakePicture(heroic.button->gameObject(), "Lock", c.Object("lock"), atlas);
    MakeText(*d.panel, "Hint", c.Object("hint"), style, TextID::TEXT_TIP_GAIN_LIFE);
    UIButton& close = MakeCloseButton(*d.panel, c.Object("closeButton"), style, atlas);
    auto& dialog = d.root->AddComponent<ChooseDifficultyDialog>([&](ChooseDifficultyDialog& x) {
        x.m_heroicButtonEffect = greys;
        x.m_heroicLockBadge = &lock.gameObject();
        // The list was taken by value and is moved on here, so it is empty afterwards and must not
        // be read further down.
        x.m_playBackgrounds = std::move(playBackgrounds);
    });
    // The handlers are methods of the dialog, so they can be bound only once the component exists.
    OnClick(*normal.button, dialog, &ChooseDifficultyDialog::OnBtnClicked_ChooseNormal);
    OnClick(*heroic.button, dialog, &ChooseDifficultyDialog::OnBtnClicked_ChooseHeroic);
    OnClick(close, dialog, &ChooseDifficultyDialog::OnBtnClicked_Cancel);
    return {d.root, &dialog};
}

// Music, sound and auto-run, and the language chips. The title band carries a glyph.
GameObject& BuildSettingsPopup(GameObject& parent, const ConfigReader& c, const DialogStyle& style,
                               const SpriteAtlas& atlas) {
    Dialog d = MakeDialog(parent, "SettingsDialog", c, style, true, LocalizationData::kNoText);
    MakePicture(*d.panel, "TitleIcon", c.Object("titleIcon"), atlas);
    const std::vector<ConfigReader> places = c.Array("toggles");
    // The loop below reads places 0 to 2 without a check of its own, so the count is tested before
    // any toggle is built.
    if (places.size() != 3) c.Fail("toggles", "expected the places of music, sound, auto-run");
    // The order is the contract with the config: entry 0 places music, 1 sound and 2 auto-run.
    // Swapping two lines here swaps the buttons on screen without any error.
    const ToggleButton* toggles[] = {&BuildMusicButton(*d.panel, atlas),
                                     &BuildSoundButton(*d.panel, atlas),
                                     &BuildAutoRunButton(*d.panel, atlas)};
    for (size_t i = 0; i < 3; ++i)
        PlaceBy(*toggles[i]->gameObject().GetComponent<RectTransform>(), places[i]);
    PlaceBy(BuildLanguageGroup(*d.panel, atlas), c.Object("languages"));
    UIButton& ok =
        *MakeButton(*d.panel, "OkButton", c.Object("okButton"), style, atlas, TextID::TEXT_OKEY)
             .button;
    // OK and the corner button get the same handler and just hide the popup, so neither of them
    // confirms or undoes a change.
    CloseOnClick(ok, *d.root);
    CloseOnClick(MakeCloseButton(*d.panel, c.Object("closeButton"), style, atlas), *d.root);
    return *d.root;
}

}  // namespace

// --- The whole menu -------------------------------------------------------------------------

MainMenu& BuildMenuScene(Runtime& rt, const SceneContext& ctx) {
    const ConfigReader& file = *ctx.menuScene;
    const SpriteAtlas& atlas = *ctx.atlas;
    // The dialogs' look is read from the play scene's HUD, so a change there also changes the
    // menu's popups. The one style read from it is passed to the builders below.
    const ConfigReader dialogsCfg = ctx.playScene->Object("hud").Object("dialogs");
    const DialogStyle style = DialogStyle::Read(dialogsCfg, atlas);
    // A runtime without a renderer is allowed, as in a headless run; the clear colour is then
    // skipped.
    if (Renderer* r = rt.FindModule<Renderer>()) r->SetClearColor(Colour(file, "clearColor"));

    Canvas& canvas = CreateCanvas(rt, "MainMenu");
    canvas.sortingOrder = file.Int("sortingOrder");
    GameObject& root = canvas.gameObject();
    AddCoverPicture(root, file.Object("background"), atlas);
    UIImage& logo = MakePicture(root, "Logo", file.Object("logo"), atlas);

    // The avatar callback given to MainMenu below finds this manager through
    // AvatarManager::Instance and returns no sprite while there is none.
    BuildAvatarManager(rt, ctx.avatars->Object("manager"), ctx.atlas);
    const Profile profile =
        BuildProfile(root, file.Object("profile"), ctx.avatars->Object("button"), style, atlas);

    RectTransform& column =
        MakeStack(root, "MenuButtons", file.Object("buttons"), UILayoutGroup::Direction::Vertical);
    const ConfigReader buttons = file.Object("buttons");
    Button resume = MakeButton(column.gameObject(), "ResumeButton", buttons.Object("resume"), style,
                               atlas, TextID::TEXT_RESUME_LEVEL);
    Button newGame = MakeButton(column.gameObject(), "NewGameButton", buttons.Object("newGame"),
                                style, atlas, TextID::TEXT_NEW_GAME);
    const ConfigReader rowCfg = buttons.Object("row");
    // The row is itself an item of the column, so it moves up with the rest when the resume button
    // is hidden, and its own buttons close up sideways.
    RectTransform& row =
        MakeStack(column.gameObject(), "MoreButtons", rowCfg, UILayoutGroup::Direction::Horizontal);
    Button leaderboard = MakeButton(row.gameObject(), "LeaderboardButton",
                                    rowCfg.Object("leaderboard"), style, atlas,
                                    TextID::TEXT_LEADERBOARD);
    Button guide = MakeButton(row.gameObject(), "GuideButton", rowCfg.Object("guide"), style, atlas,
                              TextID::TEXT_GUIDE);

    const ConfigReader corner = file.Object("cornerButtons");
    RectTransform& cornerRow =
        MakeStack(root, "CornerButtons", corner, UILayoutGroup::Direction::Horizontal);
    Button settings = MakeButton(cornerRow.gameObject(), "SettingsButton", corner.Object("settings"),
                                 style, atlas, LocalizationData::kNoText);
    Button privacy = MakeButton(cornerRow.gameObject(), "PrivacyButton", corner.Object("privacy"),
                                style, atlas, LocalizationData::kNoText);
    Button exit = MakeButton(cornerRow.gameObject(), "ExitButton", corner.Object("exit"), style,
                             atlas, LocalizationData::kNoText);

    // The portrait section repeats just the entries that are placed differently; texts, sprites
    // and the buttons inside the stacks come from the main section in both shapes.
    const ConfigReader portrait = file.Object("portrait");
    root.AddComponent<MenuLayout>([&](MenuLayout& l) {
        l.m_canvas = &canvas;
        l.m_landscapeReference = Size(file, "referenceResolution");
        l.m_portraitReference = Size(portrait, "referenceResolution");
        // Each piece is registered with its landscape entry first and its portrait entry second. A
        // new piece placed directly on the canvas needs both entries and a line here, or it is
        // left out when the layout changes shape.
        l.Add(logo.rectTransform(), file.Object("logo"), portrait.Object("logo"));
        l.Add(*profile.card, file.Object("profile"), portrait.Object("profile"));
        l.Add(column, buttons, portrait.Object("buttons"));
        l.Add(cornerRow, corner, portrait.Object("cornerButtons"));
    });

    RectTransform& popupsRect = CreateUIObject(root, "Popups");
    // The popups' parent spans the whole canvas, so they are placed against the window and not
    // against any of the menu's pieces.
    popupsRect.Stretch();
    GameObject& popups = popupsRect.gameObject();
    const ConfigReader popupCfg = file.Object("popups");
    // The difficulty dialog receives the board backgrounds listed for the play scene, so the two
    // use one list and a picture added there needs no change here.
    DifficultyPopup difficulty =
        BuildDifficultyPopup(popups, popupCfg.Object("chooseDifficulty"), style, atlas,
                             ctx.playScene->Object("board").Sprites("backgrounds", atlas));
    GameObject& settingsPopup =
        BuildSettingsPopup(popups, popupCfg.Object("settings"), style, atlas);
    LeaderboardListView& leaderboardView = BuildLeaderboardPopup(popups, *ctx.leaderboard, atlas);
    // The guide keeps a pointer to the context for playing its clips, so the context must live as
    // long as this menu does.
    GuideDialog& guidePopup = BuildGuide(popups, ctx);
    ChangeAvatarDialog& avatarDialog = BuildChangeAvatarDialog(popups, *ctx.avatars, atlas);
    BuildConfirmDialog(root, dialogsCfg, atlas);

    // Comes after the buttons, the card and the popups because it takes pointers to them. A popup
    // added later has to be built above this point to be handed over.
    MainMenu& menu = root.AddComponent<MainMenu>([&](MainMenu& m) {
        m.m_resumeButton = resume.button;
        // The menu gets the leaderboard button's whole object, so that it can be taken out of the
        // row, which then closes up.
        m.m_leaderboardButton = &leaderboard.button->gameObject();
        m.m_changeAvatarDialog = &avatarDialog.gameObject();
        m.m_leaderboardPopup = leaderboardView.m_leaderboardPopup;
        m.m_chooseModePopup = difficulty.root;
        m.m_guidePopup = &guidePopup.gameObject();
        m.m_settingsPopup = &settingsPopup;
        m.m_signedParent = profile.signedIn;
        m.m_notSignedParent = profile.notSigned;
        m.m_signingParent = profile.signing;
        m.m_playerAvatar = profile.avatar->m_avatar;
        m.m_playerName = profile.name;
        // Showing an avatar also puts its frame under it; a stored id outside the offered ones
        // shows the nearest.
        Ref<AvatarButton> picture = profile.avatar;
        // Called by the menu with a player's avatar id. Both lookups are made at each call, since
        // the button or the manager may be gone by then; the answer is then no sprite.
        m.m_avatarSprite = [picture](int id) -> SpritePtr {
            AvatarButton* button = picture.Get();
            const AvatarManager* avatars = AvatarManager::Instance.Get();
            if (!button || !avatars) return nullptr;
            // The id has to be set before the next line, which reads the sprite back from the
            // button's image; the other way round it would return the previous avatar.
            button->SetAvatarId(avatars->ClampId(id));
            return button->m_avatar->sprite;
        };
        m.m_privacyPolicyUrl = file.String("privacyPolicyUrl");
    });
    OnClick(*resume.button, menu, &MainMenu::OnBtnClicked_ResumeGame);
    OnClick(*newGame.button, menu, &MainMenu::OnBtnClicked_NewGame);
    OnClick(*leaderboard.button, menu, &MainMenu::OnBtnClicked_ShowLeaderboard);
    OnClick(*guide.button, menu, &MainMenu::OnBtnClicked_Guide);
    OnClick(*settings.button, menu, &MainMenu::OnBtnClicked_Settings);
    OnClick(*privacy.button, menu, &MainMenu::OnBtnClicked_PrivacyPolicy);
    OnClick(*exit.button, menu, &MainMenu::OnBtnClicked_ExitGame);
    OnClick(*profile.signIn, menu, &MainMenu::OnBtnClicked_Signing);
    // The handler is assigned and not added, so it replaces one set before. It goes through a Ref,
    // as the button may outlast the menu.
    profile.avatar->ClickHandler = [ref = Ref<MainMenu>(&menu)](AvatarButton&) {
        if (MainMenu* m = ref.Get()) m->OnBtnClicked_ChangeAvatar();
    };
    // Closes the loop for a changed avatar: a click on the card opens the dialog, the dialog
    // reports the change here, and the menu then refreshes the picture on the card.
    avatarDialog.OnChangedAvatar = [ref = Ref<MainMenu>(&menu)] {
        if (MainMenu* m = ref.Get()) m->UpdatePlayerAvatar();
    };
    if (ctx.openGuide) {
        // The request is used up even though the context is const here, so coming back to the menu
        // later does not open the guide again.
        ctx.openGuide = false;
        rt.CreateObject("OpenGuide").AddComponent<OpenGuideAtStart>(
            [&](OpenGuideAtStart& o) { o.menu = &menu; });
    }
    // Unlike the guide request, this flag stays set, so each menu built with this context gets an
    // auto player.
    if (ctx.autoplay) rt.CreateObject("AutoPlayer").AddComponent<AutoPlayer>();
    return menu;
}
