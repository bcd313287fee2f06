/*
 * Keeps the parent tree and turns changes of activity into the components' hooks. SetActive,
 * SetParent and Awaken meet in NotifyEnable, which walks down the hierarchy, while Attach wakes a
 * single component added to a live object. During a prefab build m_building holds the hooks back
 * until Awaken clears it. m_awoken and m_enableNotified are set before their hooks run, so a hook
 * that changes activity again does not repeat them.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name)
    : m_runtime(runtime), m_activityVersion(&runtime.m_activityVersion), m_name(std::move(name)) {}

GameObject::~GameObject() = default;

// Slow path of ActiveInHierarchy, taken when the stamp is out of date. An object whose own flag is
// off answers false without asking its parents.
bool GameObject::FindActiveInHierarchy() const {
    // The parents' answers are kept on the way, so their other children find theirs at once.
    m_activeInHierarchy = m_activeSelf && (!m_parent || m_parent->ActiveInHierarchy());
    m_activeStamp = *m_activityVersion;
    return m_activeInHierarchy;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    bool parentActive = !m_parent || m_parent->ActiveInHierarchy();
    m_activeSelf = active;
    m_runtime.ActivityChanged();
    // Under an inactive parent the effective state stays inactive, so only the flag changes.
    if (m_building || !parentActive || m_destroyRequested) return;
    NotifyEnable(active);
}

void GameObject::NotifyEnable(bool enable) {
    // Components are walked by index: a hook may add components to this object.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c->m_destroyRequested) continue;
        if (enable) {
            if (!m_activeSelf) return;  // a hook deactivated us again
            if (!c->m_awoken) {
                c->m_awoken = true;
                c->Awake();
            }
            // Awake may have disabled the component or deactivated the object, so both are tested
            // again. A disabled component still gets Awake.
            if (c->m_enabled && !c->m_enableNotified && m_activeSelf) {
                c->m_enableNotified = true;
                c->OnEnable();
            }
        } else {
            m_runtime.Routines().StopAll(c);
            if (c->m_enableNotified) {
                c->m_enableNotified = false;
                c->OnDisable();
            }
        }
    }
    auto children = m_children;  // a hook may reparent
    // Children switched off by their own flag were inactive before and stay so.
    for (GameObject* ch : children)
        if (ch->m_activeSelf && !ch->m_destroyRequested) ch->NotifyEnable(enable);
}

void GameObject::Awaken() {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Cleared in the whole subtree before the first hook, because Attach looks for this flag
        // up the parents when a hook adds a component.
        o->m_building = false;
        stack.insert(stack.end(), o->m_children.begin(), o->m_children.end());
    }
    if (ActiveInHierarchy()) NotifyEnable(true);
}

void GameObject::Attach(std::unique_ptr<Component> c, FrameHooks hooks) {
    Component& ref = *c;
    ref.m_gameObject = this;
    m_components.push_back(std::move(c));
    m_runtime.HierarchyChanged();
    if (hooks.Any()) m_runtime.RegisterComponent(ref, hooks);
    bool building = false;
    for (GameObject* o = this; o; o = o->m_parent) building = building || o->m_building;
    if (building || !ActiveInHierarchy() || m_destroyRequested) return;
    ref.m_awoken = true;
    ref.Awake();
    if (ref.m_enabled && !ref.m_enableNotified && ActiveInHierarchy()) {
        ref.m_enableNotified = true;
        ref.OnEnable();
    }
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == m_parent || parent == this) return;
    for (GameObject* p = parent; p; p = p->m_parent)
        if (p == this) return;  // would make a cycle
    // Activity and world placement depend on the parent, so they are read before it changes.
    bool wasActive = ActiveInHierarchy();
    Vec3 world = transform.Position();
    float worldRot = transform.Rotation();
    std::uint64_t oldVersion = transform.Version();
    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    m_runtime.HierarchyChanged();
    // With an old sum of 7, a move to the root gives 8.
    transform.m_version = oldVersion + 1;  // the sum with the new parents' versions only grows
    if (keepWorldPosition) {
        transform.SetPosition(world);
        // A world rotation of 90 under a parent at 30 becomes a local 60.
        transform.SetLocalRotation(worldRot - (parent ? parent->transform.Rotation() : 0.f));
    }
    bool nowActive = ActiveInHierarchy();
    if (!m_building && wasActive != nowActive) NotifyEnable(nowActive);
}

GameObject* GameObject::FindChild(const std::string& name) const {
    for (GameObject* ch : m_children)
        if (ch->m_name == name && !ch->m_destroyRequested) return ch;
    return nullptr;
}

}  // namespace engine
