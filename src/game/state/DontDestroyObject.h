// Keeps its object alive across scene loads, and removes the copies that come with a scene
// that holds the object being loaded again.
#pragma once

#include <vector>

#include "engine/core/Component.h"

class DontDestroyObject : public engine::Component {
public:
    // Every copy of the same object carries the same number; different objects differ.
    int m_instanceID = 0;

    void Awake() override;

    // Forgets every kept identifier (tests start each case from a fresh process state).
    static void ResetForTests() { m_instantiatedID.clear(); }

private:
    // Identifiers already kept alive in this process; the list only grows.
    static std::vector<int> m_instantiatedID;
};
