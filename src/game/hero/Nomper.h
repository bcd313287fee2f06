// The hero, the mouse the player steers over the board. Members so far: its direction and
// auto-run state as the board reads them, the death animation hooks, the hit guard, lives,
// death and the return to the start cell.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

class Nomper : public engine::Component {
public:
    enum class Direction : int { Left = 0, Right = 1, Up = 2, Down = 3, None = 4 };

    static engine::Ref<Nomper> Instance;

    // --- Set by the scene -------------------------------------------------------------------
    // Receives "Die" (from the board's failure spread) and "Revive".
    engine::Ref<engine::Animator> m_animator;
    // Length of the death animation, in seconds of real time.
    float m_dieAnimTime = 0.f;
    // The player's auto-run setting (also written by the auto-run toggle).
    bool m_isAutoRunConfig = false;

    // Publishes Instance.
    void Awake() override;

    // The direction of the last movement: (-1, 0), (1, 0), (0, 1) (up), (0, -1) or (0, 0).
    engine::Vec2 CurrentMoveDir() const { return m_currentMoveDir; }
    void SetCurrentMoveDir(engine::Vec2 dir) { m_currentMoveDir = dir; }
    // The direction button that holds control; None when none is honoured.
    Direction CurrentDirection() const { return m_currentDirection; }
    void SetCurrentDirection(Direction dir) { m_currentDirection = dir; }
    // True from an enemy's hit until Die: further hits are ignored meanwhile.
    bool BeHitting() const { return m_beHitting; }
    void SetBeHitting(bool hitting) { m_beHitting = hitting; }
    // Auto-run applies only off captured ground, and only with the setting on.
    bool IsAutoRun() const;

    // Adds `delta` lives. At 0 or below the run is lost: the saved run is deleted, the fail
    // dialog opens (pausing the game) and the lives stay at 0. Answers whether the run is lost.
    bool ChangeLives(int delta);
    // Takes one life. With lives left the hero revives on its start cell; answers whether the
    // run is lost (then the hero stays where it died, under the fail dialog).
    bool Die();
    // Puts the hero on the centre of cell (0, 0), unturned, with no direction.
    void ResetPosition();

private:
    engine::Int2 m_prevCellCoord;  // the cell that contained the hero in the previous frame
    engine::Vec2 m_currentMoveDir;
    Direction m_currentDirection = Direction::None;
    bool m_beHitting = false;
};
