// Makes the button widget on the same object play the click sound. When it first runs it adds
// one listener to the button's click event; all such buttons share that listener, and it stays
// for the button's whole life.
#pragma once

#include "engine/core/Component.h"

class ClickAudioButton : public engine::Component {
public:
    void Start() override;

    // The shared listener: asks the audio manager, if there is one, for the click sound.
    static void PlayClickSound();
};
