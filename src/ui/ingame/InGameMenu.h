// The play scene's interface controller: switches the dialogs (at most one open), pauses and
// resumes the game through the time scale, and decides what follows a completed level.
// Members so far: the dialog switch, level completion, the progress text and the extra-life
// notice.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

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

    static engine::Ref<InGameMenu> Instance;

    // --- Set by the scene -------------------------------------------------------------------
    // The dialogs this controller switches; each identifier occurs once.
    std::vector<DialogDicItem> m_dialogDictionary;
    // The extra-life notice and how long it stays, in seconds of real time.
    engine::Ref<engine::GameObject> m_notiExtraLife;
    float m_notiExtraLifeDur = 0.f;

    // Publishes Instance.
    void Awake() override;

    // Shows dialog `dialogId` and closes every other one (`isVisible` false closes them all).
    // With `setTimeScale` the game pauses while a dialog is shown and resumes when hidden;
    // otherwise the time scale is left as it is.
    void SetDialogVisible(DialogID dialogId, bool isVisible, bool setTimeScale);
    // Counts the level, gives the pass-level lives unless it was the last one, saves the run,
    // and opens the level-complete dialog, or after the last level forgets the saved run,
    // unlocks Heroic and opens the victory dialog. The game pauses.
    void CompleteLevel();
    // Shows the progress as "{percentage}/{percentageToWin}%".
    void SetProgressText(int percentage);
    const std::string& ProgressText() const { return m_progressText; }
    // The extra-life notice, a timed sequence for the caller to run: the sound, the notice
    // shown for m_notiExtraLifeDur seconds of real time (also while paused), then hidden.
    engine::Routine NotifyExtraLife();

private:
    std::string m_progressText;
};
