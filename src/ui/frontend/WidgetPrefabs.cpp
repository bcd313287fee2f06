/*
 * Assembles interface widgets from game objects, images, texts and components. Toggles and
 * language chips share one path: a click calls the toggle component, which sets a bool on its
 * animator, and the animator's callbacks then swap sprites. In a popup, PopIn scales the panel
 * while ScreenFit scales the dialog object around it, so the two do not overwrite each other.
 * Callbacks that outlive a builder hold Ref handles and copies, and test each handle before using
 * it.
 */
#include "ui/frontend/WidgetPrefabs.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AdsService.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweener.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILayoutGroup.h"
#include "engine/ui/UIText.h"
#include "localization/LanguageButton.h"
#include "localization/LanguageManager.h"
#include "localization/LocalizationText.h"
#include "ui/frontend/ClickAudioButton.h"
#include "ui/frontend/ImageGreyEffect.h"
#include "ui/frontend/LoadingSpinner.h"
#include "ui/frontend/MusicButton.h"
#include "ui/frontend/ShrinkPopup.h"
#include "ui/frontend/SoundButton.h"
#include "ui/frontend/ToggleAutoRunButton.h"

using namespace engine;

namespace {

// Shared by ToggleAnimatorDef, which names its states with them, and AddToggleAnimator, which
// tells on from off by comparing the entered name with kOnState.
constexpr const char* kOnState = "On";
constexpr const char* kOffState = "Off";

// The pair of sprite names stored under `key` of the atlas set `set`, or the fallback pair.
std::pair<std::string, std::string> AtlasPair(const SpriteAtlas& atlas, const char* set,
                                              const char* key, const char* on, const char* off) {
    std::vector<std::string> names = atlas.SetValueList(set, key);
    // A list of fewer than two names is dropped whole, so an atlas name is not paired with a
    // fallback one; names after the second are ignored.
    if (names.size() >= 2) return {names[0], names[1]};
    return {on, off};
}

// A label in the game's caption style: bold white with an ink shadow, one line shrunk to fit.
void CaptionStyle(UIText& text) {
    text.bold = true;
    text.wrap = false;
    text.bestFit = true;
    text.minSize = 16.f;
    text.color = Color::White();
    text.shadowColor = palette::kInk;
    text.shadowOffset = {0.f, 2.f};
}

// Calls `OnBtnClicked` of the toggle at every click of `button`, for as long as it lives.
void WireClick(UIButton& button, ToggleButton& toggle) {
    // The click goes through a base-class handle, but OnBtnClicked is virtual, so a derived toggle
    // such as MusicButton still runs its own version and stores its setting.
    Ref<ToggleButton> ref(&toggle);
    button.onClick.Add([ref] {
        if (ToggleButton* t = ref.Get()) t->OnBtnClicked();
    });
}

// The animation controller of a toggle whose frames are sprites shown on `face`; `onState`
// is told each state entered ("On" / "Off").
Animator& AddToggleAnimator(GameObject& o, const SpriteAtlas& atlas, UIImage& face,
                            const std::string& onFrame, const std::string& offFrame,
                            std::function<void(bool)> onState) {
    // Both sprites are looked up now and travel with the frame callback, which runs after the
    // atlas reference is out of reach.
    std::map<std::string, SpritePtr> frames = {{onFrame, atlas.Get(onFrame)},
                                               {offFrame, atlas.Get(offFrame)}};
    Ref<UIImage> faceRef(&face);
    // The setup lambda may capture by reference because it is used only during this call; the
    // callbacks it installs live on and so capture by value.
    return o.AddComponent<Animator>([&](Animator& a) {
        a.definition = ToggleAnimatorDef(onFrame, offFrame);
        a.onFrame = [faceRef, frames](const std::string& name) {
            auto it = frames.find(name);
            // An unknown frame name, a missing sprite or a destroyed image leaves the current
            // picture as it is.
            if (UIImage* image = faceRef.Get(); image && it != frames.end() && it->second)
                image->sprite = it->second;
        };
        if (onState)
            a.OnStateEntered.Add([onState](const std::string& s) { onState(s == kOnState); });
    });
}

// T must derive from ToggleButton, since its m_animator is set here and WireClick takes it as that
// base.
template <typename T>
T& BuildToggle(GameObject& parent, const SpriteAtlas& atlas, const std::string& name,
               const ToggleSkin& skin) {
    RectTransform& root = CreateUIObject(parent, name);
    // The 92-unit badge and the 60-unit switch use 152 of the 164 units of height, leaving 12
    // spare.
    root.sizeDelta = {140.f, 164.f};
    GameObject& o = root.gameObject();

    // Stays empty for a skin without iconOn, and the state callback below then has no glyph to
    // change.
    Ref<UIImage> icon;
    if (!skin.iconOn.empty()) {
        UIImage& badge = CreateImage(o, "Badge", atlas.Get(skin.badge));
        badge.preserveAspect = true;
        badge.rectTransform().Place({0.5f, 0.f}, {0.f, 0.f}, {92.f, 92.f});
        UIImage& glyph = CreateImage(badge.gameObject(), "Icon", atlas.Get(skin.iconOff));
        glyph.preserveAspect = true;
        glyph.raycastTarget = false;
        glyph.rectTransform().Place({0.5f, 0.5f}, {0.f, -3.f}, {58.f, 58.f});
        icon = &glyph;
    }
    // Built with the off sprite, to agree with the animator's default state until the toggle sets
    // "IsOn".
    UIImage& face = CreateImage(o, "Switch", atlas.Get(skin.switchOff));
    face.preserveAspect = true;
    face.rectTransform().Place({0.5f, 1.f}, {0.f, 0.f}, {116.f, 60.f});

    UIButton& button = o.AddComponent<UIButton>([&](UIButton& b) { b.targetGraphic = &face; });
    SpritePtr iconOn = skin.iconOn.empty() ? nullptr : atlas.Get(skin.iconOn);
    SpritePtr iconOff = skin.iconOff.empty() ? nullptr : atlas.Get(skin.iconOff);
    // One state change drives two callbacks: the frame callback swaps the switch face, and the
    // state callback swaps the icon.
    Animator& animator = AddToggleAnimator(o, atlas, face, skin.switchOn, skin.switchOff,
                                           [icon, iconOn, iconOff](bool on) {
                                               if (UIImage* glyph = icon.Get())
                                                   glyph->sprite = on ? iconOn : iconOff;
                                           });
    // The animator has to exist before the toggle, which stores its address, and the toggle before
    // its click can be wired.
    T& toggle = o.AddComponent<T>([&](T& t) { t.m_animator = &animator; });
    WireClick(button, toggle);
    o.AddComponent<ClickAudioButton>();
    return toggle;
}

ToggleSkin SettingSkin(const SpriteAtlas& atlas, const char* key, const char* on, const char* off) {
    ToggleSkin skin;
    // std::tie writes the returned pair straight into two fields of the skin. Only this icon pair
    // depends on `key`; the switch pair below is common to the settings toggles, and the badge
    // keeps its default.
    std::tie(skin.iconOn, skin.iconOff) = AtlasPair(atlas, "toggles", key, on, off);
    std::tie(skin.switchOn, skin.switchOff) =
        AtlasPair(atlas, "toggles", "switch", "ui_toggle_on", "ui_toggle_off");
    return skin;
}

// A language's own name, the same in every interface language.
const char* NativeName(LocalizationData::LangID lang) {
    // Every id other than VIETNAMESE reads as English, here and in FlagSprite, so adding a
    // language means extending both.
    return lang == LocalizationData::LangID::VIETNAMESE ? "Tiếng Việt" : "English";
}

std::string FlagSprite(const SpriteAtlas& atlas, LocalizationData::LangID lang) {
    const bool vi = lang == LocalizationData::LangID::VIETNAMESE;
    // A name in the atlas set wins over the built-in one: Vietnamese uses the entry "Vietnamese"
    // if there is one, otherwise "flag_vi".
    return atlas.SetValue("languages", vi ? "Vietnamese" : "English")
        .value_or(vi ? "flag_vi" : "flag_en");
}

// Pops a panel in when its object opens (AddPopIn).
class PopIn : public Component {
public:
    Ref<RectTransform> panel;
    Ref<CanvasGroup> group;
    float seconds = 0.f;
    float fromScale = 1.f;

    void OnEnable() override {
        Tweener* tweener = runtime().FindModule<Tweener>();
        RectTransform* rt = panel.Get();
        CanvasGroup* g = group.Get();
        // Leaves before anything is changed. Setting alpha to 0 with no tweener to raise it again
        // would keep the panel invisible.
        if (!tweener || !rt || !g || seconds <= 0.f) return;
        // The tweens are given only a target, so the start values must be put back at each
        // opening; otherwise a second opening would tween from 1 to 1 and show no motion.
        rt->localScale = {fromScale, fromScale};
        g->alpha = 0.f;
        tweener->ScaleTo(*rt, {1.f, 1.f}, seconds).SetEase(Ease::OutBack).SetUnscaledTime();
        // The fade takes 60% of the time: with `seconds` 0.5 the panel is opaque after 0.3 s,
        // while its scale is still settling until 0.5 s.
        tweener->FadeAlpha(*g, 1.f, seconds * 0.6f).SetEase(Ease::OutQuad).SetUnscaledTime();
    }
};

// Scales its dialog's object to the screen (AddScreenFit).
constexpr float kMinScreenScale = 0.1f;
class ScreenFit : public Component {
public:
    Ref<RectTransform> panel;
    float margin = 0.f;
    float maxScale = 1.f;

    // Fitting on enable gives the dialog its scale as it opens; the repeat in LateUpdate follows a
    // resized window or a banner whose height changes.
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit() {
        const Canvas* canvas = Canvas::Of(gameObject());
        RectTransform* self = GetComponent<RectTransform>();
        const RectTransform* p = panel.Get();
        // The panel's size is the divisor below, so a zero or negative side must not get through.
        if (!canvas || !self || !p || p->sizeDelta.x <= 0.f || p->sizeDelta.y <= 0.f) return;
        // The banner is drawn over everything: the dialog keeps to the room above it.
        const AdsService* ads = runtime().FindModule<AdsService>();
        // The banner is measured in pixels and the layout in canvas units: 100 pixels at a scale
        // factor of 2 take 50 units.
        const float banner = ads ? ads->BannerHeightPixels() / canvas->ScaleFactor() : 0.f;
        Vec2 room = canvas->Size();
        room.y -= banner;
        // The tighter axis decides. A panel of 800 x 600 with margin 20 on a 1280 x 720 canvas
        // without a banner gives min(1240 / 800, 680 / 600), about 1.13.
        const float fit = std::min((room.x - 2.f * margin) / p->sizeDelta.x,
                                   (room.y - 2.f * margin) / p->sizeDelta.y);
        // A screen too narrow or too short for the dialog shrinks it to fit, so that no part
        // of it (its close button) is ever off the screen; a roomy one grows it up to maxScale.
        const float scale = std::clamp(fit, kMinScreenScale, std::max(1.f, maxScale));
        self->localScale = {scale, scale};
        // The middle of the room above the banner lies half a banner higher than the middle of the
        // screen, and up is negative y: a banner of 50 units gives -25.
        self->anchoredPosition.y = -banner * 0.5f;
    }
};

}  // namespace

// --- Toggles ----------------------------------------------------------------------------------

AnimatorDef ToggleAnimatorDef(const std::string& onFrame, const std::string& offFrame) {
    using Kind = AnimatorCondition::Kind;
    AnimatorDef def;
    def.states = {{kOffState, {offFrame}, 1.f, false, true},
                  {kOnState, {onFrame}, 1.f, false, true}};
    // The two conditions are opposites, so either value of the bool matches exactly one
    // transition, whichever state is current.
    def.transitions = {
        {AnimatorTransitionDef::kAnyState,
         kOnState,
         {{Kind::IsTrue, ToggleButton::kIsOnParameter}}},
        {AnimatorTransitionDef::kAnyState,
         kOffState,
         {{Kind::IsFalse, ToggleButton::kIsOnParameter}}},
    };
    def.defaultState = kOffState;
    // The bool starts false to agree with the default state "Off"; the animator has nothing to
    // change until a toggle sets it to true.
    def.bools = {{ToggleButton::kIsOnParameter, false}};
    def.unscaledTime = true;
    return def;
}

// The plain toggle takes its whole skin from the caller, while the settings toggles below get
// theirs from SettingSkin, with the names they pass as fallbacks for the atlas entries.
ToggleButton& BuildToggleButton(GameObject& parent, const SpriteAtlas& atlas,
                                const std::string& name, const ToggleSkin& skin) {
    return BuildToggle<ToggleButton>(parent, atlas, name, skin);
}

MusicButton& BuildMusicButton(GameObject& parent, const SpriteAtlas& atlas,
                              const std::string& name) {
    return BuildToggle<MusicButton>(parent, atlas, name,
                                    SettingSkin(atlas, "music", "icon_music_on", "icon_music_off"));
}

SoundButton& BuildSoundButton(GameObject& parent, const SpriteAtlas& atlas,
                              const std::string& name) {
    return BuildToggle<SoundButton>(parent, atlas, name,
                                    SettingSkin(atlas, "sound", "icon_sound_on", "icon_sound_off"));
}

ToggleAutoRunButton& BuildAutoRunButton(GameObject& parent, const SpriteAtlas& atlas,
                                        const std::string& name) {
    return BuildToggle<ToggleAutoRunButton>(
        parent, atlas, name, SettingSkin(atlas, "auto_run", "icon_autorun_on", "icon_autorun_off"));
}

// --- Language buttons -------------------------------------------------------------------------

RectTransform& BuildLanguageGroup(GameObject& parent, const SpriteAtlas& atlas,
                                  const std::string& name) {
    RectTransform& row = CreateUIObject(parent, name);
    // Exactly two chips and one gap: 2 x 220 + 12 = 452. A third language would need 3 x 220 + 2 x
    // 12 = 684.
    row.sizeDelta = {452.f, 72.f};
    row.gameObject().AddComponent<UILayoutGroup>([](UILayoutGroup& g) {
        g.direction = UILayoutGroup::Direction::Horizontal;
        g.spacing = {12.f, 0.f};
        g.childAlignment = TextAnchor::MiddleCenter;
        g.stretchCrossAxis = true;
    });
    // The index is cast straight to an id, so the ids must run from 0 to kLanguageCount - 1
    // without gaps, and their order is the order of the chips.
    for (int i = 0; i < LocalizationData::kLanguageCount; ++i)
        BuildLanguageButton(row.gameObject(), atlas, static_cast<LocalizationData::LangID>(i));
    return row;
}

LanguageButton& BuildLanguageButton(GameObject& group, const SpriteAtlas& atlas,
                                    LocalizationData::LangID language) {
    const std::string offSkin = "ui_button_teal", onSkin = "ui_button_green";
    // The chip image is both the button's target and the toggle's face, so the animator swaps the
    // skin of the whole chip and no separate switch is needed.
    UIImage& chip = CreateImage(group, std::string("Language_") + NativeName(language),
                                atlas.Get(offSkin), true);
    chip.rectTransform().sizeDelta = {220.f, 72.f};
    GameObject& o = chip.gameObject();

    // The face sinks a little when pressed; flag, name and check mark sink with it.
    UIImage& flag = CreateImage(o, "Flag", atlas.Get(FlagSprite(atlas, language)));
    flag.preserveAspect = true;
    flag.raycastTarget = false;
    flag.rectTransform().Place({0.f, 0.5f}, {14.f, -3.f}, {50.f, 50.f});
    UIText& label = CreateText(o, "Label", NativeName(language), 24.f);
    CaptionStyle(label);
    // The flag covers 14 to 64 units from the left edge, so an inset of 70 keeps the name 6 units
    // clear of it.
    label.rectTransform().Stretch(70.f, 6.f, 14.f, 12.f);
    // The name is set in its own language's face whatever the interface language is.
    if (LanguageManager* manager = LanguageManager::Instance.Get()) {
        const size_t i = size_t(language);
        // The bold face is preferred and the regular one used where a language has no bold. Both
        // font lists are indexed by language id and need an entry for each.
        label.font = manager->m_localizationBoldFonts[i] ? manager->m_localizationBoldFonts[i]
                                                         : manager->m_localizationFonts[i];
    }
    // A ticked badge on the corner of the chosen chip, so the choice does not rest on colour.
    UIImage& check = CreateImage(o, "Check", atlas.Get("ui_checkbox_on"));
    check.preserveAspect = true;
    check.raycastTarget = false;
    check.rectTransform().Place({1.f, 0.f}, {10.f, -12.f}, {36.f, 36.f});
    // Hidden at first like the off skin; the state callback below shows it on entering "On" and
    // hides it on entering "Off".
    check.SetEnabled(false);

    UIButton& button = o.AddComponent<UIButton>([&](UIButton& b) {
        b.targetGraphic = &chip;
        b.pressedContentOffset = {0.f, 4.f};
    });
    Ref<UIImage> checkRef(&check);
    Animator& animator = AddToggleAnimator(o, atlas, chip, onSkin, offSkin, [checkRef](bool on) {
        if (UIImage* c = checkRef.Get()) c->SetEnabled(on);
    });
    // The language and the animator are both set during setup, before the click is wired, so a
    // click cannot find the chip half configured.
    LanguageButton& toggle = o.AddComponent<LanguageButton>([&](LanguageButton& b) {
        b.m_language = language;
        b.m_animator = &animator;
    });
    WireClick(button, toggle);
    o.AddComponent<ClickAudioButton>();
    return toggle;
}

// --- Labels, buttons and popups ---------------------------------------------------------------

LocalizationText& AddLocalizationText(UIText& text, LocalizationData::TextID id) {
    // The component goes on the text's own object and is given the widget to write to, so callers
    // can create the text empty and leave its wording to the table id.
    return text.gameObject().AddComponent<LocalizationText>([&](LocalizationText& l) {
        l.m_text = &text;
        l.m_textId = id;
    });
}

LocalizationText& BuildLocalizedText(GameObject& parent, const std::string& name,
                                     LocalizationData::TextID id, float fontSize) {
    UIText& text = CreateText(parent, name, "", fontSize);
    text.color = palette::kInk;
    return AddLocalizationText(text, id);
}

UIButton& BuildLocalizedButton(GameObject& parent, const SpriteAtlas& atlas,
                               const std::string& name, const std::string& colour,
                               LocalizationData::TextID caption) {
    // The colour is pasted into the sprite names: "teal" asks the atlas for "ui_button_teal" and
    // "ui_button_teal_pressed", so a new colour needs both sprites.
    const std::string skin = "ui_button_" + colour;
    UIButton& button =
        CreateButton(parent, name, atlas.Get(skin), atlas.Get(skin + "_pressed"), "");
    button.rectTransform().sizeDelta = {240.f, 84.f};
    button.pressedContentOffset = {0.f, 5.f};
    // CreateButton got an empty caption; this separate label carries the words, so that it can
    // take the caption style and a localized text.
    UIText& label = CreateText(button.gameObject(), "Label", "", 32.f);
    CaptionStyle(label);
    label.rectTransform().Stretch(18.f, 6.f, 18.f, 12.f);
    AddLocalizationText(label, caption);
    button.gameObject().AddComponent<ClickAudioButton>();
    return button;
}

RectTransform& BuildPopup(GameObject& parent, const SpriteAtlas& atlas, const std::string& name,
                          Vec2 size, LocalizationData::TextID title) {
    RectTransform& dialog = CreateUIObject(parent, name);
    dialog.Stretch();
    AddModalBlocker(dialog.gameObject());
    UIImage& panel = CreateImage(dialog.gameObject(), "Panel", atlas.Get("ui_popup"), true);
    panel.rectTransform().sizeDelta = size;
    UIText& text = CreateText(panel.gameObject(), "Title", "", 36.f);
    CaptionStyle(text);
    RectTransform& band = text.rectTransform();
    // The anchors span the panel's top edge, so the width in sizeDelta is relative: -96 on a panel
    // 600 wide gives 504, 48 units free on each side. The band runs from 3 to 59 units below the
    // top, clear of the content area.
    band.anchorMin = {0.f, 0.f};
    band.anchorMax = {1.f, 0.f};
    band.pivot = {0.5f, 0.f};
    // Centred on the band, clear of its dark lower edge (marks below Vietnamese letters).
    band.sizeDelta = {-96.f, 56.f};
    band.anchoredPosition = {0.f, 3.f};
    AddLocalizationText(text, title);
    return panel.rectTransform();
}

void AddPopIn(GameObject& on, RectTransform& panel, float seconds, float fromScale) {
    CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
    // PopIn sits on `on` rather than on the panel because its OnEnable starts the effect, and that
    // must happen when the dialog object opens.
    on.AddComponent<PopIn>([&](PopIn& p) {
        p.panel = &panel;
        p.group = &group;
        p.seconds = seconds;
        p.fromScale = fromScale;
    });
}


void AddScreenFit(GameObject& on, RectTransform& panel, float margin, float maxScale) {
    // `on` needs a RectTransform and a Canvas above it, or Fit does nothing. Fit rewrites that
    // object's scale and vertical position every frame, so other code should animate the panel
    // inside instead.
    on.AddComponent<ScreenFit>([&](ScreenFit& f) {
        f.panel = &panel;
        f.margin = margin;
        f.maxScale = maxScale;
    });
}

// --- Spinner ----------------------------------------------------------------------------------

LoadingSpinner& BuildLoadingSpinner(GameObject& parent, const SpriteAtlas& atlas,
                                    const SpinnerLook& look, const std::string& name) {
    RectTransform& rect = CreateUIObject(parent, name);
    // With the default look, 2 x (34 + 18) = 104 units. The pieces reach 34 + 9 = 43 units from
    // the centre, which leaves 9 units around them.
    const float side = 2.f * (look.radius + look.pieceSize);
    rect.sizeDelta = {side, side};
    SpritePtr sprite = atlas.Get("ui_spinner_piece");
    // Copied out because the prefab callback outlives this call, while `look` may refer to the
    // temporary made by the default argument.
    const float pieceSize = look.pieceSize;
    return rect.gameObject().AddComponent<LoadingSpinner>([&](LoadingSpinner& s) {
        // Turns the object it is handed into one piece; the pieces share the sprite looked up
        // above.
        s.m_piecePrefab = [sprite, pieceSize](GameObject& piece) {
            piece.AddComponent<RectTransform>().sizeDelta = {pieceSize, pieceSize};
            piece.AddComponent<UIImage>([&](UIImage& i) {
                i.sprite = sprite;
                i.preserveAspect = true;
                i.raycastTarget = false;
            });
        };
        s.m_piecesAmount = look.pieces;
        s.m_radius = look.radius;
        s.m_color = look.color;
        s.m_spinTime = look.spinTime;
        s.m_fadeEase = look.fadeEase;
    });
}

// --- Grey effect and shrinking panel ----------------------------------------------------------

ImageGreyEffect& AddGreyEffect(UIImage& image) {
    return image.gameObject().AddComponent<ImageGreyEffect>(
        [&](ImageGreyEffect& e) { e.m_image = &image; });
}

ShrinkPopup& AddShrinkPopup(RectTransform& panel, UIButton* toggle, float seconds) {
    using Kind = AnimatorCondition::Kind;
    GameObject& o = panel.gameObject();
    // A panel that already has a group, for example from AddPopIn, keeps it, so its opacity and
    // its input stay under a single group.
    CanvasGroup* group = o.GetComponent<CanvasGroup>();
    if (!group) group = &o.AddComponent<CanvasGroup>();
    Ref<RectTransform> rect(&panel);
    Ref<CanvasGroup> groupRef(group);
    // The first state is shown at once; later changes tween.
    auto first = std::make_shared<bool>(true);
    Animator& animator = o.AddComponent<Animator>([&](Animator& a) {
        AnimatorDef def;
        // The states carry no frames: the animator serves as a state machine here, and the entry
        // callback below does the visible work.
        def.states = {{"Shrunk", {}, 1.f, false, true}, {"Full", {}, 1.f, false, true}};
        def.transitions = {
            {AnimatorTransitionDef::kAnyState,
             "Full",
             {{Kind::IsFalse, ShrinkPopup::kShrinkParameter}}},
            {AnimatorTransitionDef::kAnyState,
             "Shrunk",
             {{Kind::IsTrue, ShrinkPopup::kShrinkParameter}}},
        };
        // Must agree with ShrinkPopup::m_isShrinking, which also starts true and is not sent to
        // the animator at start-up. If this were false, the first click would ask for the state
        // already shown.
        def.bools = {{ShrinkPopup::kShrinkParameter, true}};
        def.unscaledTime = true;
        a.definition = std::move(def);
        // The flag is held by shared_ptr since a lambda cannot change a plain captured copy unless
        // it is mutable, and copies of the callback must see the same flag.
        a.OnStateEntered.Add([rect, groupRef, first, seconds](const std::string& state) {
            RectTransform* r = rect.Get();
            CanvasGroup* g = groupRef.Get();
            if (!r || !g) return;
            const bool full = state == "Full";
            // Input switches when the state is entered, not when the tween ends: a shrinking panel
            // stops taking clicks at once, and a growing one takes them while it is still small.
            g->interactable = full;
            g->blocksRaycasts = full;
            const Vec2 scale = full ? Vec2{1.f, 1.f} : Vec2{0.f, 0.f};
            // Entering "Shrunk" first sets scale and opacity to 0 without motion; the first click
            // then enters "Full" and tweens both up to 1.
            if (*first) {
                *first = false;
                r->localScale = scale;
                g->alpha = full ? 1.f : 0.f;
                return;
            }
            Tweener& tweener = r->runtime().Module<Tweener>();
            // OutBack overshoots its target, which suits growing to 1 but would carry a shrink
            // past 0 into negative, mirrored scale. InBack swells slightly at the start instead
            // and ends exactly on 0.
            tweener.ScaleTo(*r, scale, seconds)
                .SetEase(full ? Ease::OutBack : Ease::InBack)
                .SetUnscaledTime();
            tweener.FadeAlpha(*g, full ? 1.f : 0.f, seconds).SetUnscaledTime();
        });
    });
    ShrinkPopup& popup =
        o.AddComponent<ShrinkPopup>([&](ShrinkPopup& p) { p.m_popupAnim = &animator; });
    // Without a button, the caller flips the panel through the returned component. The button
    // belongs outside the panel, because a shrunk panel takes no clicks and could not be opened
    // again from within.
    if (toggle) {
        Ref<ShrinkPopup> ref(&popup);
        toggle->onClick.Add([ref] {
            if (ShrinkPopup* p = ref.Get()) p->OnBtnClick_ToggleShow();
        });
    }
    return popup;
}
