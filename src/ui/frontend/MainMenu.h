// The main menu, the hub between runs: the player's game-service profile (signed in with name
// and picture, not signed in with the sign-in button, or signing in), resume of the stored
// run, the new-game difficulty choice, the leaderboard, the guide, the avatar choice, the
// settings, the privacy-policy page and the exit question. It starts the banner and the menu
// music.
//
// The popups are scene objects switched on by the handlers; a scene fills the fields it has
// (an unset popup is simply not opened). The back key closes the message box or the open
// popup, and otherwise asks whether to exit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PrepareWhileIdle.h"

namespace engine {
class GameObject;
class UIButton;
class UIImage;
class UIText;
}  // namespace engine

class MainMenu : public engine::Component {
public:
    static engine::Ref<MainMenu> Instance;

    // --- Set by the scene -------------------------------------------------------------------
    // Resume; its label (a LocalizationText below it) shows "Resume Level {0}".
    engine::Ref<engine::UIButton> m_resumeButton;
    // Shown only while signed in.
    engine::Ref<engine::GameObject> m_leaderboardButton;
    engine::Ref<engine::GameObject> m_changeAvatarDialog;
    engine::Ref<engine::GameObject> m_leaderboardPopup;
    engine::Ref<engine::GameObject> m_chooseModePopup;
    engine::Ref<engine::GameObject> m_guidePopup;
    engine::Ref<engine::GameObject> m_settingsPopup;
    // The three profile views, exactly one shown by the sign-in state.
    engine::Ref<engine::GameObject> m_signedParent;
    engine::Ref<engine::GameObject> m_notSignedParent;
    engine::Ref<engine::GameObject> m_signingParent;
    // The player's picture (a button: it opens the avatar choice) and display name.
    engine::Ref<engine::UIImage> m_playerAvatar;
    engine::Ref<engine::UIText> m_playerName;
    // The picture of an avatar id; none leaves the picture as it is.
    std::function<engine::SpritePtr(int avatarId)> m_avatarSprite;
    // The privacy-policy page, and how a web address is opened (false: no browser opened it).
    std::string m_privacyPolicyUrl;
    std::function<bool(const std::string& url)> m_openUrl;

    // --- Lifecycle --------------------------------------------------------------------------
    void Awake() override;
    // Profile view, resume button, sign-in listener, banner, menu music.
    void Start() override;
    // The back key.
    void Update() override;
    // Leaves the sign-in listeners.
    void OnDestroy() override;

    // --- Buttons ----------------------------------------------------------------------------
    void OnBtnClicked_NewGame();
    // Plays on the run in memory (which follows the stored run, see SetUpResumeBtn).
    void OnBtnClicked_ResumeGame();
    void OnBtnClicked_ShowLeaderboard();
    // Hides the banner (the guide shows it again when it closes), then the guide.
    void OnBtnClicked_Guide();
    void OnBtnClicked_Settings();
    // An interstitial if loaded, then "exit?" without title: Yes quits, No does nothing.
    void OnBtnClicked_ExitGame();
    // Starts a sign-in and shows its progress; from now on every failed sign-in is reported.
    void OnBtnClicked_Signing();
    void OnBtnClicked_ChangeAvatar();
    // The privacy-policy page in the browser; where none opens, the address in a message box.
    void OnBtnClicked_PrivacyPolicy();

    // --- Views ------------------------------------------------------------------------------
    // The view of the game service's sign-in state, with name and picture when signed in.
    void UpdateProfileView();
    // Shown with "Resume Level {n + 1}" exactly when the run in memory has n > 0 completed
    // levels. A run that ended (lost or won) without its result being viewed is no longer
    // stored: the run in memory is brought back in step with storage first, so a finished
    // run is never offered again.
    void SetUpResumeBtn();
    // The stored avatar's picture.
    void UpdatePlayerAvatar();
    // The sign-in listener: refreshes the view; a failure after the sign-in button was
    // pressed is reported with the sign-in hint.
    void DoneSigning(bool isSuccess);

    // Opens `popup` (if it exists) over the menu.
    void OpenPopup(const engine::Ref<engine::GameObject>& popup);

    // Frames of the menu with nothing open before the closed popups are made ready ahead (one
    // a frame): the start's own pictures come first.
    static constexpr int kIdleFramesBeforePreparing = 30;

private:
    bool m_needShowAuthenFail = false;
    engine::PrepareWhileIdle m_preparing{kIdleFramesBeforePreparing};
    bool m_listening = false;
    engine::SubscriptionId m_signingSubscription = 0;
};
