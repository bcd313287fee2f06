// The play scene's interface controller: the three HUD texts (capture progress, lives, level),
// the dialog switch (at most one dialog open), pausing and resuming the game through the time
// scale when a dialog opens or closes, the arrow buttons or the joystick by the stored control
// mode, the extra-life notice, the run's play time, and what follows a completed level.
// Other play-scene components reach it through Instance.
//
// Sections: set by the scene · lifecycle · dialogs · level · HUD texts · control mode ·
// buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PrepareWhileIdle.h"

namespace engine {
class GameObject;
class RectTransform;
class UIText;
}  // namespace engine

class InGameMenu : public engine::Component {
public:
    enum class DialogID : int {
        Start = 0,          // level start
        CompleteLevel = 1,  // level complete
        Fail = 2,           // no life left, with the revive offer
        Victory = 3,        // every level done
        Pause = 4,          // pause and control layout
        Result = 5,         // the run's result
    };
    // How the hero is steered; the stored control-mode setting holds these values.
    enum class ControlMode : int { Buttons = 0, Joystick = 1 };

    struct DialogDicItem {
        DialogID id = DialogID::Start;
        engine::Ref<engine::GameObject> obj;
    };

    static engine::InstanceRef<InGameMenu> Instance;

    // --- Set by the scene -------------------------------------------------------------------
    // The HUD texts; each is optional (the texts are kept and answered below either way).
    engine::Ref<engine::UIText> m_progressText;
    engine::Ref<engine::UIText> m_livesText;
    engine::Ref<engine::UIText> m_levelText;
    // The progress pill and its pulse after a capture: up to this scale and back, in seconds
    // of real time (0: no pulse).
    engine::Ref<engine::RectTransform> m_progressPill;
    float m_progressPulseScale = 1.f;
    float m_progressPulseSeconds = 0.f;
    // The dialogs this controller switches; each identifier occurs once.
    std::vector<DialogDicItem> m_dialogDictionary;
    // Holders of the four arrow buttons and of the joystick; exactly the one of the stored
    // control mode is active.
    engine::Ref<engine::GameObject> m_buttonsControl;
    engine::Ref<engine::GameObject> m_joystickControl;
    // The main menu's background: made ahead when a dialog that leads to the menu opens
    // (failure, victory, pause, result), so that the menu's first frame does not rasterise it.
    engine::SpritePtr m_menuBackground;
    // The extra-life notice and how long it stays, in seconds of real time.
    engine::Ref<engine::GameObject> m_notiExtraLife;
    float m_notiExtraLifeDur = 0.f;

    // Listeners of control-mode changes, called with the stored mode in the order added.
    // Listeners are never removed: they live as long as the play scene.
    engine::Event<ControlMode> OnControlModeChanged;

    // --- Lifecycle --------------------------------------------------------------------------
    // Publishes Instance.
    void Awake() override;
    // Follows the lives, hides the banner, silences the music with the level-start sound and
    // shows the controls of the stored mode.
    void Start() override;
    // Counts the play time (scaled, so it stands still under a pausing dialog); the back key
    // pauses the game and resumes it from the pause dialog, leads a finished run (fail,
    // victory) to its result and the result to the main menu.
    void Update() override;
    // Stops following the lives.
    void OnDestroy() override;

    // --- Dialogs ----------------------------------------------------------------------------
    // Shows dialog `dialogId` and closes every other one (`isVisible` false closes them all).
    // With `setTimeScale` the game pauses while a dialog is shown (time scale 0) and resumes
    // when hidden (1); otherwise the time scale is left as it is. An identifier with no entry
    // shows nothing; the time-scale rule still applies.
    void SetDialogVisible(DialogID dialogId, bool isVisible, bool setTimeScale);
    // Whether the dialog of `dialogId` is open.
    bool IsDialogVisible(DialogID dialogId) const;

    // --- Level ------------------------------------------------------------------------------
    // Opens the start dialog without pausing.
    void StartLevel();
    // Counts the level, gives the pass-level lives unless it was the last one, saves the run,
    // and opens the level-complete dialog, or after the last level forgets the saved run,
    // unlocks Heroic and opens the victory dialog. The game pauses.
    void CompleteLevel();

    // --- HUD texts --------------------------------------------------------------------------
    // "{percentage}/{percentageToWin}%": 37 of 75 reads "37/75%".
    void SetProgressText(int percentage);
    // "{level}/{number of levels}": "3/12".
    void SetLevelText(int level);
    // The lives in decimal; follows the run statistics' lives-changed event.
    void SetLivesText(int lives);
    // A capture's pulse of the progress pill; a pulse still running starts again.
    void PulseProgress();
    const std::string& ProgressText() const { return m_progress; }
    const std::string& LevelText() const { return m_level; }
    const std::string& LivesText() const { return m_lives; }
    // The extra-life notice, a timed sequence for the caller to run: the sound, the notice
    // shown for m_notiExtraLifeDur seconds of real time (also while paused), then hidden.
    // Overlapping notices are not merged: the first to end hides it.
    engine::Routine NotifyExtraLife();

    // --- Control mode -----------------------------------------------------------------------
    // Stores the mode, then tells every listener the mode read back from storage.
    void ChangeControlMode(ControlMode mode);
    // Adds a listener and calls it alone at once with the stored mode, so it starts in step.
    void SetOnControlModeChangedListener(std::function<void(ControlMode)> listener);
    // Shows the arrow-button holder exactly in Buttons mode and the joystick holder exactly in
    // Joystick mode (a stored value that is neither hides both).
    void OnControlModeChangedListener(ControlMode mode);

    // --- Buttons ----------------------------------------------------------------------------
    // The HUD's pause button: the pause dialog, game paused.
    void OnBtnClicked_Pause();
    // An end-of-run dialog's view-result button: the result dialog, game paused.
    void OnBtnClicked_ViewResult();
    // A dialog's main-menu button: an interstitial if one has loaded (not waited for), time
    // scale back to 1, then the main menu.
    void OnBtnClicked_MainMenu();

    // Frames of play with no dialog open before the closed dialogs are made ready ahead (one a
    // frame), so that the first pause, failure or result does not wait for its pictures.
    static constexpr int kIdleFramesBeforePreparing = 120;

private:
    engine::PrepareWhileIdle m_preparing{kIdleFramesBeforePreparing};
    void ShowText(const engine::Ref<engine::UIText>& widget, const std::string& text);
    void PauseForFocusLoss();
    void HandleBackKey();

    std::string m_progress;
    std::string m_level;
    std::string m_lives;
    engine::SubscriptionId m_livesSubscription = 0;
    bool m_livesSubscribed = false;
};
