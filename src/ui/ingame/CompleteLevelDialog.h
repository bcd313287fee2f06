// The level complete: tells the player the level's target share was reached and leads to the
// next level. It opens paused (see InGameMenu::CompleteLevel).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LocalizationText;

class CompleteLevelDialog : public engine::Component {
public:
    // Set by the scene: the label showing MSG_END_LEVEL with the target percentage.
    engine::Ref<LocalizationText> m_completeLevelMessage;

    // The message shows the configured target (the same for every level), then the level-end
    // sound plays.
    void OnEnable() override;
    // Closes every dialog and resumes the game, then the board builds the next level (which
    // opens the start dialog).
    void OnBtnClicked_NextLevel();
};
