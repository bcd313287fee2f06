// The runtime: owns the game objects, the frame clock, the random generator, the routines,
// the scene list and the engine modules (physics, rendering, input, audio...), and runs one
// frame at a time. Tests build one, assemble a scene and call Frame(dt).
//
// Sections: modules · objects · scenes · the frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "engine/time/FrameClock.h"

namespace engine {

class Runtime;

// An engine service that joins the frame loop. The runtime creates it on first use and
// destroys it after every object is gone. Hooks run in ascending `Order()`.
class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;
    virtual int Order() const { return 0; }
    // Before Start, once per frame: input gathers its events here.
    virtual void BeginFrame(Runtime&) {}
    // After every component's FixedUpdate, once per fixed step: physics steps and delivers.
    virtual void FixedStep(Runtime&) {}
    // After LateUpdate: tweens and animation controllers.
    virtual void LateFrame(Runtime&) {}
    // After LateFrame: drawing.
    virtual void Render(Runtime&) {}
    // A game object is about to be destroyed (its components still exist).
    virtual void ObjectDestroyed(Runtime&, GameObject&) {}
};

// A prefab: builds an object's components and children from configuration. Instantiating
// it runs it on a fresh object; Awake of everything it added runs when it returns.
using Prefab = std::function<void(GameObject& root)>;
// Assembles a scene: creates its objects. Runs at the end of the frame of the load request.
using SceneBuilder = std::function<void(Runtime&)>;

class Runtime {
public:
    explicit Runtime(std::uint32_t seed = 0x4d6f7573u);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    FrameClock& Clock() { return m_clock; }
    const FrameClock& Clock() const { return m_clock; }
    Random& Rand() { return m_random; }
    RoutineScheduler& Routines() { return m_routines; }

    // --- Modules ----------------------------------------------------------------------------
    // The module of type T, created on first use.
    template <typename T>
    T& Module() {
        if (RuntimeModule* found = Lookup(typeid(T))) return static_cast<T&>(*found);
        auto m = std::make_unique<T>(*this);
        T& ref = *m;
        AddModule(typeid(T), std::move(m));
        return ref;
    }
    // The module of type T, or nullptr while there is none.
    template <typename T>
    T* FindModule() const {
        return static_cast<T*>(Lookup(typeid(T)));
    }

    // --- Objects ----------------------------------------------------------------------------
    // A new live object (active, at the parent's origin). Components added to it wake at once.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds `prefab` on a new object at `position` (world) under `parent`.
    GameObject& Instantiate(const Prefab& prefab, Vec3 position = {}, GameObject* parent = nullptr,
                            std::string name = "");
    // Destroys the object (of this runtime) with its children at the end of this frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // The root object and its children survive scene loads.
    void DontDestroyOnLoad(GameObject& object);

    GameObject* Find(const std::string& name) const;
    // Every live object in creation order (also inactive ones).
    std::vector<GameObject*> Objects() const;
    template <typename T>
    T* FindComponent() const {
        for (auto& o : m_objects)
            if (!o->m_destroyRequested)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // --- Scenes -----------------------------------------------------------------------------
    void RegisterScene(int index, SceneBuilder builder);
    // Replaces the scene at the end of this frame: objects that do not survive loads are
    // destroyed, then the scene is built.
    void LoadScene(int index);
    // Builds a scene at once (start-up, tests); never during a frame.
    void LoadSceneNow(int index);
    int ActiveScene() const { return m_activeScene; }

    // --- The frame --------------------------------------------------------------------------
    // Runs one frame that took `realSeconds` of real time.
    void Frame(float realSeconds);
    // Runs `frames` frames of exactly `realSeconds` each.
    void RunFrames(int frames, float realSeconds);
    // Asked by the game to end the program (the app's loop reads it).
    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    // Changes whenever an object is created, destroyed or given another parent, a component
    // is added or destroyed, or interface siblings are reordered: what is worked out from
    // the objects' children and components holds while it stays the same. (Not covered:
    // active and enabled flags, and component fields.)
    std::uint64_t HierarchyVersion() const { return m_hierarchyVersion; }
    void HierarchyChanged() {
        ++m_hierarchyVersion;
        ActivityChanged();
    }
    // Changes with the hierarchy and whenever an object's own active flag changes: which
    // objects are active in the hierarchy holds while it stays the same.
    std::uint64_t ActivityVersion() const { return m_activityVersion; }
    void ActivityChanged() { ++m_activityVersion; }

    // Internal: the registry of components with frame hooks, in creation order.
    void RegisterComponent(Component& c, FrameHooks hooks);

private:
    friend class GameObject;  // reads m_activityVersion through a pointer of its own
    void AddModule(const std::type_info& type, std::unique_ptr<RuntimeModule> m);
    // Modules are asked for many times a frame: their type records are compared first (a
    // handful of pointers), the map by name only for a record it does not know.
    RuntimeModule* Lookup(const std::type_info& type) const {
        for (const ModuleSlot& s : m_moduleSlots)
            if (s.type == &type) return s.module;
        auto it = m_modules.find(std::type_index(type));
        return it == m_modules.end() ? nullptr : it->second.get();
    }
    struct ModuleSlot {
        const std::type_info* type;
        RuntimeModule* module;  // nullptr once destroyed
    };
    void RunStarts();
    void RunFixedSteps();
    template <typename Fn>
    void ForEachLiveComponent(const std::vector<Component*>& list, Fn fn);
    void DestroyPending();
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);

    FrameClock m_clock;
    Random m_random;
    RoutineScheduler m_routines{m_clock};
    std::vector<std::unique_ptr<GameObject>> m_objects;
    // Components with frame hooks (the others are never walked), in creation order: those not
    // started yet, and those of each hook; destroyed ones leave at frame end.
    std::vector<Component*> m_unstarted;
    std::vector<Component*> m_fixedUpdaters;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_lateUpdaters;
    std::unordered_map<std::type_index, std::unique_ptr<RuntimeModule>> m_modules;
    std::vector<ModuleSlot> m_moduleSlots;
    std::vector<RuntimeModule*> m_moduleOrder;
    std::vector<RuntimeModule*> m_frameModules;  // the frame's copy of m_moduleOrder
    std::vector<RuntimeModule*> m_stepModules;   // a fixed step's copy
    std::map<int, SceneBuilder> m_scenes;
    std::vector<GameObject*> m_pendingDestroy;
    std::vector<Component*> m_pendingComponentDestroy;
    std::uint64_t m_hierarchyVersion = 1;
    std::uint64_t m_activityVersion = 1;  // read by every GameObject, see ActiveInHierarchy
    int m_activeScene = -1;
    int m_pendingScene = -1;
    bool m_quitRequested = false;
    bool m_inFrame = false;  // inside Frame, before its scene load
};

}  // namespace engine
