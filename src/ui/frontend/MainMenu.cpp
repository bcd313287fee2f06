/*
 * Connects the menu's buttons, popups and profile view to the game's services, which are looked up
 * when needed and passed over when absent. Start draws the views from the present state and then
 * listens for sign-in results, which reach DoneSigning and redraw the profile. Handlers open
 * popups by switching their objects on, while Update readies closed popups ahead and then answers
 * the back key. The resume button and its handler both rest on the run held by GameController,
 * which SetUpResumeBtn first matches with storage.
 */
#include "ui/frontend/MainMenu.h"

#include <iterator>

#include "audio/MyAudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/AdsService.h"
#include "engine/platform/OpenUrl.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/hero/MyUtils.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "localization/LocalizationText.h"
#include "services/MyAdmob.h"
#include "services/MyPlayGameServices.h"
#include "ui/frontend/ChangeAvatarDialog.h"
#include "ui/ingame/ConfirmDialog.h"

using namespace engine;
using TextID = LocalizationData::TextID;

Ref<MainMenu> MainMenu::Instance;

namespace {

void SetActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.Get()) g->SetActive(active);
}

bool IsOpen(const Ref<GameObject>& o) { return o.Get() && o->ActiveSelf(); }

}  // namespace

// --- Lifecycle ------------------------------------------------------------------------------

void MainMenu::Awake() {
    Instance = this;
    // An opener already supplied is kept; the platform's browser is just the default.
    if (!m_openUrl) m_openUrl = [](const std::string& url) { return OpenUrl(url); };
}

void MainMenu::Start() {
    UpdateProfileView();
    SetUpResumeBtn();
    UpdatePlayerAvatar();
    if (MyPlayGameServices* services = MyPlayGameServices::Instance.Get()) {
        // The listener holds a Ref and not a bare pointer, so a result that arrives after the menu
        // is gone does nothing. A sign-in begun on the loading screen may still be running at this
        // point.
        Ref<MainMenu> self(this);
        m_signingSubscription = services->DoneSigning.Add([self](bool ok) {
            if (MainMenu* menu = self.Get()) menu->DoneSigning(ok);
        });
        m_listening = true;
    }
    if (MyAdmob* ads = MyAdmob::Instance.Get()) ads->ShowBannerAds();
    if (MyAudioManager* audio = MyAudioManager::Instance.Get()) audio->PlayMusic(AudioKey::MUSIC_MENU);
}

void MainMenu::Update() {
    // The popups a player opens most come first; the avatar dialog makes its buttons then.
    GameObject* const popups[] = {m_chooseModePopup.Get(), m_changeAvatarDialog.Get(),
                                  m_settingsPopup.Get(), m_leaderboardPopup.Get(),
                                  m_guidePopup.Get()};
    // Taken before Step, so that the change from unfinished to finished is seen in a single frame
    // and the block below runs once.
    const bool wasPreparing = !m_preparing.Done(std::size(popups));
    m_preparing.Step(runtime().FindModule<Renderer>(), popups, [](GameObject& popup) {
        if (auto* avatars = popup.GetComponent<ChangeAvatarDialog>()) avatars->SetUpButtonsAhead();
    });
    // Then the interstitial that comes with a new game, and the texture its board is kept in.
    if (wasPreparing && m_preparing.Done(std::size(popups))) {
        if (AdsService* ads = runtime().FindModule<AdsService>()) ads->PrepareInterstitial();
        if (Renderer* renderer = runtime().FindModule<Renderer>()) renderer->PrepareBackdrop();
    }
    const Input* input = runtime().FindModule<Input>();
    if (!input || !input->BackPressed()) return;
    // An open message box gets the press before the popups do, and a press it takes goes no
    // further.
    if (ConfirmDialog::TakeBackPress(runtime())) return;
    // One press closes one popup, the first open one in this order. The exit question is reached
    // only when none of them is open.
    for (const Ref<GameObject>* popup : {&m_chooseModePopup, &m_leaderboardPopup, &m_guidePopup,
                                         &m_changeAvatarDialog, &m_settingsPopup}) {
        if (!IsOpen(*popup)) continue;
        // The guide brings the banner back when it closes.
        if (popup == &m_guidePopup)
            if (MyAdmob* ads = MyAdmob::Instance.Get()) ads->ShowBannerAds();
        SetActive(*popup, false);
        return;
    }
    OnBtnClicked_ExitGame();
}

void MainMenu::OnDestroy() {
    // Without a service in Start there was no subscription, so there is nothing to remove.
    if (!m_listening) return;
    if (MyPlayGameServices* services = MyPlayGameServices::Instance.Get())
        services->DoneSigning.Remove(m_signingSubscription);
    m_listening = false;
}

// --- Buttons --------------------------------------------------------------------------------

void MainMenu::OpenPopup(const Ref<GameObject>& popup) { SetActive(popup, true); }

void MainMenu::OnBtnClicked_NewGame() { OpenPopup(m_chooseModePopup); }

void MainMenu::OnBtnClicked_ResumeGame() { runtime().LoadScene(SceneIdDefine::PLAY_SCENE_ID); }

void MainMenu::OnBtnClicked_ShowLeaderboard() { OpenPopup(m_leaderboardPopup); }

void MainMenu::OnBtnClicked_Guide() {
    if (MyAdmob* ads = MyAdmob::Instance.Get()) ads->HideBannerAds();
    OpenPopup(m_guidePopup);
}

void MainMenu::OnBtnClicked_Settings() { OpenPopup(m_settingsPopup); }

void MainMenu::OnBtnClicked_ExitGame() {
    // The interstitial is asked for before the question appears, whatever the player answers.
    if (MyAdmob* ads = MyAdmob::Instance.Get()) ads->ShowInterstitialAds();
    ConfirmDialog* confirm = ConfirmDialog::Instance.Get();
    if (!confirm) return;
    // The Yes handler captures the runtime and not this, so it does not depend on the menu still
    // being there.
    Runtime* rt = &runtime();
    confirm->Show(TextID::TEXT_EXIT_WARNING, ConfirmDialog::kNoTitle)
        .SetYesNoEvent([rt] { MyUtils::QuitGame(*rt); }, nullptr);
}

void MainMenu::OnBtnClicked_Signing() {
    // Set before SignIn, so that a failure reported during the call is shown as well.
    m_needShowAuthenFail = true;
    if (MyPlayGameServices* services = MyPlayGameServices::Instance.Get()) services->SignIn();
    // Redrawn after the call so that the view follows the state SignIn has just brought about.
    UpdateProfileView();
}

void MainMenu::OnBtnClicked_ChangeAvatar() { OpenPopup(m_changeAvatarDialog); }

void MainMenu::OnBtnClicked_PrivacyPolicy() {
    // A missing opener and one that answers false both lead to the message box below.
    if (m_openUrl && m_openUrl(m_privacyPolicyUrl)) return;
    Log::Info("Privacy policy: " + m_privacyPolicyUrl);
    if (ConfirmDialog* confirm = ConfirmDialog::Instance.Get())
        confirm
            ->ShowText(m_privacyPolicyUrl,
                       LocalizationData::GetText(LocalizationData::LangID(GameStorage::GetLanguage()),
                                                 TextID::TEXT_PRIVACY_POLICY))
            .SetOkEvent(nullptr);
}

// --- Views ----------------------------------------------------------------------------------

void MainMenu::UpdateProfileView() {
    const MyPlayGameServices* services = MyPlayGameServices::Instance.Get();
    // A missing service counts as not signed in, which shows the sign-in view and hides the
    // leaderboard button.
    const SignInState state = services ? services->State() : SignInState::NotSigned;
    SetActive(m_signedParent, state == SignInState::Signed);
    SetActive(m_notSignedParent, state == SignInState::NotSigned);
    SetActive(m_signingParent, state == SignInState::Signing);
    SetActive(m_leaderboardButton, state == SignInState::Signed);
    // In the other states the name is left as it was, since the view for signed-in players has
    // just been hidden.
    if (state != SignInState::Signed) return;
    if (UIText* name = m_playerName.Get())
        name->text = services->ProfileData() ? services->ProfileData()->name : std::string();
    UpdatePlayerAvatar();
}

void MainMenu::SetUpResumeBtn() {
    GameController* gc = GameController::Instance.Get();
    UIButton* button = m_resumeButton.Get();
    if (!gc || !button) return;
    // A reference, so loading into it changes the controller's own run, the one that resuming
    // plays on.
    GameplayStats& stats = gc->_GameplayStats();
    GameplayStats stored;
    GameStorage::LoadGameplayStats(stored);
    // Storage is read into a scratch copy first and replaces the run in memory only when the level
    // counts differ. With 5 levels in memory and 0 stored, memory drops to 0 and the button is
    // hidden; with equal counts the run in memory is left untouched.
    if (stored.CompletedLevels() != stats.CompletedLevels()) GameStorage::LoadGameplayStats(stats);
    const int n = stats.CompletedLevels();
    button->gameObject().SetActive(n > 0);
    if (n <= 0) return;
    // The label names the level to be played next: 4 completed levels show as level 5.
    if (LocalizationText* label = button->gameObject().GetComponentInChildren<LocalizationText>())
        label->SetParam(n + 1, 0, true);
}

void MainMenu::UpdatePlayerAvatar() {
    UIImage* picture = m_playerAvatar.Get();
    if (!picture || !m_avatarSprite) return;
    // An id without a picture leaves the present one in place.
    if (SpritePtr sprite = m_avatarSprite(GameStorage::GetAvatar())) picture->sprite = sprite;
}

void MainMenu::DoneSigning(bool isSuccess) {
    UpdateProfileView();
    // The view is refreshed in each case, but a failure is reported only once the player has
    // pressed the sign-in button; the automatic attempt at loading fails silently.
    if (isSuccess || !m_needShowAuthenFail) return;
    if (ConfirmDialog* confirm = ConfirmDialog::Instance.Get())
        confirm->Show(TextID::TEXT_SIGN_IN_HINT, TextID::TEXT_SIGN_IN_FAIL).SetOkEvent(nullptr);
}
