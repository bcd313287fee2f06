// The hero, the mouse the player steers over the board.
//
// Every frame it moves under the four direction buttons (MyInput), turning only at cell
// centres, reports its position to the board (which marks the trail and answers whether the
// hero is off captured ground), captures when its centre crosses back into captured ground,
// plays the move and hit-wall sounds, and counts down a timed speed boost. Two ways of moving:
// held-button movement (the hero moves while a button is held) and auto-run (off captured
// ground the hero runs on in its last direction until a new direction is pressed).
//
// Movement is the same at any frame rate: a long frame is walked cell centre by cell centre,
// and at every centre and cell border on the way the board hears of the hero as if a frame had
// ended there, so no trail cell is skipped, a capture happens at the right place, and the walk
// goes on after it as the following short frames would.
//
// It also owns the rules for lives, death, revival and the return to the start cell.
//
// Sections: set by the scene · frame · movement · boost · lives and death · state.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
}

class Nomper : public engine::Component {
public:
    enum class Direction : int { Left = 0, Right = 1, Up = 2, Down = 3, None = 4 };

    static engine::InstanceRef<Nomper> Instance;

    // --- Set by the scene -------------------------------------------------------------------
    // Base speed, in cells (world units) per second of scaled time.
    float m_moveSpeed = 0.f;
    // Receives "MoveLeft", "MoveRight", "MoveUp", "MoveDown" while a direction holds control,
    // "Die" (from the board's failure spread) and "Revive". Optional.
    engine::Ref<engine::Animator> m_animator;
    // Length of the death animation, in seconds of real time.
    float m_dieAnimTime = 0.f;
    // The player's auto-run setting; the auto-run toggle writes it from the stored setting.
    bool m_isAutoRunConfig = false;
    // Pause between two move sounds, in seconds of scaled time (the sound waits while paused).
    float m_moveSoundRate = 0.f;

    // Publishes Instance.
    void Awake() override;
    // The frame update; runs also while the time scale is 0 (then the hero stands, but presses
    // and releases still put it on the nearest cell centre).
    void Update() override;

    // --- Movement ---------------------------------------------------------------------------
    // One movement step under this frame's buttons; answers whether the hero moved (a hero
    // pressed against the board's edge still answers true). Cell centres passed on the way are
    // reported to the board as they are reached.
    bool Move(float dt);
    // Puts the hero on the nearest cell centre (a half goes to the even cell), z = 0.
    void FitIntoCell();
    // The repeating move sound: the sound, then a pause of m_moveSoundRate, until stopped.
    engine::Routine PlayMoveSound();

    // --- Boost ------------------------------------------------------------------------------
    // Multiplies the speed by `val` for `duration` seconds of scaled time; a new boost replaces
    // a running one.
    void BoostMoveSpeed(float val, float duration);
    // The running boost's factor (1 without one) and its time left (kMaxFloat without one).
    float BoostMoveSpeedFactor() const { return m_boostMoveSpeed; }
    float BoostMoveSpeedTime() const { return m_boostMoveSpeedTime; }

    // --- Lives and death --------------------------------------------------------------------
    // Adds `delta` lives. At 0 or below the run is lost: the saved run is deleted, the fail
    // dialog opens (pausing the game) and the lives stay at 0. Answers whether the run is lost.
    bool ChangeLives(int delta);
    // Takes one life. With lives left the hero revives on its start cell; answers whether the
    // run is lost (then the hero stays where it died, under the fail dialog).
    bool Die();
    // Brings the hero back on its start cell after a granted revive and wipes the trail that
    // the failure spread painted.
    void Revive();
    // Puts the hero on the centre of cell (0, 0), unturned, with no direction; the boost is
    // kept. Its first frame there starts no capture.
    void ResetPosition();

    // --- State ------------------------------------------------------------------------------
    // The direction of the last movement: (-1, 0), (1, 0), (0, 1) (up), (0, -1) or (0, 0).
    engine::Vec2 CurrentMoveDir() const { return m_currentMoveDir; }
    void SetCurrentMoveDir(engine::Vec2 dir) { m_currentMoveDir = dir; }
    // The direction button that holds control; None when none is honoured.
    Direction CurrentDirection() const { return m_currentDirection; }
    void SetCurrentDirection(Direction dir) { m_currentDirection = dir; }
    // True from an enemy's hit until Die: further hits are ignored meanwhile.
    bool BeHitting() const { return m_beHitting; }
    void SetBeHitting(bool hitting) { m_beHitting = hitting; }
    // Auto-run applies only off captured ground, and only with the setting on: on captured
    // ground the hero always moves only while a button is held.
    bool IsAutoRun() const;
    // The board's answer of the last report: the hero is off captured ground.
    bool IsCapturing() const { return m_isCapturing; }
    // Move moved the hero this frame.
    bool IsMoving() const { return m_isMoving; }
    // Whether the move sound is running.
    bool IsMoveSoundPlaying() const;

private:
    // Tells the board where the hero is (trail marking), follows the changes between free
    // and captured ground with the sounds, and captures when the containing cell has just
    // turned captured. Answers whether it captured.
    bool ReportPosition();
    // Walks `distance` cells along `dir` (axis-aligned), within the board's range of centres,
    // reporting the centre it starts on and every centre and cell border it reaches.
    void Advance(engine::Vec2 dir, float distance);
    // The cells to walk this frame at `dt` seconds: the boosted share of the frame at the
    // boost's factor, the rest at the base speed.
    float FrameDistance(float dt) const;
    void StartMoveSound();
    void StopMoveSound();
    bool Held(const char* name) const;
    bool WentDown(const char* name) const;
    bool WentUp(const char* name) const;

    engine::Int2 m_prevCellCoord;  // the cell that contained the hero at the last report
    float m_boostMoveSpeed = 1.f;
    float m_boostMoveSpeedTime = engine::kMaxFloat;
    bool m_isCapturing = false;
    bool m_isCapturingPrev = false;
    bool m_isMoving = false;
    bool m_isMovingPrev = false;
    engine::RoutineHandle m_moveSoundRoutine;
    engine::Vec2 m_currentMoveDir;
    Direction m_currentDirection = Direction::None;
    bool m_beHitting = false;
};
