// The screen helpers, angle wrapping, random names and the development aids.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/hero/MyUtils.h"
#include "support/Harness.h"

namespace {

using namespace engine;

// A value already on either bound stays put, so 180 and -180 are not folded together; -541 takes
// two turns up to 179. When the range is wider than one turn, the expected value is the nearest
// one inside: -30 becomes 330, not 690.
TEST(MyUtilsTest, WrapAngleShiftsByWholeTurnsIntoTheRange) {
    const struct {
        float angle, min, max, wrapped;
    } cases[] = {
        {370.f, -180.f, 180.f, 10.f},
        {-180.f, -180.f, 180.f, -180.f},  // the bounds are inside
        {180.f, -180.f, 180.f, 180.f},
        {540.f, -180.f, 180.f, 180.f},
        {-541.f, -180.f, 180.f, 179.f},
        {725.f, 0.f, 360.f, 5.f},
        {-30.f, 0.f, 720.f, 330.f},
        {3.6e10f, -180.f, 180.f, 0.f},  // far out: still ends, inside the range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        const float w = MyUtils::WrapAngle(c.angle, c.min, c.max);
        EXPECT_GE(w, c.min);
        EXPECT_LE(w, c.max);
        // Near 3.6e10 neighbouring floats are 4096 apart, more than a whole turn, so the exact
        // remainder means nothing and subtracting 360 would not change the value. That row checks
        // only the bounds.
        if (std::fabs(c.angle) < 1e6f) {
            EXPECT_NEAR(w, c.wrapped, 1e-4f);
        }
    }
    EXPECT_TRUE(std::isnan(MyUtils::WrapAngle(NAN, -180.f, 180.f)));
}

TEST(MyUtilsTest, RandomNamesAreDigitsAndCapitalsOfTheDrawnLength) {
    Random random(7);
    std::set<size_t> lengths;
    int letters = 0, total = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string name = MyUtils::RandomName(random, 6, 8);
        lengths.insert(name.size());
        for (char ch : name) {
            ASSERT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z')) << name;
            // Capitals follow the digits in ASCII, so after the assertion this adds one for a
            // letter and zero for a digit.
            letters += ch >= 'A';
            ++total;
        }
    }
    EXPECT_EQ(lengths, (std::set<size_t>{6, 7, 8}));
    // Letters and digits must be equally likely as groups. An even draw over all 36 characters
    // would give 26/36, about 0.72, and fail.
    EXPECT_NEAR(double(letters) / total, 0.5, 0.05);
    EXPECT_EQ(MyUtils::RandomName(random, 0, 0), "");
}

TEST(MyUtilsTest, PixelAndWorldDistancesGoThroughTheMainCamera) {
    testing_support::Headless h;
    EXPECT_EQ(MyUtils::PixelsDistanceToWorld(h.rt, 100.f), 0.f) << "no camera yet";
    h.rt.CreateObject("Main Camera").AddComponent<Camera>([](Camera& c) {
        c.orthographicSize = 5.f;
    });
    const Vec2 px = MyUtils::WindowSizeInPixels(h.rt);
    const Vec2 world = MyUtils::WindowSizeInWorld(h.rt);
    // With a zero width the horizontal checks below could pass as 0 against 0.
    ASSERT_GT(px.x, 0.f);
    // The orthographic size is half the view height, so 5 gives 10 world units.
    EXPECT_NEAR(world.y, 10.f, 1e-3f);
    EXPECT_NEAR(MyUtils::PixelsDistanceToWorld(h.rt, px.x / 2.f), world.x / 2.f, 1e-3f);
    EXPECT_NEAR(MyUtils::WorldDistanceToPixels(h.rt, world.x / 4.f), px.x / 4.f, 1e-2f);
}

TEST(MyUtilsTest, QuitGameAsksTheProgramToEnd) {
    testing_support::Headless h;
    MyUtils::QuitGame(h.rt);
    EXPECT_TRUE(h.rt.QuitRequested());
}

TEST(MyUtilsTest, DevelopmentAidsFormatVectorsAndTraceCircles) {
    EXPECT_EQ(MyUtils::Format(Vec2{1.5f, -2.f}, "Hero"), "Hero: (1.5; -2)");
    EXPECT_EQ(MyUtils::Format(Vec3{0.1f, 3.f, 0.f}, "At"), "At: (0.1; 3; 0)");

    const auto points = MyUtils::CircleGizmoPoints({1.f, 2.f, 3.f}, 2.f, 4);
    // The loop below indexes five points, so a wrong count has to stop the test here.
    ASSERT_EQ(points.size(), 5u) << "four segments, closed";
    // Quarter turns from the +x side of centre (1, 2) with radius 2; the last point repeats the
    // first.
    const Vec3 expected[] = {{3, 2, 3}, {1, 4, 3}, {-1, 2, 3}, {1, 0, 3}, {3, 2, 3}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-5f) << i;
        EXPECT_EQ(points[i].z, 3.f);
    }
    EXPECT_TRUE(MyUtils::CircleGizmoPoints({}, 1.f, 0).empty());
}

}  // namespace
