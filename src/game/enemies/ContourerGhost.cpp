#include "game/enemies/ContourerGhost.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/time/FrameClock.h"
#include "game/board/MyGrid.h"
#include "game/enemies/GhostsManager.h"

using namespace engine;

namespace {

// Grid steps between corners, in board orientation (rows grow downward).
constexpr Int2 kRight{1, 0};
constexpr Int2 kLeft{-1, 0};
constexpr Int2 kUp{0, -1};
constexpr Int2 kDown{0, 1};
constexpr Int2 kSaddle{0, 0};  // decided by the direction of arrival
constexpr Int2 kRandom{2, 2};  // no boundary at this corner

// The step at a corner by which of its cells are captured: index bits upper-left 8,
// upper-right 4, lower-left 2, lower-right 1. Every step runs along an edge between a captured
// and a free cell, the captured one on the cat's left when clockwise, on its right otherwise;
// so at the corners of the border's inner edge the cat turns along it and never leaves it.
struct Steps {
    Int2 clockwise, counterClockwise;
};
constexpr std::array<Steps, 16> kStepTable = {{
    {kRandom, kRandom},  // . . / . .
    {kDown, kRight},     // . . / . C
    {kLeft, kDown},      // . . / C .
    {kLeft, kRight},     // . . / C C
    {kRight, kUp},       // . C / . .
    {kDown, kUp},        // . C / . C
    {kSaddle, kSaddle},  // . C / C .
    {kLeft, kUp},        // . C / C C
    {kUp, kLeft},        // C . / . .
    {kSaddle, kSaddle},  // C . / . C
    {kUp, kDown},        // C . / C .
    {kUp, kRight},       // C . / C C
    {kRight, kLeft},     // C C / . .
    {kDown, kLeft},      // C C / . C
    {kRight, kDown},     // C C / C .
    {kRandom, kRandom},  // C C / C C
}};

// Directions are kept in world orientation (y up); grid steps have y down.
constexpr Int2 ToWorld(Int2 step) {
    return {step.x, -step.y};
}
constexpr Int2 Opposite(Int2 step) {
    return {-step.x, -step.y};
}

}  // namespace

Int2 ContourerGhost::Coordinate() const {
    Int2 cell = BaseGhost::Coordinate();
    const MyGrid* grid = MyGrid::Instance.Get();
    if (grid && grid->IsBuilt() && grid->CellsState().At(cell) == MyGrid::CellState::Captured)
        return GetNeighborCell(cell, transform().Position().XY());
    return cell;
}

void ContourerGhost::AddProtectedCells(std::vector<Int2>& cells) const {
    const MyGrid* grid = MyGrid::Instance.Get();
    if (!grid) return BaseGhost::AddProtectedCells(cells);
    // In cells from the board's top-left edge: whole numbers are the grid lines.
    const Vec2 p0 = grid->InitialPosition();
    const Vec2 pos = transform().Position().XY();
    const float u = pos.x - (p0.x - 0.5f), v = (p0.y + 0.5f) - pos.y;
    constexpr float kOnLine = 1e-4f;
    auto span = [](float f) {  // the first and last cell index touching coordinate f
        const float line = std::round(f);
        if (std::abs(f - line) <= kOnLine) return std::pair{int(line) - 1, int(line)};
        return std::pair{int(std::floor(f)), int(std::floor(f))};
    };
    const auto [x0, x1] = span(u);
    const auto [y0, y1] = span(v);
    const Int2 own = Coordinate();
    bool ownTouches = false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            cells.push_back({x, y});
            ownTouches = ownTouches || own == Int2{x, y};
        }
    if (!ownTouches) cells.push_back(own);
}

Int2 ContourerGhost::GetNeighborCell(Int2 cellCoord, Vec2 intersectPoint) {
    const MyGrid* grid = MyGrid::Instance.Get();
    assert(grid && "ContourerGhost::GetNeighborCell: no board (MyGrid) in the scene");
    const Vec2 c = grid ? grid->CoordToPosition(cellCoord.x, cellCoord.y).XY() : Vec2{};
    const Vec2 p = intersectPoint;
    const float b = (p.y - p.x) - (c.y - c.x);  // > 0 above the rising diagonal
    const float s = (p.y + p.x) - (c.y + c.x);  // > 0 above the falling diagonal
    if (b > 0.f && s > 0.f) return {cellCoord.x, cellCoord.y - 1};  // upper quarter
    if (b < 0.f && s > 0.f) return {cellCoord.x + 1, cellCoord.y};  // right quarter
    if (b > 0.f && s < 0.f) return {cellCoord.x - 1, cellCoord.y};  // left quarter
    return {cellCoord.x, cellCoord.y + 1};  // lower quarter, and the diagonals themselves
}

void ContourerGhost::Start() {
    BaseGhost::Start();
    const MyGrid* grid = MyGrid::Instance.Get();
    if (!grid || !grid->IsBuilt()) return;  // no board to run on: it stays where it was put
    const int w = grid->m_width, h = grid->m_height;
    auto draw = [&] {
        // One candidate on each side of the border's inner edge: top, bottom, left, right.
        const Int2 top{Rand().Range(0, w - 1), 0};
        const Int2 bottom{Rand().Range(0, w - 1), h - 2};
        const Int2 left{0, Rand().Range(0, h - 1)};
        const Int2 right{w - 2, Rand().Range(0, h - 1)};
        const std::array<Int2, 4> candidates = {top, bottom, left, right};
        return candidates[std::size_t(Rand().Range(0, 4))];
    };
    // The corner's world point; StartAt keeps the corner within the board's corners.
    auto where = [&](Int2 c) {
        c = {std::clamp(c.x, 0, w - 2), std::clamp(c.y, 0, h - 2)};
        return grid->CoordToPosition(c.x, c.y).XY() + Vec2{0.5f, -0.5f};
    };
    const GhostsManager* manager = GhostsManager::Instance.Get();
    StartAt(manager ? manager->DrawStart(draw, where) : draw());
}

void ContourerGhost::StartAt(Int2 corner) {
    const MyGrid* grid = MyGrid::Instance.Get();
    assert(grid && grid->IsBuilt() && "ContourerGhost::StartAt: the board is not built");
    if (!grid || !grid->IsBuilt()) return;
    m_destCoord = {std::clamp(corner.x, 0, grid->m_width - 2),
                   std::clamp(corner.y, 0, grid->m_height - 2)};
    m_dirInt = {};
    transform().SetPosition(DestPos());
    const Int2 next = CalculateNextDest();
    m_dirInt = ToWorld(next - m_destCoord);
    m_destCoord = next;
}

void ContourerGhost::Update() {
    BaseGhost::Update();
    if (!m_kickedOff || !MyGrid::Instance) return;
    const Vec2 pos = transform().Position().XY();
    const Vec2 candidate = pos + DirFloat() * (MoveSpeed() * m_boostMoveSpeed * Time().DeltaTime());
    if (!IsExceededDest(candidate)) {
        transform().SetPosition(candidate);
        return;
    }
    const Int2 next = CalculateNextDest();
    const Int2 dir = ToWorld(next - m_destCoord);
    // A turn starts exactly on the corner; going straight on keeps the distance overshot.
    transform().SetPosition(dir != m_dirInt ? DestPos() : candidate);
    m_destCoord = next;
    m_dirInt = dir;
}

Vec2 ContourerGhost::DestPos() const {
    const MyGrid* grid = MyGrid::Instance.Get();
    const Vec2 centre = grid ? grid->CoordToPosition(m_destCoord.x, m_destCoord.y).XY() : Vec2{};
    return centre + Vec2{0.5f, -0.5f};
}

Vec2 ContourerGhost::DirFloat() const {
    return {float(m_dirInt.x), float(m_dirInt.y)};
}

bool ContourerGhost::IsExceededDest(Vec2 pos) const {
    const Vec2 dest = DestPos();
    if (m_dirInt == Int2{-1, 0}) return pos.x < dest.x;
    if (m_dirInt == Int2{1, 0}) return pos.x > dest.x;
    if (m_dirInt == Int2{0, 1}) return pos.y > dest.y;
    if (m_dirInt == Int2{0, -1}) return pos.y < dest.y;
    return false;
}

Int2 ContourerGhost::CalculateNextDest() {
    const MyGrid* grid = MyGrid::Instance.Get();
    assert(grid && grid->IsBuilt() && "ContourerGhost::CalculateNextDest: the board is not built");
    const MyGrid::StateMatrix& cells = grid->CellsState();
    const Int2 at = m_destCoord;
    // Cells off the board are never read; they count as captured, like the border.
    auto captured = [&](int x, int y) {
        return !cells.Contains({x, y}) || cells[y][x] == MyGrid::CellState::Captured;
    };
    const int index = (captured(at.x, at.y) ? 8 : 0) | (captured(at.x + 1, at.y) ? 4 : 0) |
                      (captured(at.x, at.y + 1) ? 2 : 0) | (captured(at.x + 1, at.y + 1) ? 1 : 0);
    const Steps& steps = kStepTable[std::size_t(index)];
    Int2 step = m_clockwiseMove ? steps.clockwise : steps.counterClockwise;

    // The previous direction, in grid steps.
    const Int2 prev{m_dirInt.x, -m_dirInt.y};
    const bool cameRightOrDown = prev == kRight || prev == kDown;
    const bool cameLeftOrDown = prev == kLeft || prev == kDown;
    if (step == kSaddle) {
        // Stay on the boundary the cat arrived on.
        if (index == 6)  // upper-right and lower-left captured
            step = m_clockwiseMove ? (cameRightOrDown ? kLeft : kRight)
                                   : (cameRightOrDown ? kUp : kDown);
        else  // upper-left and lower-right captured
            step = m_clockwiseMove ? (cameLeftOrDown ? kUp : kDown)
                                   : (cameLeftOrDown ? kRight : kLeft);
    } else if (step == kRandom) {
        // No boundary here: wander until one is met. Both draws are always made.
        const bool r1 = Rand().Range(0, 2) == 1;
        const bool r2 = Rand().Range(0, 2) == 1;
        const Int2 drawn = m_clockwiseMove ? (r1 ? kRight : kUp) : (r2 ? kLeft : kDown);
        const Int2 other = m_clockwiseMove ? (r1 ? kUp : kRight) : (r2 ? kDown : kLeft);
        // On the border's inner edge inside captured ground a step may point off the corners
        // of the board: take the other step of this sense, else turn back.
        auto onBoard = [&](Int2 s) {
            const Int2 c = at + s;
            return c.x >= 0 && c.x <= grid->m_width - 2 && c.y >= 0 && c.y <= grid->m_height - 2;
        };
        for (Int2 s : {drawn, other, Opposite(drawn), Opposite(other)}) {
            if (onBoard(s)) {
                step = s;
                break;
            }
        }
    }
    return at + step;
}
