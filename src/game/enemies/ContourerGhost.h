// The cat that runs along the edge of the captured ground. Members so far: the cell it
// occupies for the area capture, and the neighbour-cell rule it shares with the board.
#pragma once

#include "engine/core/Math.h"
#include "game/enemies/BaseGhost.h"

class ContourerGhost : public BaseGhost {
public:
    // It runs on cell edges, so its containing cell is often captured ground: then the free
    // cell beside it, across the edge nearest to its position, is the one it occupies.
    engine::Int2 Coordinate() const override;

    // The orthogonal neighbour of `cellCoord` across the cell edge nearest to
    // `intersectPoint`, a world point in or on the edge of that cell. The four sides are
    // split by the cell's diagonals; a point on a diagonal answers the cell below. Not clamped
    // to the board. Needs the board (MyGrid::Instance).
    static engine::Int2 GetNeighborCell(engine::Int2 cellCoord, engine::Vec2 intersectPoint);
};
