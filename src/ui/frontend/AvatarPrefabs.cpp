/*
 * Builds the avatar objects from configuration: the manager that knows the sprites, the avatar
 * button, and the dialog for choosing another avatar. Numbers are read with their limits and
 * sprite names are checked against the atlas while building, so mistakes are reported against
 * their field instead of showing up later as blank images. DressAvatarButton is the shared core:
 * both the prefab given to the dialog and the single button built under a parent go through it.
 */
#include "ui/frontend/AvatarPrefabs.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILayoutGroup.h"
#include "engine/ui/UIText.h"
#include "game/state/ConfigReader.h"
#include "localization/LocalizationText.h"
#include "ui/frontend/AvatarButton.h"
#include "ui/frontend/AvatarManager.h"
#include "ui/frontend/ChangeAvatarDialog.h"
#include "ui/frontend/ClickAudioButton.h"
#include "ui/frontend/ImageGreyEffect.h"
#include "ui/frontend/LayoutConfig.h"
#include "ui/frontend/WidgetPrefabs.h"

using namespace engine;
using namespace config_limits;
using TextID = LocalizationData::TextID;

namespace {

// Also the upper limit for the first id, the round count and the grid's columns; the highest id
// that can be configured is therefore 1000 + 1000 - 1 = 1999.
constexpr int kMaxAvatars = 1000;  // pictures in the avatar choice

// Reports a name the atlas lacks against the field it was read from.
std::string SpriteName(const ConfigReader& c, const std::string& field, const SpriteAtlas& atlas) {
    const std::string name = c.String(field);
    if (!atlas.Has(name)) c.Fail(field, "no sprite \"" + name + "\" in the atlas");
    return name;
}

// The frame's two states, entered whenever "IsHighlight" says so, on real time.
AnimatorDef FrameAnimatorDef() {
    using Kind = AnimatorCondition::Kind;
    AnimatorDef def;
    def.states = {{AvatarButton::kNormalState, {}, 1.f, false, true},
                  {AvatarButton::kHighlightState, {}, 1.f, false, true}};
    // Both transitions start from any state and test the same bool for opposite values, so the
    // bool alone decides the state. The default state and the bool's initial false agree with each
    // other, and with AvatarButton's own flag, which starts out not highlighted.
    def.transitions = {
        {AnimatorTransitionDef::kAnyState,
         AvatarButton::kHighlightState,
         {{Kind::IsTrue, AvatarButton::kIsHighlightParameter}}},
        {AnimatorTransitionDef::kAnyState,
         AvatarButton::kNormalState,
         {{Kind::IsFalse, AvatarButton::kIsHighlightParameter}}},
    };
    def.defaultState = AvatarButton::kNormalState;
    def.bools = {{AvatarButton::kIsHighlightParameter, false}};
    def.unscaledTime = true;
    return def;
}

// The configurable part of a button's appearance, read once and then copied around by value. A
// highlightSeconds of 0 is allowed and makes the button change size at once, while the scale has
// to be above 0.
struct ButtonLook {
    float pictureInset = 0.f;
    float highlightScale = 1.f;
    float highlightSeconds = 0.f;

    static ButtonLook Read(const ConfigReader& c) {
        ButtonLook look;
        look.pictureInset = c.FloatAtLeast("pictureInset", 0.f, kMaxScreenUnits);
        look.highlightScale = c.FloatAbove("highlightScale", 0.f, 10.f);
        look.highlightSeconds = c.FloatAtLeast("highlightSeconds", 0.f, kMaxSeconds);
        return look;
    }
};

// The avatar button on `root`, which has a RectTransform.
void DressAvatarButton(GameObject& root, const ButtonLook& look) {
    // The frame is created before the picture so that the picture lies over it. Both start without
    // a sprite; AvatarButton::SetAvatarId supplies them.
    UIImage& frame = CreateImage(root, "Frame", nullptr);
    frame.preserveAspect = true;
    frame.rectTransform().Stretch();
    UIImage& picture = CreateImage(root, "Picture", nullptr);
    picture.preserveAspect = true;
    // Lets clicks pass through the picture to the frame, which is the button's target graphic.
    picture.raycastTarget = false;
    const float inset = look.pictureInset;
    picture.rectTransform().Stretch(inset, inset, inset, inset);
    UIButton& button = root.AddComponent<UIButton>([&](UIButton& b) { b.targetGraphic = &frame; });
    Animator& animator =
        root.AddComponent<Animator>([](Animator& a) { a.definition = FrameAnimatorDef(); });
    // Added after the images and the animator because it refers to all three; Awake needs
    // m_frameAnimator to subscribe to the state changes.
    AvatarButton& avatar = root.AddComponent<AvatarButton>([&](AvatarButton& a) {
        a.m_avatar = &picture;
        a.m_avatarFrame = &frame;
        a.m_frameAnimator = &animator;
        a.m_highlightScale = look.highlightScale;
        a.m_highlightSeconds = look.highlightSeconds;
    });
    // The click handler goes through a Ref, checked at each click, and not through the local
    // reference.
    Ref<AvatarButton> ref = &avatar;
    button.onClick.Add([ref] {
        if (AvatarButton* a = ref.Get()) a->OnBtnClicked();
    });
    root.AddComponent<ClickAudioButton>();
}

}  // namespace

// Needs a non-null atlas, which is dereferenced for the checks. The manager shares ownership of it
// through m_avatarAtlas.
AvatarManager& BuildAvatarManager(Runtime& runtime, const ConfigReader& c,
                                  std::shared_ptr<const SpriteAtlas> atlas) {
    GameObject& o = runtime.CreateObject("AvatarManager");
    return o.AddComponent<AvatarManager>([&](AvatarManager& m) {
        m.m_avatarAtlas = atlas;
        m.m_avatarCount = c.Int("avatarCount", 1, kMaxAvatars);
        m.m_firstAvatarIndex = c.Int("firstAvatarIndex", 0, kMaxAvatars);
        m.m_roundAvatarCount = c.Int("roundAvatarCount", 0, kMaxAvatars);
        m.m_atlasNameFormat = c.String("atlasNameFormat");
        if (m.m_atlasNameFormat.find("{0}") == std::string::npos)
            c.Fail("atlasNameFormat", "expected a name with {0} where the id goes");
        // Relies on the count, first id and name format read above, so those must be set first.
        // With first id 1 and 8 avatars it looks up the names for ids 1 to 8, so a gap in the set
        // is found here.
        for (int id = m.m_firstAvatarIndex; id <= m.LastAvatarIndex(); ++id)
            if (!atlas->Has(m.AvatarName(id)))
                c.Fail("atlasNameFormat", "no sprite \"" + m.AvatarName(id) + "\" in the atlas");
        m.m_roundBackgroundName = SpriteName(c, "roundBackground", *atlas);
        m.m_squareBackgroundName = SpriteName(c, "squareBackground", *atlas);
        m.m_roundHighlightName = SpriteName(c, "roundHighlight", *atlas);
        m.m_squareHighlightName = SpriteName(c, "squareHighlight", *atlas);
    });
}

Prefab AvatarButtonPrefab(const ConfigReader& button) {
    // Read now and captured by value, so the configuration is checked when the prefab is made and
    // the returned function does not need the reader any more.
    const ButtonLook look = ButtonLook::Read(button);
    return [look](GameObject& root) {
        // DressAvatarButton expects a RectTransform on the root, so it has to be added first.
        root.AddComponent<RectTransform>();
        DressAvatarButton(root, look);
    };
}

AvatarButton& BuildAvatarButton(GameObject& parent, const ConfigReader& button) {
    RectTransform& root = CreateUIObject(parent, "AvatarButton");
    DressAvatarButton(root.gameObject(), ButtonLook::Read(button));
    return *root.gameObject().GetComponent<AvatarButton>();
}

// Reads two parts of `file`: "dialog" for the popup's layout and "button" for the avatars inside
// it. The grid is left empty here; the dialog receives it as a parent together with the prefab to
// fill it.
ChangeAvatarDialog& BuildChangeAvatarDialog(GameObject& canvasRoot, const ConfigReader& file,
                                            const SpriteAtlas& atlas) {
    const ConfigReader c = file.Object("dialog");
    RectTransform& panel =
        layout::MakePopup(canvasRoot, "ChangeAvatarDialog", c, atlas, TextID::TEXT_CHANGE_AVATAR);
    // The dialog component goes on the panel's parent, the popup's root, while the widgets are
    // placed on the panel itself.
    GameObject& root = *panel.gameObject().Parent();
    GameObject& p = panel.gameObject();

    const ConfigReader gridCfg = c.Object("grid");
    RectTransform& grid = CreateUIObject(p, "Avatars");
    layout::PlaceBy(grid, gridCfg);
    grid.gameObject().AddComponent<UILayoutGroup>([&](UILayoutGroup& g) {
        g.direction = UILayoutGroup::Direction::Grid;
        g.columns = gridCfg.Int("columns", 1, kMaxAvatars);
        g.cellSize = gridCfg.Size("cellSize", kMaxScreenUnits);
        g.spacing = gridCfg.Pair("spacing", -kMaxScreenUnits, kMaxScreenUnits);
        g.childAlignment = TextAnchor::MiddleCenter;
    });

    const ConfigReader hintCfg = c.Object("hint");
    LocalizationText& hint =
        BuildLocalizedText(p, "Hint", TextID::TEXT_ADS_CHANGE, hintCfg.FloatAbove("fontSize", 0.f, kMaxFontSize));
    hint.m_text->color = palette::kInkSoft;
    hint.m_text->bestFit = true;
    // The text may shrink to fit down to 60% of its configured size: 30 can go down to 18.
    hint.m_text->minSize = hintCfg.FloatAbove("fontSize", 0.f, kMaxFontSize) * 0.6f;
    layout::PlaceBy(hint.m_text->rectTransform(), hintCfg);

    // Filled by MakeButton for the change button; each image collected gets a grey effect, and the
    // dialog receives them all to grey the button as a whole. The list must be complete before the
    // dialog is created below.
    std::vector<UIImage*> changeImages;
    UIButton& cancel =
        layout::MakeButton(p, "CancelButton", c.Object("cancelButton"), atlas, TextID::TEXT_CANCEL);
    UIButton& change = layout::MakeButton(p, "ChangeButton", c.Object("changeButton"), atlas,
                                          TextID::TEXT_CHANGE, &changeImages);
    std::vector<Ref<ImageGreyEffect>> greys;
    for (UIImage* image : changeImages) greys.push_back(&AddGreyEffect(*image));

    const ConfigReader buttonCfg = file.Object("button");
    ChangeAvatarDialog& dialog = root.AddComponent<ChangeAvatarDialog>([&](ChangeAvatarDialog& d) {
        d.m_avatarPrefab = AvatarButtonPrefab(buttonCfg);
        d.m_avatarParent = &grid.gameObject();
        d.m_changeButtonEffect = greys;
    });
    // Wired last, since both handlers need the dialog to exist.
    layout::OnClick(cancel, dialog, &ChangeAvatarDialog::OnBtnClicked_Cancel);
    layout::OnClick(change, dialog, &ChangeAvatarDialog::OnBtnClicked_Change);
    return dialog;
}
