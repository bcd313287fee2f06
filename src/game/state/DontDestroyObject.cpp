#include "game/state/DontDestroyObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {
// Holds the kept identifiers for the life of a runtime.
struct KeptObjects : engine::RuntimeModule {
    explicit KeptObjects(engine::Runtime&) {}
    std::vector<int> ids;
};
}  // namespace

std::vector<int>& DontDestroyObject::m_instantiatedID(engine::Runtime& runtime) {
    return runtime.Module<KeptObjects>().ids;
}

void DontDestroyObject::Awake() {
    std::vector<int>& kept = m_instantiatedID(runtime());
    if (std::find(kept.begin(), kept.end(), m_instanceID) != kept.end()) {
        runtime().Destroy(gameObject());
        return;
    }
    kept.push_back(m_instanceID);
    runtime().DontDestroyOnLoad(gameObject());
}
