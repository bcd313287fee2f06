// The guide popup: a row of tab buttons (one per topic), the clip of the selected tab's
// current item playing in the middle with its one-line description under it, and left and right
// buttons that step through the tab's clips (no wrap-around). Opened by the main menu (which
// hides the banner); closing shows the banner again. The first tab is selected when the popup
// first runs; reopening it shows the tab and clip where the player left them.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "ui/frontend/GuideConfig.h"

namespace engine {
class UIButton;
class UIImage;
}  // namespace engine
class ClipPlayer;
class LocalizationText;

class GuideDialog : public engine::Component {
public:
    // Set by the scene.
    std::shared_ptr<const GuideConfig> guideConfig;
    engine::SpritePtr normalSprite;
    engine::SpritePtr selectingSprite;
    // The tab buttons' images, in tab order; each image's object carries its button.
    std::vector<engine::Ref<engine::UIImage>> listButtons;
    engine::Ref<ClipPlayer> videoPlayer;
    engine::Ref<engine::UIButton> btnLeft, btnRight;
    engine::Ref<LocalizationText> txtDesc;

    void Start() override;
    void OnBtnClicked_Guide(int id);
    void OnBtnClicked_Move(int dt);
    void OnBtnClicked_Close();
    void ClosePopup();
    void SetBtnActive(int id);
    void MoveVideoIdx(int dt);

    int CurrentVideoIdx() const { return currentVideoIdx; }
    int SelectedTab() const { return m_selectedTab; }

private:
    int currentVideoIdx = 0;
    std::vector<GuideConfigItem> listVideos;
    int m_selectedTab = -1;
};
