// A steady frame of play (cats running and bouncing, nothing captured or broken, no dialog
// opening or closing) makes no heap allocation, simulated alone or drawn too. The program
// counts through its own global operator new, so it is a test program of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "PlayFrame.h"
#include "engine/log/Log.h"

namespace {

using play_bench::PlayFrame;

// The count would read zero in a build whose allocator bypasses the replacement (a sanitizer's,
// say): it must see an allocation made in front of it.
TEST(AllocationCounter, SeesEveryAllocationOnItsThread) {
    alloc_count::CountAllocations allocations;
    auto one = std::make_unique<int>(1);
    std::vector<int> many(100);
    std::string longText(64, 'x');
    EXPECT_EQ(allocations.Count(), 3u);
}

struct Case {
    const char* name;
    bool draw;
};

class SteadyFrameAllocTest : public testing::TestWithParam<Case> {};

TEST_P(SteadyFrameAllocTest, MakesNoAllocation) {
    engine::Log::SetQuiet(true);
    // Headless when drawn: the software renderer, whatever display there is.
    PlayFrame scene(MT_ASSET_DIR, GetParam().draw, false, false);
    ASSERT_GE(scene.Cats(), 16);
    for (int i = 0; i < 60; ++i) scene.Frame(PlayFrame::Change::None);
    // A destroyer that breaks a wall changes the board, as a capture does, and a power-up
    // that appears creates objects: such frames are no steady ones and are not counted.
    constexpr int kFrames = 300;
    int steady = 0, worstFrame = -1;
    std::uint64_t total = 0, worst = 0;
    for (int i = 0; i < kFrames; ++i) {
        std::uint64_t made = 0;
        {
            alloc_count::CountAllocations allocations;
            scene.Frame(PlayFrame::Change::None);
            made = allocations.Count();
        }
        if (!scene.Steady()) continue;
        ++steady;
        total += made;
        if (made > worst) {
            worst = made;
            worstFrame = i;
        }
    }
    EXPECT_GE(steady, kFrames * 9 / 10);
    EXPECT_EQ(total, 0u) << "over " << steady << " steady frames; the most, " << worst
                         << ", in frame " << worstFrame;
}

INSTANTIATE_TEST_SUITE_P(Frames, SteadyFrameAllocTest,
                         testing::Values(Case{"Simulated", false}, Case{"Drawn", true}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
