/*
 * Plays a small hero-like state machine frame by frame and checks the pictures, the states entered
 * and the clocks it runs on. HeroDef describes the machine; the fixture gives it to an Animator
 * and records each shown frame and each state entered after creation. Tests set triggers or bools,
 * and the next Step carries out the transition, so a parameter never acts in the call that sets
 * it. Because a step lasts as long as one picture, the expected frames can be counted by hand. The
 * last test builds a faulty definition of its own and reads what gets logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "support/Harness.h"

using namespace engine;

namespace {

using Kind = AnimatorCondition::Kind;
constexpr float kDt = 0.05f;  // one frame of a 20 frames-per-second animation

// A hero-like controller: moves by trigger from any state, dies on real time and comes back
// through a revive animation that returns to idle by itself; plus an on/off pair by bool.
AnimatorDef HeroDef() {
    AnimatorDef d;
    // The two flags after the frame rate are looping and real time. Die and Revive play once and
    // keep going while the game's time stands still.
    d.states = {
        {"Idle", {"idle"}, 20.f, true, false},
        {"MoveLeft", {"left_0", "left_1", "left_2"}, 20.f, true, false},
        {"Die", {"dead_0", "dead_1"}, 20.f, false, true},
        {"Revive", {"revive_0", "revive_1"}, 20.f, false, true},
        {"Off", {"off"}, 20.f, true, false},
        {"On", {"on"}, 20.f, true, false},
    };
    const char* any = AnimatorTransitionDef::kAnyState;
    // Revive to Idle has no condition, only an exit time of 1, meaning one full play: two pictures
    // at 20 per second, or 0.1 seconds.
    d.transitions = {
        {any, "MoveLeft", {{Kind::Trigger, "MoveLeft"}}}, {any, "Die", {{Kind::Trigger, "Die"}}},
        {"Die", "Revive", {{Kind::Trigger, "Revive"}}},   {"Revive", "Idle", {}, true, 1.f},
        {"Idle", "On", {{Kind::IsTrue, "IsOn"}}},         {"On", "Off", {{Kind::IsFalse, "IsOn"}}},
        {"Off", "On", {{Kind::IsTrue, "IsOn"}}},
    };
    d.bools = {{"IsOn", false}};
    return d;
}

class AnimatorTest : public ::testing::Test {
protected:
    testing_support::Headless h;
    // These lists must be declared before the animator: members are built in order, and the
    // animator pushes its first frame while it is being created.
    std::vector<std::string> frames, entered;
    // The callback sets the definition and the frame listener before the animator starts, which is
    // why even the very first picture is recorded.
    Animator& anim = h.rt.CreateObject("hero").AddComponent<Animator>([this](Animator& a) {
        a.definition = HeroDef();
        a.onFrame = [this](const std::string& f) { frames.push_back(f); };
    });
    AnimatorTest() {
        // Subscribed after the animator has started, so the list leaves out the initial Idle.
        anim.OnStateEntered.Add([this](const std::string& s) { entered.push_back(s); });
    }
    void Step(int n = 1) { h.Run(n, kDt); }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndShowsItsFrame) {
    EXPECT_EQ(anim.CurrentState(), "Idle");
    EXPECT_EQ(anim.CurrentFrameName(), "idle");
    // Exactly one report: the starting picture is announced once and not repeated.
    EXPECT_EQ(frames, (std::vector<std::string>{"idle"}));
}

TEST_F(AnimatorTest, TriggerMovesStateAndIsConsumedAndLoopingFramesCycle) {
    anim.SetTrigger("MoveLeft");
    Step();
    EXPECT_EQ(anim.CurrentState(), "MoveLeft");
    // A trigger is used up by the transition it causes, otherwise it would fire again on the next
    // frame.
    EXPECT_FALSE(anim.IsTriggerSet("MoveLeft"));
    EXPECT_EQ(entered, (std::vector<std::string>{"MoveLeft"}));
    // Drops "idle" and the "left_0" shown on entry, so the list below begins with the second
    // picture.
    frames.clear();
    // Setting the trigger of the playing state every frame, as the hero does while a direction
    // is held, neither restarts the state nor leaves the trigger hanging.
    for (int i = 0; i < 4; ++i) {
        anim.SetTrigger("MoveLeft");
        Step();
        EXPECT_FALSE(anim.IsTriggerSet("MoveLeft"));
    }
    // Four steps through three pictures wrap once. If the trigger restarted the state, "left_0"
    // would come every time.
    EXPECT_EQ(frames, (std::vector<std::string>{"left_1", "left_2", "left_0", "left_1"}));
    EXPECT_EQ(entered.size(), 1u);
    // Four steps of 0.05 seconds make 0.2, and three pictures at 20 per second last 0.15, so the
    // time is 4/3 of a play.
    EXPECT_NEAR(anim.NormalizedTime(), 4.f / 3.f, 1e-4f) << "looping time grows past 1";
}

TEST_F(AnimatorTest, BoolParametersDriveTransitionsBothWays) {
    EXPECT_FALSE(anim.GetBool("IsOn"));
    anim.SetBool("IsOn", true);
    Step();
    EXPECT_EQ(anim.CurrentState(), "On");
    EXPECT_TRUE(anim.GetBool("IsOn"));
    Step(3);
    EXPECT_EQ(anim.CurrentState(), "On") << "a bool keeps holding without re-entering";
    anim.SetBool("IsOn", false);
    Step();
    EXPECT_EQ(anim.CurrentState(), "Off");
    anim.SetBool("IsOn", true);
    Step();
    // This time On is reached from Off and not from Idle, which is the third transition the bools
    // drive.
    EXPECT_EQ(anim.CurrentState(), "On");
    EXPECT_EQ(entered, (std::vector<std::string>{"On", "Off", "On"}));
}

// Set up under a hidden parent, an animator gets its parameters before it wakes: they hold
// once it is shown, and no warning is logged for them.
TEST_F(AnimatorTest, ParametersSetBeforeItWakesHoldOnceShown) {
    std::vector<std::string> lines;
    const auto id = Log::AddHandler(
        [&](const std::string& msg, const std::string&, LogType) { lines.push_back(msg); });
    GameObject& hidden = h.rt.CreateObject("hidden");
    // The parent is hidden before the animator is added under it, so the animator exists but has
    // not woken when its parameters are set.
    hidden.SetActive(false);
    GameObject& o = h.rt.CreateObject("frame");
    o.SetParent(&hidden);
    Animator& late = o.AddComponent<Animator>([](Animator& a) { a.definition = HeroDef(); });
    late.SetBool("IsOn", true);
    late.SetTrigger("MoveLeft");
    hidden.SetActive(true);
    EXPECT_TRUE(late.GetBool("IsOn"));
    EXPECT_TRUE(late.IsTriggerSet("MoveLeft"));
    Step();
    // IsOn would also lead from Idle to On, but the transition from any state wins here.
    EXPECT_EQ(late.CurrentState(), "MoveLeft");
    Log::RemoveHandler(id);
    // Both names are used by the definition, so setting them early must not be reported as a
    // mistake.
    for (const std::string& line : lines) EXPECT_EQ(line.find("no transition using"), line.npos);
}

TEST_F(AnimatorTest, UnscaledStatesPlayWhileTheGameIsPausedAndHoldTheirLastFrame) {
    anim.SetTrigger("MoveLeft");
    Step();
    // Stops the game's clock; real time goes on, and that alone moves Die and Revive.
    h.rt.Clock().SetTimeScale(0.f);
    Step(3);
    EXPECT_EQ(anim.CurrentFrameName(), "left_0") << "scaled states stand still at scale 0";

    anim.SetTrigger("Die");
    Step();
    // The step that enters a state shows its first picture, and the next step moves on to the
    // second.
    EXPECT_EQ(anim.CurrentFrameName(), "dead_0");
    Step();
    EXPECT_EQ(anim.CurrentFrameName(), "dead_1");
    Step(5);
    EXPECT_EQ(anim.CurrentState(), "Die");
    EXPECT_EQ(anim.CurrentFrameName(), "dead_1") << "a non-looping state holds its last frame";
    EXPECT_GE(anim.NormalizedTime(), 1.f);

    // Revive runs to its end on real time, then returns to idle by its exit time.
    anim.SetTrigger("Revive");
    // The trigger leads to Revive from Die only. This step shows revive_0, the next revive_1, and
    // the third reaches the exit time and enters Idle.
    Step();
    EXPECT_EQ(anim.CurrentState(), "Revive");
    Step();
    EXPECT_EQ(anim.CurrentFrameName(), "revive_1");
    Step();
    EXPECT_EQ(anim.CurrentState(), "Idle");
    EXPECT_EQ(entered, (std::vector<std::string>{"MoveLeft", "Die", "Revive", "Idle"}));
}

TEST_F(AnimatorTest, WholeDefinitionOnRealTimeAndSpeed) {
    AnimatorDef d = HeroDef();
    // MoveLeft itself is marked as running on game time, so it can move at scale 0 only because
    // the whole definition runs on real time.
    d.unscaledTime = true;
    anim.SetDefinition(d);
    EXPECT_EQ(anim.CurrentState(), "Idle") << "a new definition starts over";
    anim.SetTrigger("MoveLeft");
    h.rt.Clock().SetTimeScale(0.f);
    // The first step enters the state at left_0, the second shows left_1.
    Step(2);
    EXPECT_EQ(anim.CurrentFrameName(), "left_1");
    anim.speed = 2.f;
    // At double speed a step covers two pictures: from index 1 to 3, which wraps to 0 in a loop of
    // three.
    Step();
    EXPECT_EQ(anim.CurrentFrameName(), "left_0");  // two frames on: wrapped
}

TEST(AnimatorDefinitionTest, MistakesInTheDefinitionAreLoggedAndLeftOut) {
    // The mistakes are logged on purpose, so they are kept off standard error and collected here.
    Log::SetEchoToStderr(false);
    std::vector<std::string> lines;
    const auto id = Log::AddHandler(
        [&](const std::string& msg, const std::string&, LogType) { lines.push_back(msg); });
    testing_support::Headless h;
    AnimatorDef d;
    // B has no pictures, which is allowed and must not add a line to the log.
    d.states = {{"A", {"a"}}, {"B", {}}};
    d.defaultState = "Nowhere";
    d.transitions = {{"A", "Missing", {{Kind::Trigger, "Go"}}},
                     {"A", "B", {{Kind::Trigger, "Go"}}}};
    Animator& a =
        h.rt.CreateObject("o").AddComponent<Animator>([&](Animator& x) { x.definition = d; });
    EXPECT_EQ(lines.size(), 2u) << "the unknown target and the unknown default state";
    // With the default state unknown, the animator starts in the first state of the list.
    EXPECT_EQ(a.CurrentState(), "A");

    a.SetTrigger("Goo");
    a.SetTrigger("Goo");
    EXPECT_EQ(lines.size(), 3u) << "an unused parameter name is reported once";
    a.SetTrigger("Go");
    h.Run(1);
    // Both transitions wait for "Go". The one with the unknown target was dropped, and the good
    // one after it still works.
    EXPECT_EQ(a.CurrentState(), "B");
    EXPECT_EQ(a.CurrentFrameName(), "") << "a state without frames shows none";
    // A state without frames has no length to divide by, so it reads as finished at once.
    EXPECT_EQ(a.NormalizedTime(), 1.f);
    Log::RemoveHandler(id);
    Log::SetEchoToStderr(true);
}

}  // namespace
