/*
 * Runs coroutine routines on a scheduler driven by a hand-stepped clock, so waits end at exact
 * simulated times without sleeping. Each test starts its routines, which run at once to their
 * first wait, then steps frames and checks what they logged or counted. Timed waits, conditions,
 * nesting and both ways of stopping are covered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/time/FrameClock.h"

using namespace engine;

namespace {

struct Fixture : ::testing::Test {
    FrameClock clock;
    // Holds the clock above, which must be declared first so that it is constructed first.
    RoutineScheduler routines{clock};
    std::vector<std::string> log;
    // The clock moves before the tick, so waits are judged against this frame's time.
    void Frame(float dt) {
        clock.BeginFrame(dt);
        routines.Tick();
    }
};

Routine Waits(std::vector<std::string>& log, float scaled, float real) {
    log.push_back("start");
    co_await WaitForSeconds{scaled};
    log.push_back("scaled");
    co_await WaitForSecondsRealtime{real};
    log.push_back("real");
}

TEST_F(Fixture, RunsAtOnceUntilFirstWaitThenResumesBetweenFrames) {
    routines.Start(Waits(log, 0.1f, 0.1f), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    for (int i = 0; i < 5; ++i) Frame(0.02f);  // 0.1 s exactly
    EXPECT_EQ(log, (std::vector<std::string>{"start", "scaled"}));
    for (int i = 0; i < 5; ++i) Frame(0.02f);
    EXPECT_EQ(log.back(), "real");
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(Fixture, TimeScaleZeroFreezesScaledWaitsButNotRealTimeWaits) {
    // The log comes in as a parameter, not a capture: the lambda object dies with this statement,
    // while the coroutine keeps its parameters.
    Routine scaled = [](std::vector<std::string>& l) -> Routine {
        co_await WaitForSeconds{0.5f};
        l.push_back("scaled done");
    }(log);
    Routine real = [](std::vector<std::string>& l) -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        l.push_back("real done");
    }(log);
    routines.Start(std::move(scaled), nullptr);
    routines.Start(std::move(real), nullptr);
    clock.SetTimeScale(0.f);
    for (int i = 0; i < 60; ++i) Frame(1.f / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"real done"}));
    clock.SetTimeScale(1.f);
    // 30 frames make up the 0.5 s; one more absorbs float rounding.
    for (int i = 0; i < 31; ++i) Frame(1.f / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"real done", "scaled done"}));
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await NextFrame{};
    log.push_back("inner end");
}
Routine Outer(std::vector<std::string>& log, bool& flag) {
    co_await Inner(log);
    log.push_back("after inner");
    co_await WaitUntil{[&] { return flag; }};
    log.push_back("after condition");
}

TEST_F(Fixture, NestedRoutinesAndConditions) {
    bool flag = false;
    routines.Start(Outer(log, flag), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"inner start"}));
    // One tick finishes the inner routine and carries the outer one on to its next wait.
    Frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "after inner"}));
    Frame(0.016f);
    EXPECT_EQ(log.size(), 3u);
    flag = true;
    Frame(0.016f);
    EXPECT_EQ(log.back(), "after condition");
}

TEST_F(Fixture, StopFromInsideItselfEndsAfterTheCurrentStep) {
    RoutineHandle self;
    int steps = 0;
    auto body = [](RoutineScheduler& s, RoutineHandle& me, int& n) -> Routine {
        for (;;) {
            ++n;
            if (n == 2) s.Stop(me);
            co_await NextFrame{};
        }
    };
    // The body takes the handle by reference because it is assigned only after the first step has
    // run inside Start. The second step, in the first frame, then stops a valid handle.
    self = routines.Start(body(routines, self, steps), this);
    for (int i = 0; i < 5; ++i) Frame(0.016f);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(routines.IsRunning(self));
}

TEST_F(Fixture, StopAllEndsOnlyTheOwnersRoutines) {
    int a = 0, b = 0;
    auto counter = [](int& n) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++n;
        }
    };
    // Only the addresses matter, as owner keys.
    int ownerA = 0, ownerB = 0;
    routines.Start(counter(a), &ownerA);
    routines.Start(counter(b), &ownerB);
    Frame(0.016f);
    routines.StopAll(&ownerA);
    Frame(0.016f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

}  // namespace
