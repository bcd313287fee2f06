// The avatar choice: one button per offered avatar, made on the first opening, with the stored
// avatar highlighted. A click highlights another one; Change buys it with a rewarded video and
// stores it only when the video's reward arrives, then refreshes the main menu's picture
// (OnChangedAvatar) and closes. Change stays grey while no video has loaded, and while the
// highlighted avatar is the stored one (a video bought for no change would be lost); a press
// then does nothing. Cancel closes and stores nothing.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}
class AvatarButton;
class ImageGreyEffect;

class ChangeAvatarDialog : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    // Builds one avatar button (an object carrying an AvatarButton).
    engine::Prefab m_avatarPrefab;
    engine::Ref<engine::GameObject> m_avatarParent;
    // The greying of the change button's images.
    std::vector<engine::Ref<ImageGreyEffect>> m_changeButtonEffect;

    // Called after a change has been stored; the main menu refreshes its picture with it.
    std::function<void()> OnChangedAvatar;

    // Makes the buttons on the first opening, highlights the stored avatar, starts the wait
    // for a video.
    void OnEnable() override;

    void OnBtnClicked_Change();
    void OnBtnClicked_Cancel();
    // While the dialog is open: greys Change and waits again for a video to load.
    void CheckAdAvailable();

    // --- For the scene and its tests ---------------------------------------------------------
    const std::vector<engine::Ref<AvatarButton>>& AvatarButtons() const { return m_avatarBtns; }
    AvatarButton* HighlightedButton() const { return m_currHighlightBtn.Get(); }
    // Change would buy a video now: one has loaded and another avatar than the stored one is
    // highlighted.
    bool CanChange() const;

    // Makes the avatar buttons now, while closed (they are otherwise made when it first opens),
    // so that their pictures can be made ahead.
    void SetUpButtonsAhead() {
        if (m_avatarBtns.empty()) SetUpButtons();
    }

private:
    void SetUpButtons();
    void OnClickedAvatarBtn(AvatarButton& button);
    void Highlight(AvatarButton& button);
    engine::Routine WaitForVideo();
    void RefreshChangeButton();
    // The reward: the highlighted avatar becomes the stored one.
    void ChangeAvatar();
    void CloseDialog();

    std::vector<engine::Ref<AvatarButton>> m_avatarBtns;
    engine::Ref<AvatarButton> m_currHighlightBtn;
    bool m_videoReady = false;
};
