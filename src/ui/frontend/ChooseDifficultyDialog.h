// The new-game popup of the main menu: Normal, or Heroic once a finished run has unlocked it
// (until then the Heroic button is grey and answers with the locked-mode message). Choosing
// resets the run for that difficulty and loads the play scene, after an interstitial if one
// has loaded (not waited for).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
}
class ImageGreyEffect;

class ChooseDifficultyDialog : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    // The greying of the Heroic button's images.
    std::vector<engine::Ref<ImageGreyEffect>> m_heroicButtonEffect;
    // A padlock on the Heroic button, shown while it is locked. Optional.
    engine::Ref<engine::GameObject> m_heroicLockBadge;
    // The play scene's background pictures (one of them shows at the first level).
    std::vector<engine::SpritePtr> m_playBackgrounds;

    // Has the play scene's backgrounds made ahead on worker threads, each at the size that
    // covers the window, so that the first level's first frame does not rasterise its picture.
    // The play scene releases the ones it does not pick.
    void OnEnable() override;

    // Greys the Heroic button exactly while Heroic is locked; it stays clickable. Runs the
    // first time the popup opens after the menu loaded.
    void Start() override;

    void OnBtnClicked_ChooseNormal();
    // Heroic when unlocked; otherwise the locked-mode message (OK, no run starts).
    void OnBtnClicked_ChooseHeroic();
    // An interstitial if loaded, the run reset for the difficulty, then the play scene.
    void StartNewGame(bool isHeroic);
    void OnBtnClicked_Cancel();
    // Hides the popup.
    void CloseDialog();
};
