// Builders that dress the interface widgets in the game's skins, for the scenes to assemble
// their menus and dialogs from configuration. Each builder creates live children of `parent`
// (under a Canvas) with a RectTransform sized for a phone screen; the caller places the answer
// through its RectTransform (`rectTransform().Place(...)`). Sprites are looked up in the atlas
// while building; nothing keeps the atlas itself.
//
// Sections: palette · toggles · language buttons · labels, buttons and popups · spinner ·
// grey effect and shrinking panel.
#pragma once

#include <string>

#include "engine/anim/AnimatorDef.h"
#include "engine/core/Math.h"
#include "engine/ui/Ease.h"
#include "localization/LocalizationData.h"

namespace engine {
class GameObject;
class RectTransform;
class SpriteAtlas;
class UIButton;
class UIImage;
class UIText;
}  // namespace engine
class ImageGreyEffect;
class LanguageButton;
class LoadingSpinner;
class LocalizationText;
class MusicButton;
class ShrinkPopup;
class SoundButton;
class ToggleAutoRunButton;
class ToggleButton;

// --- Palette ----------------------------------------------------------------------------------
// The colours of assets/art/README.md that the interface texts use.
namespace palette {
inline constexpr engine::Color kInk{0.169f, 0.106f, 0.180f, 1.f};      // #2B1B2E
inline constexpr engine::Color kInkSoft{0.290f, 0.200f, 0.314f, 1.f};  // #4A3350
inline constexpr engine::Color kCream{1.f, 0.953f, 0.839f, 1.f};       // #FFF3D6
inline constexpr engine::Color kSun{1.f, 0.788f, 0.235f, 1.f};         // #FFC93C
}  // namespace palette

// --- Toggles ----------------------------------------------------------------------------------
// The look of an on/off tile: a round badge carrying the state's icon above a switch.
struct ToggleSkin {
    std::string switchOn = "ui_toggle_on";
    std::string switchOff = "ui_toggle_off";
    std::string iconOn;  // empty: no badge
    std::string iconOff;
    std::string badge = "ui_button_round_teal";
};

// The animation controller of a toggle: states "On" and "Off" showing one frame each, entered
// whenever the bool "IsOn" says so. It runs on real time, so toggles work in paused dialogs.
engine::AnimatorDef ToggleAnimatorDef(const std::string& onFrame, const std::string& offFrame);

// A toggle tile (140 x 164 units): the badge with its icon on top, the switch below. The object
// carries the button widget (its click calls OnBtnClicked), the animation controller that swaps
// the switch skin and the icon, the toggle component and the click sound.
ToggleButton& BuildToggleButton(engine::GameObject& parent, const engine::SpriteAtlas& atlas,
                                const std::string& name, const ToggleSkin& skin);
// The three settings toggles with their icons (atlas set "toggles").
MusicButton& BuildMusicButton(engine::GameObject& parent, const engine::SpriteAtlas& atlas,
                              const std::string& name = "MusicButton");
SoundButton& BuildSoundButton(engine::GameObject& parent, const engine::SpriteAtlas& atlas,
                              const std::string& name = "SoundButton");
// Needs the hero of the play scene when it starts (see ToggleAutoRunButton).
ToggleAutoRunButton& BuildAutoRunButton(engine::GameObject& parent,
                                        const engine::SpriteAtlas& atlas,
                                        const std::string& name = "AutoRunButton");

// --- Language buttons -------------------------------------------------------------------------
// A row holding one language button per language (English first), 12 units apart; each
// button is a 220 x 72 chip with the language's flag and its own name ("English",
// "Tiếng Việt"), green while it is the chosen language.
engine::RectTransform& BuildLanguageGroup(engine::GameObject& parent,
                                          const engine::SpriteAtlas& atlas,
                                          const std::string& name = "LanguageGroup");
// One chip of a group; `group` must hold only language buttons.
LanguageButton& BuildLanguageButton(engine::GameObject& group, const engine::SpriteAtlas& atlas,
                                    LocalizationData::LangID language);

// --- Labels, buttons and popups ---------------------------------------------------------------
// Puts a localized label on an existing text widget.
LocalizationText& AddLocalizationText(engine::UIText& text, LocalizationData::TextID id);
// A text filling a new child, showing table text `id` in ink.
LocalizationText& BuildLocalizedText(engine::GameObject& parent, const std::string& name,
                                     LocalizationData::TextID id, float fontSize = 28.f);
// A 240 x 84 button on the skin "ui_button_<colour>" (orange, teal, green, red, purple) with a
// bold white localized caption that sinks with the pressed face, and the click sound.
engine::UIButton& BuildLocalizedButton(engine::GameObject& parent, const engine::SpriteAtlas& atlas,
                                       const std::string& name, const std::string& colour,
                                       LocalizationData::TextID caption);
// A dialog: a full-screen object with the dimmer that takes every click behind it, and the
// popup panel of `size` in its centre with a localized title on the orange band. Answers the
// panel, whose content area starts 72 units from its top.
engine::RectTransform& BuildPopup(engine::GameObject& parent, const engine::SpriteAtlas& atlas,
                                  const std::string& name, engine::Vec2 size,
                                  LocalizationData::TextID title);

// Pops `panel` in each time `on` opens: it grows from `fromScale` with a small overshoot and
// fades in over `seconds` of real time (dialogs open while the game is paused). The panel gets
// a CanvasGroup for the fade. With `seconds` 0 the panel simply shows.
void AddPopIn(engine::GameObject& on, engine::RectTransform& panel, float seconds,
              float fromScale);

// Fits a dialog to the screen: each frame `on` (the dialog's full-screen object) is moved to
// the middle of the room above the advertising banner, and scaled so that `panel` keeps
// `margin` canvas units free on its tighter sides, by `maxScale` at most. A roomy screen so
// shows the popup larger (never beyond `maxScale`, nor smaller than laid out while it fits);
// a screen too small for it shrinks it, so that all of it, its close button too, stays on
// the screen.
void AddScreenFit(engine::GameObject& on, engine::RectTransform& panel, float margin,
                  float maxScale);

// --- Spinner ----------------------------------------------------------------------------------
struct SpinnerLook {
    int pieces = 8;
    float radius = 34.f;     // units from the centre to the pieces' centres
    float pieceSize = 18.f;  // each piece's side, units
    engine::Color color = palette::kSun;
    float spinTime = 0.1f;  // seconds of scaled time per piece
    engine::Ease fadeEase = engine::Ease::Linear;
};
// A spinner (a square of 2 x (radius + pieceSize) units) whose pieces are "ui_spinner_piece".
LoadingSpinner& BuildLoadingSpinner(engine::GameObject& parent, const engine::SpriteAtlas& atlas,
                                    const SpinnerLook& look = {},
                                    const std::string& name = "LoadingSpinner");

// --- Grey effect and shrinking panel ----------------------------------------------------------
// Greys `image` on request (it gets a material of its own at once).
ImageGreyEffect& AddGreyEffect(engine::UIImage& image);
// Makes `panel` a shrinking panel: an animation controller with the states "Shrunk" (first)
// and "Full" driven by the bool "shrink", whose entries tween the panel's scale and opacity
// over `seconds` of real time (a shrunk panel takes no clicks), and the ShrinkPopup component.
// With `toggle`, that button's click flips the panel.
ShrinkPopup& AddShrinkPopup(engine::RectTransform& panel, engine::UIButton* toggle = nullptr,
                            float seconds = 0.2f);
