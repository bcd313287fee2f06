// The music switch: starts from the stored music setting; a click stores the new setting and
// then applies it to the audio manager (which restarts the last requested music, or stops it).
#pragma once

#include "ui/frontend/ToggleButton.h"

class MusicButton : public ToggleButton {
public:
    void Start() override;
    void OnBtnClicked() override;
};
