// The cat that breaks walls: it bounces like a bouncer, and each time it bumps into a wall
// the captured cell it hit becomes free ground again (never a border cell).
#pragma once

#include <string>

#include "game/enemies/BaseGhost.h"

namespace engine {
struct Collision2D;
}

class DestroyerGhost : public BaseGhost {
public:
    // Set by the prefab: the tag of the wall colliders' object; only walls break.
    std::string m_wallTag;

    // A bump into a wall breaks the captured cell at its first contact point, at most one
    // cell per bump. A cell that holds an in-wall cat is not broken: that cat's ground would
    // open under it.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
