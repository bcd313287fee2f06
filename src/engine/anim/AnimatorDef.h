// The definition an Animator is built from: named sprite animations (states) and the
// transitions between them, fired by named triggers and bool parameters. Plain data, filled
// from configuration; the Animator copies it, no reference to it is kept.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// One state: sprite frames shown in order at a fixed rate.
struct AnimationStateDef {
    std::string name;
    std::vector<std::string> frames;  // sprite names; none: the state leaves the sprite alone
    float frameRate = 12.f;           // frames per second
    bool loop = true;                 // else it holds its last frame
    bool unscaledTime = false;        // runs on real time, also while the game is paused
};

// One test of a transition.
struct AnimatorCondition {
    enum class Kind {
        Trigger,  // the trigger is set (taking the transition consumes it)
        IsTrue,   // the bool parameter is true
        IsFalse,  // the bool parameter is false (also when never set)
    };
    Kind kind = Kind::Trigger;
    std::string parameter;
};

struct AnimatorTransitionDef {
    // A transition from this name leaves any state.
    static constexpr const char* kAnyState = "*";

    std::string from;  // a state's name or kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold; none: only the exit time
    // Wait until the state's normalised time reaches `exitTime` (1: the end of its first run).
    bool hasExitTime = false;
    float exitTime = 1.f;
    // For a transition from any state: whether it may restart the state that is playing. When
    // it may not and its conditions hold, its triggers are consumed and the state plays on.
    bool canTransitionToSelf = false;
};

struct AnimatorDef {
    std::vector<AnimationStateDef> states;
    // Tried in order each update, transitions from any state first; the first that holds is
    // taken, one per update.
    std::vector<AnimatorTransitionDef> transitions;
    std::string defaultState;                         // empty: the first state
    std::vector<std::pair<std::string, bool>> bools;  // bool parameters and their first values
    // Every state runs on real time (interface animations in dialogs that pause the game).
    bool unscaledTime = false;
};

}  // namespace engine
