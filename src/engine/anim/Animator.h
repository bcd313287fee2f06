// The animation controller: plays one state of its definition at a time, moves between states
// when triggers and bool parameters say so, and hands each frame's sprite name to `onFrame`
// (the game points it at its sprite renderer and atlas).
//
// It advances in LateUpdate, with the frame's scaled time, or real time for states (or whole
// definitions) marked `unscaledTime`; so parameters set in Update or by a routine take effect
// in the same frame. Its state survives deactivation; SetDefinition starts it over.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/anim/AnimatorDef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Animator : public Component {
public:
    // Read at Awake (set it in AddComponent's init), or replaced later with SetDefinition.
    AnimatorDef definition;
    // Called with the sprite name whenever the shown frame changes and when a state with
    // frames is entered.
    std::function<void(const std::string& frameName)> onFrame;
    // Playback rate of every state (1 normal, 0 frozen).
    float speed = 1.f;
    // Called with the state's name each time a state is entered (the default one included).
    Event<const std::string&> OnStateEntered;

    // Replaces the definition: parameters go back to their first values, triggers are cleared,
    // the default state starts. Transitions naming unknown states are logged and left out.
    void SetDefinition(AnimatorDef def);

    // --- Parameters -------------------------------------------------------------------------
    // A trigger stays set until a transition consumes it or ResetTrigger clears it. A name no
    // transition uses is logged once (a likely typo) and kept.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return m_triggers.count(name) > 0; }
    void SetBool(const std::string& name, bool value);
    // False for a name never set and not in the definition.
    bool GetBool(const std::string& name) const;

    // --- Playback ---------------------------------------------------------------------------
    // Jumps to a state at once (its time at `normalizedTime`); an unknown name is logged.
    void Play(const std::string& state, float normalizedTime = 0.f);
    // Empty when the definition has no states.
    const std::string& CurrentState() const;
    bool IsInState(const std::string& state) const { return CurrentState() == state; }
    // The sprite name shown now; empty for a state without frames.
    const std::string& CurrentFrameName() const { return m_frameName; }
    // Time in the state over its length: 0 at entry, 1 at the end of the first run, growing on
    // with each further loop. A state without frames is at 1 at once.
    float NormalizedTime() const;

    void Awake() override;
    void LateUpdate() override;

private:
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        AnimatorTransitionDef def;
    };
    void Build();
    void Enter(int state, double time);
    bool Holds(const Transition& t) const;
    void Consume(const Transition& t);
    void ShowFrame(bool force);
    const AnimationStateDef* Current() const;
    void CheckName(const std::string& name);

    std::map<std::string, int> m_stateIndex;
    std::vector<Transition> m_transitions;
    std::set<std::string> m_parameterNames;  // every name a transition or `bools` uses
    std::set<std::string> m_warned;
    std::map<std::string, bool> m_bools;
    std::set<std::string> m_triggers;
    int m_state = -1;
    double m_time = 0.0;  // seconds in the current state
    std::string m_frameName;
    bool m_awake = false;
};

}  // namespace engine
