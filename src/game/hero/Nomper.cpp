#include "game/hero/Nomper.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/board/MyGrid.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;

Ref<Nomper> Nomper::Instance;

void Nomper::Awake() {
    Instance = this;
}

bool Nomper::IsAutoRun() const {
    if (!m_isAutoRunConfig) return false;
    const MyGrid* grid = MyGrid::Instance.Get();
    if (!grid || !grid->IsBuilt()) return false;
    Int2 c = grid->PositionToCoord(transform().Position().XY(), false);
    return grid->CellsState().At(c) != MyGrid::CellState::Captured;
}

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

void Nomper::ResetPosition() {
    Vec2 start = MyGrid::Instance ? MyGrid::Instance->InitialPosition() : Vec2{};
    transform().SetPosition({start.x, start.y, 0.f});
    transform().SetLocalRotation(0.f);
    // The start cell is captured ground: its first frame there must not count as a return.
    m_prevCellCoord = {0, 0};
    m_currentMoveDir = {0.f, 0.f};
    m_currentDirection = Direction::None;
}
