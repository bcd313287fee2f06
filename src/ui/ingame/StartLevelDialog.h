// The level start: announces the level about to be played ("Level 3. Go, Mouse, go!"), shows
// it on the HUD, and releases the cats when the player presses start. It opens with the level
// and does not pause: the hero may already move, the cats wait for the start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LocalizationText;

class StartLevelDialog : public engine::Component {
public:
    // Set by the scene: the label showing MSG_START_LEVEL with the level number.
    engine::Ref<LocalizationText> m_startLevelMessage;

    // The level is the completed levels + 1: into the message and the HUD's level text.
    void OnEnable() override;
    // Closes this dialog only (the time scale is left alone), then the cats are released.
    void OnBtnClicked_Start();
};
