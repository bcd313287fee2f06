/*
 * Turns the first touch by the hero or a cat into one outcome: a flag shuts out later touches, the
 * hero alone triggers count, effect and sound, and both paths end in the pop and the object's
 * removal.
 */
#include "game/powerups/BasePowerUp.h"

#include <string>

#include "audio/MyAudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "game/powerups/PowerUpLook.h"
#include "game/state/GameController.h"

using namespace engine;

namespace {
const std::string kPlayerTag = "Player";
const std::string kGhostTag = "Ghost";
}  // namespace

void BasePowerUp::OnTriggerEnter2D(Collider2D& other) {
    // Taken already, or being removed with the rest of its level.
    if (m_taken || gameObject().IsDestroyRequested()) return;
    const GameObject& toucher = other.gameObject();
    const bool byHero = toucher.CompareTag(kPlayerTag);
    if (!byHero && !toucher.CompareTag(kGhostTag)) return;
    // Set before OnUse runs, so a touch that arrives during the effect already finds the power-up
    // taken.
    m_taken = true;

    if (byHero) {
        if (GameController* gc = GameController::Instance.Get(); gc && gc->HasStats()) {
            GameplayStats& stats = gc->_GameplayStats();
            stats.SetCollectedPowerUps(stats.CollectedPowerUps() + 1);
        }
        OnUse();
        if (MyAudioManager* audio = MyAudioManager::Instance.Get()) audio->PlaySound(eatSoundKey);
    }
    // The pop copies the picture and glow from this object's children, so it is made before the
    // object is destroyed.
    if (PowerUpLook* look = GetComponent<PowerUpLook>()) look->Pop(byHero);
    runtime().Destroy(gameObject());
}
