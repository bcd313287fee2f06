/*
 * Connects a component to its game object and, through it, to the runtime's clock, random source
 * and routines, so it has to be attached before these calls. SetEnabled keeps the enable hooks
 * paired, and routines are started with the component as owner, which lets StopAllRoutines find
 * them.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Transform& Component::transform() const { return m_gameObject->transform; }
Runtime& Component::runtime() const { return m_gameObject->GetRuntime(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The wish is already stored, but no hook runs from here while the object is inactive, being
    // built or not yet awoken.
    if (!m_awoken || m_gameObject->m_building || !m_gameObject->ActiveInHierarchy()) return;
    if (enabled && !m_enableNotified) {
        // Set before the hook, so that a SetEnabled(false) made inside OnEnable still reaches
        // OnDisable.
        m_enableNotified = true;
        OnEnable();
    } else if (!enabled && m_enableNotified) {
        m_enableNotified = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject->ActiveInHierarchy();
}

bool Component::IsDestroyRequested() const {
    return m_destroyRequested || m_gameObject->IsDestroyRequested();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Like the object it belongs to, a routine only runs while the object is active.
    if (!m_gameObject->ActiveInHierarchy() || m_destroyRequested) return {};
    return runtime().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle) runtime().Routines().Stop(handle);
    // Cleared in the caller's variable, so stopping twice does nothing.
    handle = {};
}

void Component::StopAllRoutines() { runtime().Routines().StopAll(this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return handle && runtime().Routines().IsRunning(handle);
}

const FrameClock& Component::Time() const { return runtime().Clock(); }
Random& Component::Rand() const { return runtime().Rand(); }

}  // namespace engine
