#include "game/state/DontDestroyObject.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {
// Holds the kept identifiers for the life of a runtime, with the name of the object each one
// was first given to (a copy of that object carries the same name).
struct KeptObjects : engine::RuntimeModule {
    explicit KeptObjects(engine::Runtime&) {}
    std::vector<int> ids;
    std::map<int, std::string> names;
};
}  // namespace

std::vector<int>& DontDestroyObject::m_instantiatedID(engine::Runtime& runtime) {
    return runtime.Module<KeptObjects>().ids;
}

void DontDestroyObject::Awake() {
    std::vector<int>& kept = m_instantiatedID(runtime());
    const std::string& name = gameObject().Name();
    if (std::find(kept.begin(), kept.end(), m_instanceID) != kept.end()) {
        const std::string& first = runtime().Module<KeptObjects>().names[m_instanceID];
        if (first == name) {
            runtime().Destroy(gameObject());  // a copy from a scene loaded again
            return;
        }
        // Not a copy: the scene gave two different objects the same number. Both stay.
        engine::Log::Error("DontDestroyObject: \"" + name + "\" carries the keep-alive id " +
                           std::to_string(m_instanceID) + " of \"" + first +
                           "\"; every kept object needs an id of its own");
        assert(!"DontDestroyObject::Awake: two different objects carry the same keep-alive id");
        runtime().DontDestroyOnLoad(gameObject());
        return;
    }
    kept.push_back(m_instanceID);
    runtime().Module<KeptObjects>().names[m_instanceID] = name;
    runtime().DontDestroyOnLoad(gameObject());
}
