/*
 * Runs a state machine over sprite animations. Build turns the definition's state names into
 * indices and enters the starting state; from then on LateUpdate adds the frame's time, looks for
 * a transition that holds, and either enters its target or refreshes the shown frame. Setting a
 * parameter only records it, so it has no effect until the next LateUpdate, whereas Play enters a
 * state at once.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/time/FrameClock.h"

namespace engine {

namespace {
// Frame boundaries are compared with a little slack, so that five frames of 1/60 s land on
// the second frame of a 12 frames-per-second animation despite float rounding.
constexpr double kSlack = 1e-4;
// CurrentState returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;
}  // namespace

void Animator::Awake() {
    m_awake = true;
    // Parameters set before it woke (an object made under a hidden parent, set up before it
    // is first shown) keep their values.
    std::map<std::string, bool> bools = std::move(m_bools);
    // Build clears both containers, so the early values are taken out first and put back after it,
    // where they override the definition's first values.
    std::set<std::string> triggers = std::move(m_triggers);
    Build();
    for (const auto& [name, value] : bools) SetBool(name, value);
    for (const std::string& name : triggers) SetTrigger(name);
}

void Animator::SetDefinition(AnimatorDef def) {
    definition = std::move(def);
    if (m_awake) Build();  // before Awake, Awake builds it
}

// Starts everything over except m_warned, so a name already reported stays quiet under a new
// definition.
void Animator::Build() {
    m_stateIndex.clear();
    m_transitions.clear();
    m_parameterNames.clear();
    m_bools.clear();
    m_triggers.clear();
    // A definition without states returns early below and leaves this at -1, which LateUpdate
    // takes as nothing to play.
    m_state = -1;
    m_frameName.clear();

    const std::string owner = "Animator on " + gameObject().Name();
    for (size_t i = 0; i < definition.states.size(); ++i) {
        const std::string& name = definition.states[i].name;
        if (!m_stateIndex.emplace(name, int(i)).second)
            Log::Error(owner + ": the state " + name + " is defined twice; the first one is used");
    }
    for (const auto& [name, value] : definition.bools) {
        m_bools[name] = value;
        m_parameterNames.insert(name);
    }
    for (const AnimatorTransitionDef& t : definition.transitions) {
        const bool any = t.from == AnimatorTransitionDef::kAnyState;
        auto from = m_stateIndex.find(t.from);
        auto to = m_stateIndex.find(t.to);
        // The any-state name is not in the index, so a missing source is an error only for other
        // names.
        if ((!any && from == m_stateIndex.end()) || to == m_stateIndex.end()) {
            Log::Error(owner + ": the transition " + t.from + " -> " + t.to +
                       " names a state that does not exist; it is left out");
            continue;
        }
        m_transitions.push_back({any ? -1 : from->second, to->second, t});
        for (const AnimatorCondition& c : t.conditions) m_parameterNames.insert(c.parameter);
    }

    if (definition.states.empty()) return;
    int start = 0;
    if (!definition.defaultState.empty()) {
        auto it = m_stateIndex.find(definition.defaultState);
        if (it != m_stateIndex.end())
            start = it->second;
        else
            Log::Error(owner + ": the default state " + definition.defaultState +
                       " does not exist; " + definition.states[0].name + " starts instead");
    }
    Enter(start, 0.0);
}

// --- Parameters -----------------------------------------------------------------------------

void Animator::CheckName(const std::string& name) {
    if (!m_awake) return;  // the definition's names are known from Awake on
    // The insert fails for a name already in m_warned, which limits the warning to once per name.
    if (m_parameterNames.count(name) || !m_warned.insert(name).second) return;
    Log::Warning("Animator on " + gameObject().Name() + " has no transition using the parameter " +
                 name);
}

void Animator::SetTrigger(const std::string& name) {
    CheckName(name);
    // Triggers form a set: setting one twice before it is consumed still fires one transition.
    m_triggers.insert(name);
}

void Animator::ResetTrigger(const std::string& name) {
    m_triggers.erase(name);
}

void Animator::SetBool(const std::string& name, bool value) {
    CheckName(name);
    m_bools[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

// --- Playback -------------------------------------------------------------------------------

const AnimationStateDef* Animator::Current() const {
    // m_state is an index into definition.states, so that vector must not change without a Build;
    // the pointer is good only until then.
    return m_state >= 0 ? &definition.states[size_t(m_state)] : nullptr;
}

const std::string& Animator::CurrentState() const {
    const AnimationStateDef* s = Current();
    return s ? s->name : kNoState;
}

float Animator::NormalizedTime() const {
    const AnimationStateDef* s = Current();
    // A rate of zero or less also counts as finished, which avoids the division and lets exit
    // times up to 1 pass at once.
    if (!s || s->frames.empty() || s->frameRate <= 0.f) return 1.f;
    const double length = double(s->frames.size()) / double(s->frameRate);
    // Six frames at 12 per second last 0.5 s, so 0.75 s in the state gives 1.5, looping or not.
    return float(m_time / length);
}

void Animator::Play(const std::string& state, float normalizedTime) {
    auto it = m_stateIndex.find(state);
    if (it == m_stateIndex.end()) {
        Log::Error("Animator on " + gameObject().Name() + " has no state " + state + " to play");
        return;
    }
    const AnimationStateDef& s = definition.states[size_t(it->second)];
    const double length = s.frameRate > 0.f ? double(s.frames.size()) / double(s.frameRate) : 0.0;
    // With six frames at 12 per second, a normalised time of 0.5 starts at 0.25 s, on index 3.
    Enter(it->second, double(normalizedTime) * length);
}

void Animator::Enter(int state, double time) {
    m_state = state;
    m_time = time;
    // Forced, because the new state may begin with the sprite name already shown and onFrame must
    // still be called. The event comes last, so its handlers see the new state and frame.
    ShowFrame(true);
    OnStateEntered.Invoke(definition.states[size_t(state)].name);
}

void Animator::ShowFrame(bool force) {
    const AnimationStateDef* s = Current();
    if (!s || s->frames.empty()) {
        m_frameName.clear();
        return;
    }
    const size_t n = s->frames.size();
    size_t index = 0;
    if (s->frameRate > 0.f) {
        const double step = std::floor(m_time * double(s->frameRate) + kSlack);
        // Negative time stays on the first frame; the check comes before the cast, since a
        // negative double has no valid size_t value.
        index = step <= 0.0 ? 0 : size_t(step);
        // At step 7 of six frames, a looping state shows index 1 and a non-looping one holds index
        // 5.
        index = s->loop ? index % n : std::min(index, n - 1);
    }
    const std::string& name = s->frames[index];
    if (!force && name == m_frameName) return;
    m_frameName = name;
    if (onFrame) onFrame(m_frameName);
}

bool Animator::Holds(const Transition& t) const {
    // The normalised time is not wrapped at each loop, so a passed exit time stays passed while
    // time runs forward.
    if (t.def.hasExitTime && NormalizedTime() + float(kSlack) < t.def.exitTime) return false;
    for (const AnimatorCondition& c : t.def.conditions) {
        switch (c.kind) {
            case AnimatorCondition::Kind::Trigger:
                if (!m_triggers.count(c.parameter)) return false;
                break;
            case AnimatorCondition::Kind::IsTrue:
                if (!GetBool(c.parameter)) return false;
                break;
            case AnimatorCondition::Kind::IsFalse:
                if (GetBool(c.parameter)) return false;
                break;
        }
    }
    return true;
}

void Animator::Consume(const Transition& t) {
    for (const AnimatorCondition& c : t.def.conditions)
        if (c.kind == AnimatorCondition::Kind::Trigger) m_triggers.erase(c.parameter);
}

void Animator::LateUpdate() {
    const AnimationStateDef* s = Current();
    if (!s) return;
    const FrameClock& clock = Time();
    const bool unscaled = definition.unscaledTime || s->unscaledTime;
    // Time advances before the transitions are tested, so exit times are judged on this frame's
    // time. The speed factor applies to real time too.
    m_time += double(unscaled ? clock.UnscaledDeltaTime() : clock.DeltaTime()) * double(speed);

    // Transitions from any state first, then the current state's, each list in order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Transition& t : m_transitions) {
            // Pass 0 takes only any-state transitions, pass 1 only those leaving the current
            // state.
            if ((pass == 0) != (t.from < 0) || (pass == 1 && t.from != m_state)) continue;
            if (!Holds(t)) continue;
            Consume(t);
            // The triggers are already consumed here, so a later transition in the search that
            // needs one of them no longer holds.
            if (t.from < 0 && t.to == m_state && !t.def.canTransitionToSelf) continue;
            Enter(t.to, 0.0);
            // One transition per update: the entered state starts at 0 and has already shown its
            // frame in Enter.
            return;
        }
    }
    ShowFrame(false);
}

}  // namespace engine
