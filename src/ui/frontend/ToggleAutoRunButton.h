// The auto-run switch of the play scene: starts from the stored auto-run setting, a click
// stores the new one, and every assignment of its state is handed to the hero at once, so the
// hero's way of moving changes without waiting for the next level. It needs the hero
// (Nomper::Instance) to exist when it starts and when it is clicked; without one the hero
// step is skipped.
#pragma once

#include "ui/frontend/ToggleButton.h"

class ToggleAutoRunButton : public ToggleButton {
public:
    void SetIsOn(bool value) override;
    void Start() override;
    void OnBtnClicked() override;
};
