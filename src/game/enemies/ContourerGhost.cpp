#include "game/enemies/ContourerGhost.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "game/board/MyGrid.h"

using namespace engine;

Int2 ContourerGhost::Coordinate() const {
    Int2 cell = BaseGhost::Coordinate();
    const MyGrid* grid = MyGrid::Instance.Get();
    if (grid && grid->IsBuilt() && grid->CellsState().At(cell) == MyGrid::CellState::Captured)
        return GetNeighborCell(cell, transform().Position().XY());
    return cell;
}

Int2 ContourerGhost::GetNeighborCell(Int2 cellCoord, Vec2 intersectPoint) {
    const MyGrid* grid = MyGrid::Instance.Get();
    assert(grid && "GetNeighborCell needs the board: no MyGrid in the scene");
    const Vec2 c = grid ? grid->CoordToPosition(cellCoord.x, cellCoord.y).XY() : Vec2{};
    const Vec2 p = intersectPoint;
    const float b = (p.y - p.x) - (c.y - c.x);  // > 0 above the rising diagonal
    const float s = (p.y + p.x) - (c.y + c.x);  // > 0 above the falling diagonal
    if (b > 0.f && s > 0.f) return {cellCoord.x, cellCoord.y - 1};  // upper quarter
    if (b < 0.f && s > 0.f) return {cellCoord.x + 1, cellCoord.y};  // right quarter
    if (b > 0.f && s < 0.f) return {cellCoord.x - 1, cellCoord.y};  // left quarter
    return {cellCoord.x, cellCoord.y + 1};  // lower quarter, and the diagonals themselves
}
