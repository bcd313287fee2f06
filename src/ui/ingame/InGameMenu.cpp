/*
 * Runs the play scene's interface: the dialogs, the HUD texts, the choice of on-screen controls
 * and the back key. Dialog changes go through SetDialogVisible, which keeps at most one dialog id
 * showing and can stop or restart the clock with it. Start subscribes to the lives count and the
 * control mode, and Update then adds up the played time, prepares the dialogs for drawing and
 * reads the input for lost focus and back presses. CompleteLevel records a finished level and
 * chooses between the next level and the victory.
 */
#include "ui/ingame/InGameMenu.h"

#include <algorithm>
#include <array>
#include <span>

#include "audio/MyAudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/AdsService.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweener.h"
#include "engine/ui/UIText.h"
#include "game/hero/Nomper.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "services/MyAdmob.h"
#include "ui/ingame/ConfirmDialog.h"
#include "ui/ingame/PauseDialog.h"

using namespace engine;

InstanceRef<InGameMenu> InGameMenu::Instance;

// --- Lifecycle ------------------------------------------------------------------------------

void InGameMenu::Awake() {
    // Unlike ConfirmDialog, the newest menu takes over even if an earlier one is still registered.
    Instance = this;
}

void InGameMenu::Start() {
    if (GameController* gc = GameController::Instance.Get()) {
        GameplayStats& stats = gc->_GameplayStats();
        // The handler captures this, so OnDestroy has to remove it. The event reports changes
        // only, which is why the present count is also shown directly below.
        m_livesSubscription = stats.OnLeftLivesChangedEvt.Add([this](int v) { SetLivesText(v); });
        m_livesSubscribed = true;
        SetLivesText(stats.LeftLives());
    }
    if (MyAdmob* ads = MyAdmob::Instance.Get()) ads->HideBannerAds();
    if (MyAudioManager* audio = MyAudioManager::Instance.Get()) {
        audio->PlayMusic(AudioKey::NONE);  // play is silent but for its effects
        audio->PlaySound(AudioKey::SOUND_END_LEVEL);
    }
    // The listener is also called at once with the stored mode, so the right controls are showing
    // from the start.
    SetOnControlModeChangedListener(
        [this](ControlMode mode) { OnControlModeChangedListener(mode); });
}

void InGameMenu::Update() {
    if (GameController* gc = GameController::Instance.Get()) {
        GameplayStats& stats = gc->_GameplayStats();
        stats.SetPlayedTimeInSecs(stats.PlayedTimeInSecs() + Time().DeltaTime());
    }

    std::array<GameObject*, 8> dialogs{};
    // Limited by the size of the fixed array: with ten entries in the dictionary, only the first
    // eight are prepared here.
    const size_t n = std::min(dialogs.size(), m_dialogDictionary.size());
    if (!m_preparing.Done(n)) {
        for (size_t i = 0; i < n; ++i) dialogs[i] = m_dialogDictionary[i].obj.Get();
        m_preparing.Step(runtime().FindModule<Renderer>(), std::span(dialogs.data(), n));
    }

    const Input* input = runtime().FindModule<Input>();
    if (!input) return;
    if (input->FocusLost()) PauseForFocusLoss();
    if (input->BackPressed()) HandleBackKey();
}

// A player who switches to another window or minimises the game finds it paused on return,
// as if the pause button had been pressed; a dialog already up, an advertisement, or a stopped
// game (the failure spread) is left as it is.
void InGameMenu::PauseForFocusLoss() {
    if (runtime().Clock().TimeScale() <= 0.f) return;
    if (const AdsService* ads = runtime().FindModule<AdsService>();
        ads && ads->IsShowingFullScreen())
        return;
    // The message box never changes the time scale, so the clock test above does not reveal it.
    if (ConfirmDialog* confirm = ConfirmDialog::Instance.Get(); confirm && confirm->IsShowing())
        return;
    // The clock alone is not enough here either: StartLevel opens the start dialog without
    // stopping time.
    for (const DialogDicItem& item : m_dialogDictionary)
        if (const GameObject* dialog = item.obj.Get(); dialog && dialog->ActiveSelf()) return;
    OnBtnClicked_Pause();
}

// The back key, handled in one place so that one press does one thing: it closes the
// message box if one is up, else leaves the pause dialog, else pauses a running game.
void InGameMenu::HandleBackKey() {
    // The advertisement and the message box come first, so a press they take never reaches the
    // dialog underneath.
    if (ConfirmDialog::TakeBackPress(runtime())) return;
    for (const DialogDicItem& item : m_dialogDictionary) {
        const GameObject* dialog = item.obj.Get();
        if (!dialog || !dialog->ActiveSelf()) continue;
        switch (item.id) {
            case DialogID::Pause:
                if (PauseDialog* pause = dialog->GetComponent<PauseDialog>())
                    pause->OnBackPressed();
                break;
            // A finished run goes on to its result, and the result back to the menu.
            case DialogID::Fail:
            case DialogID::Victory: OnBtnClicked_ViewResult(); break;
            case DialogID::Result: OnBtnClicked_MainMenu(); break;
            default: break;  // the level dialogs are left through their own buttons
        }
        // The first active dialog uses up the press even when its case does nothing, so the pause
        // below is reached only with no dialog showing.
        return;
    }
    OnBtnClicked_Pause();
}

void InGameMenu::OnDestroy() {
    if (!m_livesSubscribed) return;
    // The controller may already be gone at this point, and then there is no event left to leave.
    if (GameController* gc = GameController::Instance.Get())
        gc->_GameplayStats().OnLeftLivesChangedEvt.Remove(m_livesSubscription);
    m_livesSubscribed = false;
}

// --- Dialogs --------------------------------------------------------------------------------

void InGameMenu::SetDialogVisible(DialogID dialogId, bool isVisible, bool setTimeScale) {
    // Every entry is set, not just the one asked for: showing one dialog closes the others, and
    // with isVisible false all of them close whatever dialogId says.
    for (const DialogDicItem& item : m_dialogDictionary)
        if (GameObject* dialog = item.obj.Get())
            dialog->SetActive(isVisible && item.id == dialogId);
    // Showing stops the clock and hiding restarts it; callers pass false for setTimeScale to leave
    // the clock as it is.
    if (setTimeScale) runtime().Clock().SetTimeScale(isVisible ? 0.f : 1.f);
    // These are the dialogs from which the player can reach the main menu, so its background is
    // requested early, while the dialog is being read.
    const bool leadsToMenu = dialogId == DialogID::Fail || dialogId == DialogID::Victory ||
                             dialogId == DialogID::Pause || dialogId == DialogID::Result;
    if (isVisible && leadsToMenu && m_menuBackground)
        if (Renderer* renderer = runtime().FindModule<Renderer>())
            renderer->PrefetchSpriteCovering(*m_menuBackground);
}

bool InGameMenu::IsDialogVisible(DialogID dialogId) const {
    // An entry whose object is gone does not end the search; a later entry with the same id can
    // still answer.
    for (const DialogDicItem& item : m_dialogDictionary)
        if (item.id == dialogId)
            if (const GameObject* dialog = item.obj.Get()) return dialog->ActiveSelf();
    return false;
}

// --- Level ----------------------------------------------------------------------------------

void InGameMenu::StartLevel() {
    SetDialogVisible(DialogID::Start, true, false);
}

void InGameMenu::CompleteLevel() {
    GameController* gc = GameController::Instance.Get();
    if (!gc) return;
    GameplayStats& stats = gc->_GameplayStats();
    stats.SetCompletedLevels(stats.CompletedLevels() + 1);
    const bool final = gc->IsFinalLevel();
    // The life gain is for runs that go on, and it comes before the save so that whatever it
    // changes in the stats is stored along with the completed level.
    if (!final)
        if (Nomper* hero = Nomper::Instance.Get())
            if (const DifficultyConfig* difficulty = gc->_DifficultyConfig())
                hero->ChangeLives(difficulty->lifeGainPassLevel);
    {
        // One batch: a finished run is cleared and Heroic unlocked together, or not at all.
        GameStorage::Batch batch;
        GameStorage::SaveGameplayStats(stats);
        if (final) {
            // Nothing is left to resume; the statistics stay in memory for the result.
            GameStorage::ClearGameplayStats();
            GameStorage::UnlockHeroicMode();
        }
    }
    // The batch has ended with its block by now, so the saving is over before the dialog opens and
    // the clock stops.
    SetDialogVisible(final ? DialogID::Victory : DialogID::CompleteLevel, true, true);
}

// --- HUD texts ------------------------------------------------------------------------------

void InGameMenu::ShowText(const Ref<UIText>& widget, const std::string& text) {
    if (UIText* t = widget.Get()) t->text = text;
}

void InGameMenu::SetProgressText(int percentage) {
    const GameController* gc = GameController::Instance.Get();
    const GameplayConfig* config = gc ? gc->_GameplayConfig() : nullptr;
    const int target = config ? config->percentageToWin : 0;
    // With 42 percent filled and a target of 75 this gives "42/75%"; without a configuration the
    // target reads 0.
    m_progress = std::to_string(percentage) + "/" + std::to_string(target) + "%";
    ShowText(m_progressText, m_progress);
}

void InGameMenu::PulseProgress() {
    RectTransform* pill = m_progressPill.Get();
    Tweener* tweener = runtime().FindModule<Tweener>();
    // Written as a negated comparison so that a NaN duration is turned away together with zero and
    // negative ones.
    if (!pill || !tweener || !(m_progressPulseSeconds > 0.f)) return;
    // Growing takes 35 percent of the time and shrinking the rest: a pulse of 0.4 seconds grows
    // for 0.14 and shrinks for 0.26. Both parts run on unscaled time, so a stopped clock does not
    // freeze the pill half grown.
    const float s = m_progressPulseScale, grow = m_progressPulseSeconds * 0.35f;
    const float shrink = m_progressPulseSeconds - grow;
    tweener->ScaleTo(*pill, {s, s}, grow)
        .SetEase(Ease::OutQuad)
        .SetUnscaledTime()
        .OnComplete([tweener, pill = m_progressPill, shrink] {
            // The pill is looked up again because it may have gone while it was growing; the
            // second tween always ends at scale 1, whatever the pulse scale was.
            if (RectTransform* p = pill.Get())
                tweener->ScaleTo(*p, {1.f, 1.f}, shrink).SetEase(Ease::InOutQuad).SetUnscaledTime();
        });
}

void InGameMenu::SetLevelText(int level) {
    const GameController* gc = GameController::Instance.Get();
    const GameplayConfig* config = gc ? gc->_GameplayConfig() : nullptr;
    const size_t levels = config ? config->levels.size() : 0;
    // Level 3 of 20 reads "3/20"; the total is 0 when there is no configuration.
    m_level = std::to_string(level) + "/" + std::to_string(levels);
    ShowText(m_levelText, m_level);
}

void InGameMenu::SetLivesText(int lives) {
    m_lives = std::to_string(lives);
    ShowText(m_livesText, m_lives);
}

Routine InGameMenu::NotifyExtraLife() {
    if (MyAudioManager* audio = MyAudioManager::Instance.Get())
        audio->PlaySound(AudioKey::SOUND_GAIN_EXTRA_LIFE);
    // The sequence runs on the caller's component: it must not reach into this one's fields
    // after it has gone.
    Ref<GameObject> notice = m_notiExtraLife;
    const float duration = m_notiExtraLifeDur;
    if (GameObject* o = notice.Get()) o->SetActive(true);
    // Counts real time, so the notice also goes away while the game is paused.
    co_await WaitForSecondsRealtime{duration};
    if (GameObject* o = notice.Get()) o->SetActive(false);
}

// --- Control mode ---------------------------------------------------------------------------

void InGameMenu::ChangeControlMode(ControlMode mode) {
    GameStorage::SetControlMode(int(mode));
    // The mode is read back from storage, so listeners get what a later start would read and not
    // simply the argument.
    OnControlModeChanged.Invoke(ControlMode(GameStorage::GetControlMode()));
}

void InGameMenu::SetOnControlModeChangedListener(std::function<void(ControlMode)> listener) {
    // An empty std::function would throw when called, so it is neither added nor invoked.
    if (!listener) return;
    OnControlModeChanged.Add(listener);
    listener(ControlMode(GameStorage::GetControlMode()));
}

void InGameMenu::OnControlModeChangedListener(ControlMode mode) {
    // The two controls are set independently: a mode that is neither Buttons nor Joystick hides
    // both.
    if (GameObject* buttons = m_buttonsControl.Get())
        buttons->SetActive(mode == ControlMode::Buttons);
    if (GameObject* joystick = m_joystickControl.Get())
        joystick->SetActive(mode == ControlMode::Joystick);
}

// --- Buttons --------------------------------------------------------------------------------

void InGameMenu::OnBtnClicked_Pause() {
    SetDialogVisible(DialogID::Pause, true, true);
}

void InGameMenu::OnBtnClicked_ViewResult() {
    SetDialogVisible(DialogID::Result, true, true);
}

void InGameMenu::OnBtnClicked_MainMenu() {
    if (MyAdmob* ads = MyAdmob::Instance.Get()) ads->ShowInterstitialAds();
    // The dialogs that lead here were opened with the clock stopped, so it is set running again
    // before the menu scene is loaded.
    runtime().Clock().SetTimeScale(1.f);
    runtime().LoadScene(SceneIdDefine::MAIN_MENU_SCENE_ID);
}
