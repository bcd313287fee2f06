/*
 * Stops the cats through the slowing call, with a factor of 0.
 */
#include "game/powerups/GhostStopper_PU.h"

#include "game/enemies/GhostsManager.h"

void GhostStopper_PU::OnUse() {
    if (GhostsManager* ghosts = GhostsManager::Instance.Get())
        ghosts->SlowAllGhosts(0.f, m_stopDuration);
}
