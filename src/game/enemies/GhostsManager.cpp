#include "game/enemies/GhostsManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/board/MyGrid.h"
#include "game/enemies/BaseGhost.h"
#include "game/state/GameController.h"

using namespace engine;

Ref<GhostsManager> GhostsManager::Instance;

void GhostsManager::Awake() {
    Instance = this;
}

void GhostsManager::StartLevel() {
    for (GameObject* child : gameObject().Children()) runtime().Destroy(*child);
    m_createdIWBGhost = false;

    const GameController* gc = GameController::Instance.Get();
    MyGrid* grid = MyGrid::Instance.Get();
    if (!gc || !grid) return;
    const LevelConfig& level = gc->CurrentLevelConfig();
    auto place = [&](const Prefab& prefab, int count, const char* kind) {
        if (count > 0 && !prefab) {
            Log::Error(std::string("the level asks for ") + kind + " enemies but the scene " +
                       "sets no template for them");
            return;
        }
        for (int i = 0; i < count; ++i)
            runtime().Instantiate(prefab, Vec3(grid->RandomPosition()), &gameObject());
    };
    place(m_bouncerGhostPrefab, level.numberBouncerGhosts, "bouncer");
    place(m_contourerGhostPrefab, level.numberContourerGhosts, "contourer");
    place(m_destroyerGhostPrefab, level.numberDestroyerGhosts, "destroyer");
}

std::vector<Int2> GhostsManager::GetGhostCoordsInEmptySpace() const {
    std::vector<Int2> cells;
    const MyGrid* grid = MyGrid::Instance.Get();
    if (!grid || !grid->IsBuilt()) return cells;
    const MyGrid::StateMatrix& states = grid->CellsState();
    for (const GameObject* child : gameObject().Children()) {
        if (child->IsDestroyRequested()) continue;  // removed by a level start this frame
        const BaseGhost* ghost = child->GetComponent<BaseGhost>();
        if (!ghost) continue;
        Int2 c = ghost->Coordinate();
        // A cell off the board (a contourer on the border's outer side) holds no free ground.
        if (states.Contains(c) && states.At(c) != MyGrid::CellState::Captured) cells.push_back(c);
    }
    return cells;
}

void GhostsManager::CheckSpawnIWBGhost(const std::vector<IntRect>& /*colliders*/) {
    // The in-wall enemies come with their own kind; until then a capture places none.
}
