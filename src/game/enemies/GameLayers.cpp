/*
 * Clears every pair among the eight game layers, then switches on the six pairs that may touch; a
 * pair with a layer outside the list is left as the world had it.
 */
#include "game/enemies/GameLayers.h"

#include "engine/physics/PhysicsWorld.h"

using namespace engine;

// The clearing loop has to run first: it visits each pair in both orders and would wipe a pair
// enabled before it.
void ApplyGameLayerCollisions(PhysicsWorld& world) {
    constexpr int kGameLayers[] = {kLayerWall,        kLayerSpace,      kLayerTrail,
                                   kLayerHero,        kLayerPowerUp,    kLayerFieldGhost,
                                   kLayerInWallGhost, kLayerGhostSensor};
    // Nothing among the game's layers touches unless it is listed below.
    for (int a : kGameLayers)
        for (int b : kGameLayers) world.SetLayerCollision(a, b, false);

    world.SetLayerCollision(kLayerFieldGhost, kLayerWall, true);
    world.SetLayerCollision(kLayerInWallGhost, kLayerSpace, true);
    world.SetLayerCollision(kLayerGhostSensor, kLayerHero, true);
    world.SetLayerCollision(kLayerGhostSensor, kLayerTrail, true);
    world.SetLayerCollision(kLayerGhostSensor, kLayerPowerUp, true);
    // The hero collects power-ups.
    world.SetLayerCollision(kLayerHero, kLayerPowerUp, true);
}
