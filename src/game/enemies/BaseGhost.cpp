#include "game/enemies/BaseGhost.h"

#include "engine/core/GameObject.h"
#include "game/board/MyGrid.h"

using namespace engine;

Int2 BaseGhost::Coordinate() const {
    const MyGrid* grid = MyGrid::Instance.Get();
    return grid ? grid->PositionToCoord(transform().Position().XY(), false) : Int2{};
}
