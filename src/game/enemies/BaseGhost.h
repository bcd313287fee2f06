// The common part of every enemy (cat). Members so far: the board cell it stands on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BaseGhost : public engine::Component {
public:
    ~BaseGhost() override = default;

    // The board cell that contains the enemy's position (clamped to the board); the area
    // capture keeps the region of this cell free while it is free ground or trail.
    virtual engine::Int2 Coordinate() const;
};
