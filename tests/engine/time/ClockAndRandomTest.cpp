/*
 * Steps a frame clock by hand and checks its fixed steps, its time scale and its cap on long
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/time/FrameClock.h"

using namespace engine;

TEST(FrameClockTest, FixedStepsFollowScaledTimeAtAnyFrameRate) {
    struct Case {
        float dt;
        int frames;
        int steps;
    };
    // One second at several frame rates gives 50 steps; a 0.5 scale halves them.
    for (Case c : {Case{1.f / 30.f, 30, 50}, Case{1.f / 60.f, 60, 50}, Case{1.f / 144.f, 144, 50},
                   Case{0.02f, 50, 50}}) {
        FrameClock clock;
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) {
            clock.BeginFrame(c.dt);
            while (clock.ConsumeFixedStep()) ++steps;
        }
        // Summed float steps can land just short of a boundary, so one step either way is
        // accepted.
        EXPECT_NEAR(steps, c.steps, 1) << "dt " << c.dt;
    }
    FrameClock clock;
    clock.SetTimeScale(0.f);
    // 0.05 s would hold two 0.02 s steps at normal scale, and is below the 0.1 s cap.
    clock.BeginFrame(0.05f);
    EXPECT_FALSE(clock.ConsumeFixedStep());
    EXPECT_EQ(clock.DeltaTime(), 0.f);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.05f);
}

TEST(FrameClockTest, LongFramesAreCapped) {
    FrameClock clock;
    clock.BeginFrame(5.f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(float(clock.UnscaledTime()), 0.1f);
}
