// No life left: the run is over unless the player buys its one revive with a rewarded video.
// The revive button shows only while the run has not been revived; it is grey until a video
// has loaded (pressing it then does nothing). Watching the video to its reward revives the
// run and the hero and resumes the game; closing the video early leaves the dialog open, the
// button grey until the next video has loaded.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}
class ImageGreyEffect;

class FailDialog : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    engine::Ref<engine::GameObject> m_reviveButton;
    // The greying of the revive button's images.
    std::vector<engine::Ref<ImageGreyEffect>> m_reviveButtonEffect;

    // The revive button shows exactly when the run has not been revived, then the video check.
    void OnEnable() override;
    // While this dialog and its revive button are shown: (re)starts the wait for a video (grey
    // until one has loaded). Otherwise nothing.
    void CheckAdAvailable();
    // Shows the rewarded video, with the revive as its reward and CheckAdAvailable as its
    // close step, in whichever order they come. Without a loaded video nothing happens.
    void OnBtnClicked_Revive();

private:
    // Grey, then normal once a video has loaded; checked every frame, also while paused.
    engine::Routine WaitForVideo();
    void SetReviveGrey(bool grey);
    // The reward: the run's revive (lives back to the start lives, saved again so the run can
    // be resumed), every dialog closed with the game resumed, the hero back on its start cell.
    void Revive();
};
