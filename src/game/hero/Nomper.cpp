#include "game/hero/Nomper.h"

#include <algorithm>
#include <cmath>

#include "audio/MyAudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/board/MyGrid.h"
#include "game/hero/MyInput.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;

InstanceRef<Nomper> Nomper::Instance;

namespace {

void PlaySound(AudioKey key) {
    if (MyAudioManager* audio = MyAudioManager::Instance.Get()) audio->PlaySound(key);
}

// One row of the choice of the controlling direction: the first row that holds wins.
struct DirectionRow {
    const char* button;
    Vec2 dir;
    const char* trigger;
    Nomper::Direction direction;
};
constexpr DirectionRow kRows[] = {
    {MyInput::kLeft, Vec2::Left(), "MoveLeft", Nomper::Direction::Left},
    {MyInput::kRight, Vec2::Right(), "MoveRight", Nomper::Direction::Right},
    {MyInput::kUp, Vec2::Up(), "MoveUp", Nomper::Direction::Up},
    {MyInput::kDown, Vec2::Down(), "MoveDown", Nomper::Direction::Down},
};

}  // namespace

void Nomper::Awake() {
    Instance = this;
}

// --- Frame ----------------------------------------------------------------------------------

void Nomper::Update() {
    const float dt = Time().DeltaTime();
    m_isMoving = Move(dt);
    ReportPosition();

    // Off captured ground the move sound repeats while the hero moves and pauses while it
    // stands.
    if (m_isMoving != m_isMovingPrev && m_isCapturing) {
        if (m_isMoving)
            StartMoveSound();
        else
            StopMoveSound();
    }
    m_isMovingPrev = m_isMoving;

    if (m_boostMoveSpeedTime <= 0.f) {
        m_boostMoveSpeed = 1.f;
        m_boostMoveSpeedTime = kMaxFloat;
    }
    m_boostMoveSpeedTime -= dt;
}

bool Nomper::ReportPosition() {
    MyGrid* grid = MyGrid::Instance.Get();
    if (!grid || !grid->IsBuilt()) return false;
    const Vec2 pos = transform().Position().XY();

    m_isCapturing = grid->SetCapturingCell(pos);
    if (m_isCapturing != m_isCapturingPrev) {
        if (m_isCapturing) {
            StartMoveSound();
        } else {
            // Back on captured ground: every return is marked by the hit-wall sound.
            StopMoveSound();
            PlaySound(AudioKey::SOUND_NOMPER_HIT_WALL);
        }
        m_isCapturingPrev = m_isCapturing;
    }

    // The containing cell, not the last centre reached: the capture happens as soon as the
    // hero's centre crosses into captured ground.
    const Int2 cell = grid->PositionToCoord(pos, false);
    const auto& cells = grid->CellsState();
    const bool captured = cells.At(cell) == MyGrid::CellState::Captured &&
                          cells.At(m_prevCellCoord) != MyGrid::CellState::Captured;
    if (captured) {
        grid->CaptureArea();
        if (m_isAutoRunConfig) FitIntoCell();
    }
    m_prevCellCoord = cell;
    return captured;
}

// --- Movement -------------------------------------------------------------------------------

bool Nomper::Held(const char* name) const {
    return MyInput::GetButton(runtime(), name);
}

bool Nomper::WentDown(const char* name) const {
    return MyInput::GetButtonDown(runtime(), name);
}

bool Nomper::WentUp(const char* name) const {
    return MyInput::GetButtonUp(runtime(), name);
}

bool Nomper::IsAutoRun() const {
    if (!m_isAutoRunConfig) return false;
    const MyGrid* grid = MyGrid::Instance.Get();
    if (!grid || !grid->IsBuilt()) return false;
    Int2 c = grid->PositionToCoord(transform().Position().XY(), false);
    return grid->CellsState().At(c) != MyGrid::CellState::Captured;
}

bool Nomper::Move(float dt) {
    Vec2 dir = IsAutoRun() ? m_currentMoveDir : Vec2{};

    // In auto-run a new direction first puts the hero on the nearest cell centre, so that the
    // turn starts there.
    if (IsAutoRun()) {
        for (const DirectionRow& row : kRows) {
            if (WentDown(row.button) && m_currentMoveDir != row.dir) {
                FitIntoCell();
                break;
            }
        }
    }

    // The direction held first keeps control until its button is released.
    const DirectionRow* control = nullptr;
    for (const DirectionRow& row : kRows) {
        if (Held(row.button) &&
            (m_currentDirection == row.direction || m_currentDirection == Direction::None)) {
            control = &row;
            break;
        }
    }
    if (control) {
        dir = control->dir;
        if (Animator* anim = m_animator.Get()) anim->SetTrigger(control->trigger);
        m_currentDirection = control->direction;
    } else {
        m_currentDirection = Direction::None;
        bool released = false, held = false;
        for (const DirectionRow& row : kRows) {
            released = released || WentUp(row.button);
            held = held || Held(row.button);
        }
        // A release stops the hero on a cell centre for this frame: the next direction (if one
        // is held) takes control in the next frame, from that centre.
        if (released && (held || !IsAutoRun())) {
            FitIntoCell();
            return false;
        }
    }

    m_currentMoveDir = dir;
    if (dir == Vec2{}) {
        if (MyGrid* grid = MyGrid::Instance.Get()) grid->ClampPosition(transform());
        return false;
    }
    Advance(dir, FrameDistance(dt));
    return true;
}

float Nomper::FrameDistance(float dt) const {
    // A boost that ends within this frame speeds up only its own share of the frame, so that
    // it lasts exactly its time at any frame rate.
    const float boosted = std::clamp(m_boostMoveSpeedTime, 0.f, dt);
    return m_moveSpeed * (m_boostMoveSpeed * boosted + (dt - boosted));
}

void Nomper::Advance(Vec2 dir, float distance) {
    MyGrid* grid = MyGrid::Instance.Get();
    if (!grid) {
        transform().Translate(Vec3(dir * distance));
        return;
    }
    // Along the axis of movement, in cells from the centre of cell (0, 0): centres are the
    // whole numbers, and the board's centres run from 0 to the last column (or row, downward).
    const bool horizontal = dir.x != 0.f;
    const float sign = horizontal ? dir.x : dir.y;
    const Vec2 p0 = grid->InitialPosition();
    const float origin = horizontal ? p0.x : p0.y;
    const float lo = horizontal ? 0.f : -float(grid->m_height - 1);
    const float hi = horizontal ? float(grid->m_width - 1) : 0.f;

    // The walk stops wherever a short frame could have ended and made a difference: on every
    // cell centre (the board marks the trail there) and just past every cell border (the
    // containing cell changes there, which may capture). A point is reported as if a frame
    // ended there. After a capture that puts the hero on the captured cell's centre, the walk
    // goes on from that centre with what is left of the frame's distance, as the next frames
    // would (only while a direction is held: on captured ground auto-run stops). Anything
    // else the report set off that moved the hero or paused the game ends the walk.
    enum class After { Go, Refit, Stop };
    float left = distance;
    for (;;) {
        // The hero runs along a row or column of centres. Turns start on a centre, so this
        // only corrects a hero that took control sideways without a press (the input was
        // locked then).
        Vec3 start3 = transform().Position();
        if (horizontal)
            start3.y = p0.y + float(RoundToInt(start3.y - p0.y));
        else
            start3.x = p0.x + float(RoundToInt(start3.x - p0.x));
        auto place = [&](float along) {
            Vec3 p = start3;
            (horizontal ? p.x : p.y) = origin + along;
            transform().SetPosition(p);
            return p;
        };
        const float start = Clamp((horizontal ? start3.x : start3.y) - origin, lo, hi);
        const float end = Clamp(start + sign * left, lo, hi);
        auto report = [&](float along) {
            const Vec3 placed = place(along);
            const bool captured = ReportPosition();
            if (Time().TimeScale() == 0.f) return After::Stop;
            if (captured && m_isAutoRunConfig)
                return m_currentDirection != Direction::None ? After::Refit : After::Stop;
            const bool moved = (transform().Position().XY() - placed.XY()).Length() > 1e-4f;
            return moved ? After::Stop : After::Go;
        };

        // A hero that starts on a centre has reached it, however it got there (a fit before a
        // turn, a revive): the walk reports it before leaving.
        After after = After::Go;
        if (start == std::round(start)) after = report(start);
        // Half-cell steps: even ones are centres, odd ones borders (reported a little inside
        // the cell being entered).
        constexpr float kPastBorder = 1.f / 1024.f;
        float walked = 0.f;
        for (float k = sign > 0.f ? std::floor(2.f * start) + 1.f : std::ceil(2.f * start) - 1.f;
             after == After::Go; k += sign) {
            const bool border = std::fmod(k, 2.f) != 0.f;
            const float at = 0.5f * k + (border ? sign * kPastBorder : 0.f);
            if (sign > 0.f ? at > end : at < end) break;
            walked = std::abs(at - start);
            after = report(at);
        }
        if (after == After::Stop) return;
        if (after == After::Refit) {
            left -= walked;
            continue;
        }
        place(end);
        grid->ClampPosition(transform());
        return;
    }
}

void Nomper::FitIntoCell() {
    Vec2 p0 = MyGrid::Instance ? MyGrid::Instance->InitialPosition() : Vec2{};
    Vec3 p = transform().Position();
    transform().SetPosition(
        {p0.x + float(RoundToInt(p.x - p0.x)), p0.y + float(RoundToInt(p.y - p0.y)), 0.f});
}

Routine Nomper::PlayMoveSound() {
    for (;;) {
        PlaySound(AudioKey::SOUND_NOMPER_MOVE);
        co_await WaitForSeconds{m_moveSoundRate};
    }
}

void Nomper::StartMoveSound() {
    // Never more than one: a start while the sound runs replaces it.
    StopRoutine(m_moveSoundRoutine);
    m_moveSoundRoutine = StartRoutine(PlayMoveSound());
}

void Nomper::StopMoveSound() {
    StopRoutine(m_moveSoundRoutine);
}

bool Nomper::IsMoveSoundPlaying() const {
    return IsRoutineRunning(m_moveSoundRoutine);
}

// --- Boost ----------------------------------------------------------------------------------

void Nomper::BoostMoveSpeed(float val, float duration) {
    m_boostMoveSpeed = val;
    m_boostMoveSpeedTime = duration;
}

// --- Lives and death ------------------------------------------------------------------------

bool Nomper::ChangeLives(int delta) {
    GameController* gc = GameController::Instance.Get();
    if (!gc) return false;
    GameplayStats& stats = gc->_GameplayStats();
    const int lives = stats.LeftLives() + delta;
    if (lives > 0) {
        stats.SetLeftLives(lives);
        return false;
    }
    // The lost run can no longer be resumed from the main menu.
    GameStorage::ClearGameplayStats();
    if (InGameMenu* menu = InGameMenu::Instance.Get())
        menu->SetDialogVisible(InGameMenu::DialogID::Fail, true, true);
    stats.SetLeftLives(0);
    return true;
}

bool Nomper::Die() {
    if (ChangeLives(-1)) {
        m_beHitting = false;
        return true;
    }
    if (Animator* anim = m_animator.Get()) anim->SetTrigger("Revive");
    ResetPosition();
    m_beHitting = false;
    return false;
}

void Nomper::Revive() {
    if (Animator* anim = m_animator.Get()) anim->SetTrigger("Revive");
    ResetPosition();
    if (MyGrid* grid = MyGrid::Instance.Get()) grid->ResetCapturingGrid();
}

void Nomper::ResetPosition() {
    Vec2 start = MyGrid::Instance ? MyGrid::Instance->InitialPosition() : Vec2{};
    transform().SetPosition({start.x, start.y, 0.f});
    transform().SetLocalRotation(0.f);
    // The start cell is captured ground: its first frame there must not count as a return.
    m_prevCellCoord = {0, 0};
    m_currentMoveDir = {0.f, 0.f};
    m_currentDirection = Direction::None;
}
