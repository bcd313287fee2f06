// The cat that runs along the edge of the captured ground. It moves from cell corner to cell
// corner along the grid lines by placing itself (no physics velocity), at its kind's speed
// times the speed factor, keeping the captured cells on its left (clockwise) or on its right
// (counter-clockwise) as seen on screen. Trail cells count as free ground, so it runs into a
// trail that crosses its path.
//
// Corners: corner (x, y) is the lower-right corner of cell (x, y), shared by the cells (x, y),
// (x + 1, y), (x, y + 1) and (x + 1, y + 1). The cat only ever heads for corners in columns
// 0 .. width - 2 and rows 0 .. height - 2, whose four cells are all on the board.
#pragma once

#include "engine/core/Math.h"
#include "game/enemies/BaseGhost.h"

class ContourerGhost : public BaseGhost {
public:
    // Set by the prefab: true travels clockwise around the free ground.
    bool m_clockwiseMove = true;

    // It runs on cell edges, so its containing cell is often captured ground: then the free
    // cell beside it, across the edge nearest to its position, is the one it occupies.
    engine::Int2 Coordinate() const override;
    // Every cell that touches the point where it stands (one inside a cell, two on an edge,
    // four on a corner) and its Coordinate. Right after a turn it stands on a corner whose
    // containing cell may be captured ground; the free cells at that corner are still its own.
    void AddProtectedCells(std::vector<engine::Int2>& cells) const override;
    // Starts the eyes and puts the cat on a random corner of the inner edge of the border
    // (top, bottom, left or right side) away from the hero's start (GhostsManager::DrawStart),
    // facing its first step; it waits there.
    void Start() override;
    // The common timers and tint, then, once released, one frame of travel: at most one
    // corner is passed per frame. Going straight on keeps the distance run past the corner;
    // a turn starts exactly on the corner.
    void Update() override;
    // Puts the cat on `corner` (kept within the corners of the board) facing its first step
    // along the boundary there; Start does this with a random corner of the border's inner edge.
    void StartAt(engine::Int2 corner);

    // The orthogonal neighbour of `cellCoord` across the cell edge nearest to
    // `intersectPoint`, a world point in or on the edge of that cell. The four sides are
    // split by the cell's diagonals; a point on a diagonal answers the cell below. Not clamped
    // to the board. Needs the board (MyGrid::Instance).
    static engine::Int2 GetNeighborCell(engine::Int2 cellCoord, engine::Vec2 intersectPoint);

    // The corner it heads for, and its direction of travel in world orientation (x right,
    // y up): Right (1, 0), Left (-1, 0), Up (0, 1), Down (0, -1).
    engine::Int2 DestCoord() const { return m_destCoord; }
    engine::Int2 Direction() const { return m_dirInt; }

private:
    engine::Vec2 DestPos() const;   // world point of corner m_destCoord
    engine::Vec2 DirFloat() const;  // m_dirInt as floats
    bool IsExceededDest(engine::Vec2 pos) const;
    // The corner after m_destCoord, one grid step along the boundary of the captured cells
    // around it; at a corner without boundary, a random step that stays on the board.
    engine::Int2 CalculateNextDest();

    engine::Int2 m_destCoord;
    engine::Int2 m_dirInt;
};
