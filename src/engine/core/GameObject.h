// Game objects: named, tagged, active or not, with a transform, a parent and children, and
// the components that give them behaviour. Owned by their runtime; reach them by handle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Runtime;

// The frame hooks a component type overrides.
struct FrameHooks {
    bool start = false, fixedUpdate = false, update = false, lateUpdate = false;
    bool Any() const { return start || fixedUpdate || update || lateUpdate; }
};

class GameObject : public Object {
public:
    GameObject(Runtime& runtime, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_tag == tag; }
    // A free integer the physics and render layers use (collision layer, sorting group).
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    Transform transform{*this};

    // Own active flag, and whether this object and all its parents are active (kept from one
    // call to the next while no object of the runtime is activated, deactivated or moved).
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const {
        return m_activeStamp == *m_activityVersion ? m_activeInHierarchy : FindActiveInHierarchy();
    }
    // Deactivating runs OnDisable of the enabled components of this object and its children
    // at once and stops their routines; activating runs their OnEnable (Awake first for
    // components that never woke).
    void SetActive(bool active);

    GameObject* Parent() const { return m_parent; }
    // Moves the object under another parent (nullptr: a root). With `keepWorldPosition` the
    // object stays where it is in the world.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    const std::vector<GameObject*>& Children() const { return m_children; }
    GameObject* FindChild(const std::string& name) const;

    // Adds a component. `init` runs before the component's Awake, the place to set its
    // configured fields. On a live active object Awake and OnEnable run before this returns;
    // inside a prefab build they run when the build is done.
    template <typename T, typename Init = std::nullptr_t>
    T& AddComponent(Init init = nullptr) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto c = std::make_unique<T>();
        T& ref = *c;
        if constexpr (!std::is_same_v<Init, std::nullptr_t>) init(ref);
        Attach(std::move(c), FrameHooksOf<T>());
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyRequested) return t;
        return nullptr;
    }
    // Searches this object, then its children depth first. Inactive children are included
    // only with `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (GameObject* ch : m_children) {
            if (!includeInactive && !ch->m_activeSelf) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    Runtime& GetRuntime() const { return m_runtime; }
    bool IsDestroyRequested() const { return m_destroyRequested; }
    bool SurvivesSceneLoad() const { return m_dontDestroyOnLoad; }

private:
    friend class Runtime;
    friend class Component;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c, FrameHooks hooks);
    // Which of Start, FixedUpdate, Update and LateUpdate T overrides: the frame loop walks
    // each hook's components only (thousands of static colliders are never walked). A hook T
    // declares out of reach, or overloads, counts as overridden.
    template <typename T>
    static constexpr FrameHooks FrameHooksOf() {
        using Inherited = void (Component::*)();
        FrameHooks h;
        h.start = !requires { requires std::is_same_v<decltype(&T::Start), Inherited>; };
        h.fixedUpdate =
            !requires { requires std::is_same_v<decltype(&T::FixedUpdate), Inherited>; };
        h.update = !requires { requires std::is_same_v<decltype(&T::Update), Inherited>; };
        h.lateUpdate =
            !requires { requires std::is_same_v<decltype(&T::LateUpdate), Inherited>; };
        return h;
    }
    bool FindActiveInHierarchy() const;
    void Awaken();                      // Awake + OnEnable of every component, children too
    void NotifyEnable(bool enable);     // OnEnable / OnDisable down the hierarchy
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyRequested) out.push_back(t);
        for (GameObject* ch : m_children)
            if (includeInactive || ch->m_activeSelf) ch->CollectInChildren<T>(out, includeInactive);
    }

    Runtime& m_runtime;
    const std::uint64_t* m_activityVersion;   // the runtime's ActivityVersion
    mutable std::uint64_t m_activeStamp = 0;  // the version m_activeInHierarchy was found at
    mutable bool m_activeInHierarchy = false;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_building = false;       // inside a prefab build: Awake waits for its end
    bool m_destroyRequested = false;
    bool m_dontDestroyOnLoad = false;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <typename T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

}  // namespace engine
