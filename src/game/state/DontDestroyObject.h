// Keeps its object alive across scene loads, and removes the copies that come with a scene
// that holds the object being loaded again. A copy is an object of the same name with the
// same id; a differently named object with an id already kept is a mistake of the scene's
// assembly: it is logged (and asserted in debug builds) and the object is kept as well.
#pragma once

#include <vector>

#include "engine/core/Component.h"

class DontDestroyObject : public engine::Component {
public:
    // Every copy of the same object carries the same number; different objects differ.
    int m_instanceID = 0;

    void Awake() override;

private:
    // The identifiers already kept alive by this runtime (the game's process has one); the
    // list only grows. Tests and benchmarks build many runtimes in one process, each with a
    // list of its own.
    static std::vector<int>& m_instantiatedID(engine::Runtime& runtime);
};
