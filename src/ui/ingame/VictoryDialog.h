// Every level of the run done: the victory fanfare. Its buttons (view result, main menu) are
// wired to the interface controller.
#pragma once

#include "engine/core/Component.h"

class VictoryDialog : public engine::Component {
public:
    // Plays the victory sound.
    void OnEnable() override;
};
