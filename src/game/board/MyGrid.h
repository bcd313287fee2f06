// The board: a rectangle of square cells, each free (Empty), part of the hero's open trail
// (Capturing) or captured (Captured, the border included). It owns the cell states, shows them
// through a tile map, converts between cells and world positions, rebuilds the walls the enemies
// bounce off, captures ground when the hero closes its trail, and runs the level start and the
// failure spread of a hit.
//
// Sections: cells and coordinates · level start · walls and progress · trail and capture ·
// hits and broken cells.
//
// Board coordinates, used by the whole game: cell (w, h) is column w from 0 at the left and row
// h from 0 at the TOP; an Int2 holds the column in x and the row in y; an IntRect has x, y at its
// top-left cell, width to the right and height downward. One cell is one world unit, the board
// is centred on the world origin and world y points up, so cell (w, h) is centred at
// (w - (width - 1) / 2, (height - 1) / 2 - h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "engine/render/Tile.h"
#include "engine/routine/Routine.h"
#include "game/board/CaptureFlash.h"
#include "game/board/MyAlgorithm.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class Tilemap;
class Transform;
}  // namespace engine

class MyGrid : public engine::Component {
public:
    enum class CellState : std::uint8_t {
        Empty = 0,      // free ground; enemies move here
        Capturing = 1,  // a cell of the hero's open trail
        Captured = 2,   // captured ground, the border included: walls for the enemies
    };
    // Height rows of width columns, read as CellsState()[h][w].
    using StateMatrix = MyAlgorithm::Matrix<CellState>;

    static engine::InstanceRef<MyGrid> Instance;

    // --- Set by the scene before the board wakes --------------------------------------------
    // Board size in cells, border included; at least 3 x 3 (an interior of one cell or more).
    int m_width = 0;
    int m_height = 0;
    // The pictures of the cells. The tile map points at these fields, so they live as long
    // as the board. The failed tile is only drawn over trail cells during a failure spread.
    engine::Tile m_emptyCellTile;
    engine::Tile m_capturingCellTile;
    engine::Tile m_capturedCellTile;
    engine::Tile m_failedCellTile;
    engine::Ref<engine::Tilemap> m_tileMap;
    // Carriers of the box colliders, all three at the world origin, unrotated and unscaled
    // (collider offsets are world positions): walls over the Captured cells; space over the
    // other cells plus a one-cell frame around the board; the trail's triggers.
    engine::Ref<engine::GameObject> m_wallColliderParent;
    engine::Ref<engine::GameObject> m_spaceColliderParent;
    engine::Ref<engine::GameObject> m_capturingColliderParent;
    // The look of a capture's flash and "+N%"; none: a capture is not animated.
    std::optional<CaptureFlashConfig> m_captureFlash;

    // Publishes Instance.
    void Awake() override;
    // The first level starts before the board's first frame.
    void Start() override;

    // --- Cells and coordinates --------------------------------------------------------------
    // Written only by the board; empty until the first BuildEmptyGrid.
    const StateMatrix& CellsState() const { return m_cellsState; }
    bool IsBuilt() const { return m_cellsState.Size() > 0; }
    // The world centre of cell (0, 0), the top-left border cell.
    engine::Vec2 InitialPosition() const;
    // The world centre of cell (w, h), z = 0. No range check: cells outside the board answer
    // where they would be.
    engine::Vec3 CoordToPosition(int w, int h) const;
    // The cell of a world position, clamped to the board. With `dependOnNomperDir` false the
    // cell that contains the point (a point on a cell border belongs to the cell right of it
    // or below it). With true (the hero's trail marking only) the last cell centre the hero
    // has reached on its way: the coordinate rounds up while it moves left or up.
    void PositionToCoord(engine::Vec2 pos, int& w, int& h, bool dependOnNomperDir) const;
    engine::Int2 PositionToCoord(engine::Vec2 pos, bool dependOnNomperDir = false) const;
    // One coordinate of PositionToCoord: floor(f), or ceiling(f) while the hero moves towards
    // smaller columns or rows (with `dependOnNomperDir`), clamped to [0, max].
    int RoundToInt(float f, int max, bool dependOnNomperDir) const;
    // Keeps an object's centre within the range of cell centres; z is kept.
    void ClampPosition(engine::Transform& tr) const;
    // The world centre of a random interior (non-border) cell, whatever its state.
    engine::Vec2 RandomPosition();
    // Draws `tile` on cell (w, h); the state is not touched. (w, h) must be on the board.
    void SetTile(int w, int h, const engine::Tile* tile);
    // Make an in-range cell Empty or Captured with its picture; a cell already in that state is
    // left alone (no tile is written).
    void SetEmptyCell(int w, int h);
    void SetCapturedCell(int w, int h);

    // --- Level start ------------------------------------------------------------------------
    // A new level's board: a captured one-cell border around free ground, drawn in one block,
    // with its colliders and its progress (0).
    void BuildEmptyGrid();
    // In this order: the hero to its start cell, the power-up schedule drawn, the empty board
    // built, the enemies placed, the start dialog opened (without pausing), a new background
    // picture, and the progress of the previous capture forgotten.
    void StartLevel();

    // --- Walls and progress -----------------------------------------------------------------
    // Rebuilds the wall colliders (Captured cells) and the space colliders (the other cells
    // and the frame outside the board), then recomputes the progress. After a capture
    // (`checkSpawnIWBGhost`) the wall rectangles also go to the in-wall enemy spawning.
    // Each carrier gets one box collider per rectangle of its cover and no other: colliders
    // over rectangles that stay are kept as they are; the others are moved, added or removed
    // (at the frame's end). Only the rectangles the cells changed since the last rebuild reach
    // are worked out again. Call after BuildEmptyGrid, outside the physics step (a frame
    // update, a routine or a contact hook).
    void CreateColliders(bool checkSpawnIWBGhost);
    // Sizes and places a collider over a rectangle of cells.
    void SetColliderProp(engine::BoxCollider2D& collider, engine::IntRect bounding) const;
    // The captured share of the interior: an extra life when this capture took at least the
    // configured bonus share of what was still free, then the progress text and the power-up
    // schedule (which completes the level at the target).
    void CalculateProgress();
    // The progress after the last computation, in percent.
    float PrevPercentage() const { return m_prevPrecentage; }

    // --- Trail and capture ------------------------------------------------------------------
    // Called by the hero every frame with its position: the last cell centre it reached
    // becomes trail if it is free ground. Answers whether that cell is not captured ground.
    bool SetCapturingCell(engine::Vec2 pos);
    // Grows the trail's trigger colliders by one cell: a straight run grows one collider; a
    // turn or a jump starts a new one.
    void AppendCapturingCollider(engine::Int2 coord);
    // Removes every trail collider and forgets the trail's cells.
    void ClearCapturingData();
    // Wipes the trail: its cells become free ground again.
    void ResetCapturingGrid();
    // Called by the hero when it steps back onto captured ground: the smallest region of free
    // ground that holds no enemy and the whole trail become captured, then the walls and the
    // progress are rebuilt and the trail data cleared. The captured cells then flash (from
    // the trail cell nearest the hero), the gain rises from the hero and the HUD's progress
    // pulses: drawing only, the board is already in its new state.
    void CaptureArea();
    // The trail cells in the order they were entered (each at most once).
    const std::vector<engine::Int2>& MoveTrack() const { return m_nomperMoveTrack; }

    // --- Hits and broken cells --------------------------------------------------------------
    // An enemy touched the hero or the trail at `p`: plays the death sound and starts the
    // failure spread, whose first step runs inside this call.
    void GhostHitPlayer(engine::Vec2 p);
    // The failure spread: freezes the game, paints the trail red outward from the hit cell in
    // real-time steps, plays the hero's death and takes a life; with lives left the trail is
    // wiped and play resumes, otherwise the game stays frozen under the fail dialog.
    engine::Routine SpreadFailedTiles(engine::Int2 coord);
    // A destroyer bumped into a wall at `pos`: that captured cell becomes free ground unless
    // it is on the border, and the walls and the progress are rebuilt.
    void DestroyACell(engine::Vec2 pos);

private:
    // Built, at the size the scene set (the marks and colliders are made at that size).
    bool IsShaped() const {
        return IsBuilt() && m_cellsState.Width() == m_width && m_cellsState.Height() == m_height;
    }
    bool HeroRoundsUp() const;
    void RemoveBoxColliders(engine::GameObject& parent);
    // A wall or space collider; it tells its board when something else destroys it.
    class BoardCollider;
    // A collider of the walls or the space with the rectangle it covers.
    struct HeldCollider {
        engine::IntRect rect;
        BoardCollider* collider = nullptr;
    };
    // A cell became captured ground or stopped being it: both covers follow.
    void CaptureChanged(int w, int h, bool captured);
    // Gives `parent` colliders over `rects` (the cover search's order: top row first, left to
    // right), pairing them with `held`, what the previous call left for this parent, in the
    // same order.
    void ReplaceBoxColliders(engine::GameObject& parent, const std::vector<engine::IntRect>& rects,
                             std::vector<HeldCollider>& held);
    // The same for a cover that changed by `change` since `held` was made for it.
    void ReplaceBoxColliders(engine::GameObject& parent,
                             const MyAlgorithm::Cover::Change& change,
                             std::vector<HeldCollider>& held);
    // The colliders of `now` (shaped like `held`'s next state) that `missing` lists get the
    // spare ones, moved, or new ones; the spare ones left over are destroyed.
    void PlaceColliders(engine::GameObject& parent, std::vector<HeldCollider>& now,
                        const std::vector<std::size_t>& missing,
                        std::vector<BoardCollider*>& spare, std::vector<HeldCollider>& held);
    engine::Vec2 RectCenter(engine::IntRect rect) const;

    StateMatrix m_cellsState;
    std::vector<HeldCollider> m_wallColliders, m_spaceColliders;
    // The rectangles over the Captured cells and over the others, kept between rebuilds;
    // stale after a new board is laid.
    MyAlgorithm::Cover m_wallCover, m_spaceCover;
    bool m_coversStale = true;
    // Cells that became captured ground or stopped being it since the last rebuild; none but
    // m_flippedMany past a share of the board.
    std::vector<engine::Int2> m_flipped;
    bool m_flippedMany = false;
    // Held colliders that something other than the board destroyed since the last rebuild.
    std::vector<const BoardCollider*> m_lost;
    engine::Ref<engine::BoxCollider2D> m_capturingCollider;  // the trail collider still growing
    engine::IntRect m_capturingColliderBounding;             // the cells it covers
    std::vector<engine::Int2> m_nomperMoveTrack;
    float m_prevPrecentage = 0.f;
    int m_capturedInterior = 0;  // Captured cells inside the border
    int m_trailCells = 0;        // Capturing cells
};
