// The sound-effects switch: starts from the stored sound setting; a click stores the new
// setting, which the audio manager reads at every effect it is asked to play.
#pragma once

#include "ui/frontend/ToggleButton.h"

class SoundButton : public ToggleButton {
public:
    void Start() override;
    void OnBtnClicked() override;
};
