/*
 * Owns the game objects and modules and drives them frame by frame. Components with frame hooks
 * are registered in one list per hook, and Frame walks these lists between the modules' own steps.
 * Destroy only marks and queues; DestroyPending later runs the hooks and then drops the dead from
 * the lists, so pointers held during a walk stay valid. Scene loads are put off in the same way,
 * because LoadSceneNow must not run inside a frame.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <bitset>
#include <cassert>
#include <cstdint>
#include <unordered_set>

#include "engine/log/Log.h"

namespace engine {

Runtime::Runtime(std::uint32_t seed) : m_random(seed) {}

Runtime::~Runtime() {
    // Every object goes before the modules its components may still call.
    for (auto& o : m_objects)
        if (!o->m_parent) Destroy(*o);
    // Runs the destruction hooks while the modules still exist.
    DestroyPending();
    m_routines.StopAll(nullptr);
    m_objects.clear();
    // Modules go in the reverse of their frame order, and each slot is cleared first so that it
    // does not keep a pointer to a freed module.
    for (auto it = m_moduleOrder.rbegin(); it != m_moduleOrder.rend(); ++it) {
        for (ModuleSlot& s : m_moduleSlots)
            if (s.module == *it) s.module = nullptr;
        for (auto& [type, m] : m_modules)
            if (m.get() == *it) m.reset();
    }
}

void Runtime::AddModule(const std::type_info& type, std::unique_ptr<RuntimeModule> m) {
    RuntimeModule* raw = m.get();
    m_modules.emplace(std::type_index(type), std::move(m));
    m_moduleSlots.push_back({&type, raw});
    m_moduleOrder.push_back(raw);
    // The stable sort keeps modules of equal Order in the order they were added: orders 10, 0, 10
    // become 0, first 10, second 10.
    std::stable_sort(m_moduleOrder.begin(), m_moduleOrder.end(),
                     [](RuntimeModule* a, RuntimeModule* b) { return a->Order() < b->Order(); });
}

// --- Objects ----------------------------------------------------------------------------

GameObject& Runtime::CreateObject(std::string name, GameObject* parent) {
    assert((!parent || &parent->GetRuntime() == this) &&
           "Runtime::CreateObject: the parent belongs to another runtime");
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *o;
    m_objects.push_back(std::move(o));
    HierarchyChanged();
    if (parent) {
        ref.m_parent = parent;
        parent->m_children.push_back(&ref);
        // An object created under a parent that is still being built waits with it, so its
        // components do not wake early.
        for (GameObject* p = parent; p; p = p->m_parent) ref.m_building = ref.m_building || p->m_building;
    }
    return ref;
}

GameObject& Runtime::Instantiate(const Prefab& prefab, Vec3 position, GameObject* parent,
                                 std::string name) {
    GameObject& o = CreateObject(std::move(name), parent);
    // Set before the prefab runs, so that components it adds are only attached; Awaken then wakes
    // them together.
    o.m_building = true;
    o.transform.SetPosition(position);
    if (prefab) prefab(o);
    o.Awaken();
    return o;
}

void Runtime::Destroy(GameObject& object) {
    assert(&object.GetRuntime() == this &&
           "Runtime::Destroy: the object belongs to another runtime");
    if (object.m_destroyRequested) return;
    HierarchyChanged();
    // The whole subtree is marked at once, so lookups and frame walks skip it from now on. Only
    // the top object is queued, as DestroyNow reaches the children itself.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->m_destroyRequested = true;
        stack.insert(stack.end(), o->m_children.begin(), o->m_children.end());
    }
    m_pendingDestroy.push_back(&object);
}

void Runtime::Destroy(Component& component) {
    if (component.m_destroyRequested) return;
    HierarchyChanged();
    component.m_destroyRequested = true;
    // Until DestroyPending runs, the component stays in its object and keeps its memory.
    m_pendingComponentDestroy.push_back(&component);
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->m_parent) root = root->m_parent;
    // The flag goes on the root because LoadSceneNow tests roots only; the whole tree then
    // survives with it.
    root->m_dontDestroyOnLoad = true;
}

// Answers the first match in creation order, passing over inactive objects.
GameObject* Runtime::Find(const std::string& name) const {
    for (auto& o : m_objects)
        if (!o->m_destroyRequested && o->m_name == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

// Unlike Find, this includes inactive objects. The answer is a snapshot whose pointers must not be
// kept past the next destructions.
std::vector<GameObject*> Runtime::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(m_objects.size());
    for (auto& o : m_objects)
        if (!o->m_destroyRequested) out.push_back(o.get());
    return out;
}

void Runtime::RegisterComponent(Component& c, FrameHooks hooks) {
    // Even a component without a Start of its own goes through this list, because
    // ForEachLiveComponent skips whatever has not been marked as started.
    m_unstarted.push_back(&c);
    if (hooks.fixedUpdate) m_fixedUpdaters.push_back(&c);
    if (hooks.update) m_updaters.push_back(&c);
    if (hooks.lateUpdate) m_lateUpdaters.push_back(&c);
}

// --- Scenes -------------------------------------------------------------------------------

void Runtime::RegisterScene(int index, SceneBuilder builder) { m_scenes[index] = std::move(builder); }

void Runtime::LoadScene(int index) {
    if (!m_scenes.count(index)) {
        Log::Error("no scene with index " + std::to_string(index));
        return;
    }
    // A later call in the same frame replaces this index, so the last valid request wins.
    m_pendingScene = index;
}

void Runtime::LoadSceneNow(int index) {
    // Destroying the scene at once would pull the objects from under the frame's walk.
    assert(!m_inFrame &&
           "Runtime::LoadSceneNow: called during a frame (LoadScene waits for its end)");
    auto it = m_scenes.find(index);
    if (it == m_scenes.end()) {
        Log::Error("no scene with index " + std::to_string(index));
        return;
    }
    // Destroy marks and queues without changing m_objects, so the loop's iterators hold.
    for (auto& o : m_objects)
        if (!o->m_parent && !o->m_dontDestroyOnLoad) Destroy(*o);
    // The old scene's hooks run before the builder creates the new objects.
    DestroyPending();
    m_activeScene = index;
    it->second(*this);
}

// --- The frame ----------------------------------------------------------------------------

template <typename Fn>
void Runtime::ForEachLiveComponent(const std::vector<Component*>& list, Fn fn) {
    // Components created during this pass wait for the next frame.
    size_t n = list.size();
    // Walked by index, since a hook may append to the list and move its storage.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Tested just before each call, so a component disabled or destroyed by an earlier one in
        // this pass is already skipped.
        if (c->m_destroyRequested || !c->m_started || !c->m_enabled) continue;
        if (c->m_gameObject->m_destroyRequested || !c->m_gameObject->ActiveInHierarchy()) continue;
        fn(*c);
    }
}

void Runtime::RunStarts() {
    // Walked by index to the end: a Start may create components that start this frame too.
    bool started = false;
    for (size_t i = 0; i < m_unstarted.size(); ++i) {
        Component* c = m_unstarted[i];
        // Components that are disabled, inactive or not yet awake stay in the list and are tried
        // again next frame.
        if (c->m_started || !c->m_awoken || c->m_destroyRequested || !c->m_enabled) continue;
        if (c->m_gameObject->m_destroyRequested || !c->m_gameObject->ActiveInHierarchy()) continue;
        c->m_started = true;
        started = true;
        c->Start();
    }
    // Erased after the walk, because removing entries during it would shift the indices.
    if (started) std::erase_if(m_unstarted, [](const Component* c) { return c->m_started; });
}

void Runtime::RunFixedSteps() {
    // Runs zero or more times per frame, as the clock decides. The hooks run before the modules'
    // step.
    while (m_clock.ConsumeFixedStep()) {
        m_clock.SetInFixedStep(true);
        ForEachLiveComponent(m_fixedUpdaters, [](Component& c) { c.FixedUpdate(); });
        // Copied anew for each step, so a module created in one step takes part from the next,
        // while the frame's own copy stays untouched.
        m_stepModules.assign(m_moduleOrder.begin(), m_moduleOrder.end());
        for (RuntimeModule* m : m_stepModules) m->FixedStep(*this);
        m_clock.SetInFixedStep(false);
    }
}

void Runtime::Frame(float realSeconds) {
    assert(!m_inFrame && "Runtime::Frame: called from inside one of its own frames");
    m_inFrame = true;
    m_clock.BeginFrame(realSeconds);
    Log::DeliverQueued();  // messages other threads logged reach their subscribers here
    // A hook may create a module: walk a copy of the list (the new one joins next frame).
    // The copies keep their room from frame to frame.
    std::vector<RuntimeModule*>& modules = m_frameModules;
    modules.assign(m_moduleOrder.begin(), m_moduleOrder.end());
    for (RuntimeModule* m : modules) m->BeginFrame(*this);
    RunStarts();
    RunFixedSteps();
    ForEachLiveComponent(m_updaters, [](Component& c) { c.Update(); });
    m_routines.Tick();
    ForEachLiveComponent(m_lateUpdaters, [](Component& c) { c.LateUpdate(); });
    for (RuntimeModule* m : modules) m->LateFrame(*this);
    for (RuntimeModule* m : modules) m->Render(*this);
    // Comes after rendering, so objects destroyed during this frame still have their memory while
    // modules draw.
    DestroyPending();
    m_inFrame = false;
    if (m_pendingScene >= 0) {
        int index = m_pendingScene;
        // Reset before loading, so a LoadScene call made by the builder is kept for the end of the
        // next frame.
        m_pendingScene = -1;
        LoadSceneNow(index);
    }
}

void Runtime::RunFrames(int frames, float realSeconds) {
    for (int i = 0; i < frames; ++i) Frame(realSeconds);
}

// Stops the routines first, so none is left for the component when its hooks run. A component that
// never woke gets neither OnDisable nor OnDestroy.
void Runtime::DestroyComponentNow(Component& c) {
    m_routines.StopAll(&c);
    if (c.m_enableNotified) {
        c.m_enableNotified = false;
        c.OnDisable();
    }
    if (c.m_awoken) c.OnDestroy();
}

void Runtime::DestroyNow(GameObject& o) {
    // Children go first, like the hooks expect.
    auto children = o.m_children;
    // Walks a copy, because a hook may change the list of children.
    for (GameObject* ch : children) DestroyNow(*ch);
    for (RuntimeModule* m : m_moduleOrder) m->ObjectDestroyed(*this, o);
    for (size_t i = 0; i < o.m_components.size(); ++i) {
        Component& c = *o.m_components[i];
        // Destroying an object marks only objects; the mark here makes a Destroy of this component
        // from a hook return early.
        c.m_destroyRequested = true;
        DestroyComponentNow(c);
    }
}

// Works in two phases: hooks run in batches while the objects are intact, then the dead are
// removed from the lists and their owners.
void Runtime::DestroyPending() {
    // A destruction hook may ask for more destructions: keep going until none is left.
    std::unordered_set<const Component*> dead;
    std::unordered_set<const GameObject*> deadObjects;
    while (!m_pendingDestroy.empty() || !m_pendingComponentDestroy.empty()) {
        // The batch is taken out first, so requests made by hooks go into the emptied list and are
        // met on the next round.
        auto comps = std::move(m_pendingComponentDestroy);
        m_pendingComponentDestroy.clear();
        for (Component* c : comps) {
            if (c->m_gameObject->m_destroyRequested) continue;  // goes with its object
            DestroyComponentNow(*c);
            dead.insert(c);
        }
        auto objs = std::move(m_pendingDestroy);
        m_pendingDestroy.clear();
        for (GameObject* o : objs) {
            // Already handled if it was moved under an object destroyed earlier in this loop.
            if (deadObjects.count(o)) continue;
            DestroyNow(*o);
            std::vector<GameObject*> stack{o};
            while (!stack.empty()) {
                GameObject* x = stack.back();
                stack.pop_back();
                deadObjects.insert(x);
                // Collected after the hooks, so components they added to the dying object are
                // included.
                for (auto& c : x->m_components) dead.insert(c.get());
                stack.insert(stack.end(), x->m_children.begin(), x->m_children.end());
            }
            if (o->m_parent) std::erase(o->m_parent->m_children, o);
            o->m_parent = nullptr;
            ActivityChanged();
        }
    }
    if (dead.empty()) return;
    // An object may hold many thousands of components (the colliders of a large grid) of
    // which a few went: a filter of address bits turns the living away before the set is
    // asked.
    constexpr std::size_t kFilterBits = 4096;
    auto bitOf = [](const Component* c) {
        // Drops the low four address bits and keeps the next twelve: 0x12340 gives 0x234, which is
        // bit 564.
        return (reinterpret_cast<std::uintptr_t>(c) >> 4) & (kFilterBits - 1);
    };
    std::bitset<kFilterBits> maybeDead;
    for (const Component* c : dead) maybeDead.set(bitOf(c));
    // A clear bit proves the component is not in the set. A set bit may come from another address,
    // for example one 65536 bytes away, so the set decides.
    auto isDead = [&](const Component* c) { return maybeDead.test(bitOf(c)) && dead.count(c); };
    HierarchyChanged();
    // These lists hold bare pointers, so the dead must leave them before their memory is freed.
    for (std::vector<Component*>* list :
         {&m_unstarted, &m_fixedUpdaters, &m_updaters, &m_lateUpdaters})
        std::erase_if(*list, [&](Component* c) { return isDead(c); });
    // Components destroyed on their own leave their object.
    for (auto& o : m_objects) {
        // A dead object's components are freed along with it below.
        if (deadObjects.count(o.get())) continue;
        std::erase_if(o->m_components,
                      [&](const std::unique_ptr<Component>& c) { return isDead(c.get()); });
    }
    // Frees the objects with their components; handles to them answer nullptr from here on.
    std::erase_if(m_objects, [&](const std::unique_ptr<GameObject>& o) {
        return deadObjects.count(o.get()) > 0;
    });
}

}  // namespace engine
