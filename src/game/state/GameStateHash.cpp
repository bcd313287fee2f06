/*
 * Threads one running hash through the board, the hero, the ghosts, the power-ups, the run's
 * figures and the scaled clock. The order is fixed, and changing it or the set of values would
 * break comparison with recorded hashes. A singleton that is not alive is skipped.
 */
#include "game/state/GameStateHash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputRecording.h"
#include "game/board/MyGrid.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/Nomper.h"
#include "game/powerups/PowerUpsManager.h"
#include "game/state/GameController.h"

using namespace engine;

namespace {

// An object and everything under it: names, active flags and world positions.
std::uint64_t HashTree(std::uint64_t h, const GameObject& o) {
    // Depth first: the object goes in before its children, which follow in child order, so the
    // same children in another order are another sequence of input.
    h = HashBytes(h, o.Name().data(), o.Name().size());
    h = HashValue(h, o.ActiveSelf());
    // Only x and y of the world position count; depth, rotation and scale do not.
    const Vec3 p = o.transform.Position();
    h = HashValue(h, p.x);
    h = HashValue(h, p.y);
    for (const GameObject* c : o.Children()) h = HashTree(h, *c);
    return h;
}

}  // namespace

// What the game is made of, and nothing of who plays it (the bot's object, the interface).
std::uint64_t GameStateHash(const Runtime& runtime) {
    std::uint64_t h = kHashSeed;
    if (const MyGrid* grid = MyGrid::Instance.Get()) {
        // Cells go in row by row from y = 0, each as its integer value.
        const auto& cells = grid->CellsState();
        for (int y = 0; y < cells.Height(); ++y)
            for (auto cell : cells[y]) h = HashValue(h, int(cell));
    }
    if (const Nomper* hero = Nomper::Instance.Get()) h = HashTree(h, hero->gameObject());
    if (const GhostsManager* ghosts = GhostsManager::Instance.Get())
        h = HashTree(h, ghosts->gameObject());
    if (const PowerUpsManager* powerUps = PowerUpsManager::Instance.Get())
        h = HashTree(h, powerUps->gameObject());
    if (const GameController* gc = GameController::Instance.Get()) {
        const GameplayStats& s = gc->_GameplayStats();
        for (int v : {s.CompletedLevels(), s.LeftLives(), s.CollectedPowerUps(), s.KilledGhosts()})
            h = HashValue(h, v);
        h = HashValue(h, s.PlayedTimeInSecs());
    }
    h = HashValue(h, runtime.Clock().Time());
    return h;
}
