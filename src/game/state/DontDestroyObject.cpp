#include "game/state/DontDestroyObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

std::vector<int> DontDestroyObject::m_instantiatedID;

void DontDestroyObject::Awake() {
    if (std::find(m_instantiatedID.begin(), m_instantiatedID.end(), m_instanceID) !=
        m_instantiatedID.end()) {
        runtime().Destroy(gameObject());
        return;
    }
    m_instantiatedID.push_back(m_instanceID);
    runtime().DontDestroyOnLoad(gameObject());
}
