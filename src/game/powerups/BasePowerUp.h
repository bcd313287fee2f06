// What every power-up shares: it waits on its board cell until something touches it. The hero
// eats it (the run counts it, its kind's effect applies, its eat sound plays); a cat removes
// it without any effect, count or sound; anything else (the trail) leaves it alone. Either way
// the object goes at the end of the frame, and its PowerUpLook, if any, leaves a short pop in
// its place.
//
// The object carries a trigger collider on the power-up layer (kLayerPowerUp) and a tag that is
// neither "Player" nor "Ghost"; it is a child of the PowerUpsManager's object.
#pragma once

#include "audio/AudioKey.h"
#include "engine/core/Component.h"

namespace engine {
class Collider2D;
}

class BasePowerUp : public engine::Component {
public:
    // --- Set by the prefab --------------------------------------------------------------------
    // Played when the hero eats this power-up.
    AudioKey eatSoundKey = AudioKey::NONE;

    ~BasePowerUp() override = default;

    // A touch by the hero ("Player") eats the power-up, one by a cat ("Ghost") removes it.
    // Only the first touch counts: a hero and a cat reaching it in the same physics step
    // (or two colliders of one of them) cannot use it twice, and one removed by a level start
    // cannot be eaten in the frame it has left.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    // The kind's effect, applied when the hero eats the power-up.
    virtual void OnUse() = 0;

    // Eaten or removed already; the object goes at the end of the frame.
    bool IsTaken() const { return m_taken; }

private:
    bool m_taken = false;
};
