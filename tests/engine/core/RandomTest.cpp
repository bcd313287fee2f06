/*
 * Checks the bounds of the integer and float ranges over many draws, and that equal seeds give
 * equal sequences.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, IntegerRangeIncludesLowerAndExcludesUpperBound) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(2, 5));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // An empty or reversed range does not fail: it returns the lower bound.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(4, 1), 4);
}

TEST(RandomTest, FloatRangeStaysWithinBothBoundsAndIsSeedable) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        float v = a.Range(-1.f, 1.f);
        EXPECT_GE(v, -1.f);
        EXPECT_LE(v, 1.f);
        EXPECT_EQ(v, b.Range(-1.f, 1.f));
    }
    EXPECT_EQ(a.Range(3.f, 3.f), 3.f);
}
