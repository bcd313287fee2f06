// Components: the behaviour attached to game objects, called by the runtime's frame loop.
//
// Frame order (see Runtime::Frame): Start of components that have not started, fixed steps
// (FixedUpdate, physics, contact hooks), Update, routines, LateUpdate, render, then the
// destructions and a scene load asked for during the frame.
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Runtime;
class Transform;
class FrameClock;
class Random;
class Collider2D;
struct Collision2D;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    Runtime& runtime() const;

    // A disabled component gets no Start, Update or physics hooks; OnDisable/OnEnable mark
    // the change.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active with all its parents.
    bool IsActiveAndEnabled() const;
    // Destruction of this component (or of its object) was asked for this frame.
    bool IsDestroyRequested() const;

    // --- Lifecycle hooks -------------------------------------------------------------------
    // Called once when the component comes to life on an active object, or when its inactive
    // object is first activated. In a prefab's build, every component of the object (and
    // of its children) exists and has its configured fields when Awake runs.
    virtual void Awake() {}
    // Called after Awake and each time the component becomes active and enabled again.
    virtual void OnEnable() {}
    // Called once, at the beginning of the first frame the component is active and enabled,
    // before its first Update.
    virtual void Start() {}
    // Called once per frame while active and enabled.
    virtual void Update() {}
    // Called once per fixed physics step (0.02 s of scaled time), before the world steps.
    virtual void FixedUpdate() {}
    // Called after Update and the routines, once per frame.
    virtual void LateUpdate() {}
    // Called when the component stops being active and enabled (also before destruction).
    virtual void OnDisable() {}
    // Called once when the component is destroyed, at the end of the frame of the request.
    virtual void OnDestroy() {}
    // Its object's view is being made ready while hidden (Canvas::PrepareHidden), before the
    // view's graphics are: a component that fills a widget when it first runs may fill it
    // now, so that what it will show is measured ahead. Nothing by default.
    virtual void OnPrepareHidden() {}
    // Contacts of this object's colliders, delivered after the physics step that found them.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    // --- Timed sequences -------------------------------------------------------------------
    // Starts a routine owned by this component: it ends when the component is destroyed or
    // its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // --- Shortcuts to the runtime -----------------------------------------------------------
    const FrameClock& Time() const;
    Random& Rand() const;
    template <typename T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableNotified = false;  // OnEnable ran and OnDisable has not
    bool m_destroyRequested = false;
};

}  // namespace engine
