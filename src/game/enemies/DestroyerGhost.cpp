#include "game/enemies/DestroyerGhost.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "game/board/MyGrid.h"
#include "game/enemies/ContourerGhost.h"
#include "game/enemies/GhostsManager.h"

using namespace engine;

void DestroyerGhost::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(m_wallTag)) return;
    if (collision.contacts.empty()) return;
    MyGrid* grid = MyGrid::Instance.Get();
    if (!grid || !grid->IsBuilt()) return;
    const Vec2 point = collision.contacts.front().point;

    // The cell the board will break: the one at the point, or the wall cell across the
    // nearest edge when the point lies on the free side.
    Int2 cell = grid->PositionToCoord(point, false);
    if (grid->CellsState().At(cell) != MyGrid::CellState::Captured)
        cell = ContourerGhost::GetNeighborCell(cell, point);
    if (const GhostsManager* ghosts = GhostsManager::Instance.Get();
        ghosts && ghosts->HoldsInWallGhost(cell))
        return;
    grid->DestroyACell(point);
}
