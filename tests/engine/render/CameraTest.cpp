// The letterboxed view and the conversions between world, screen and viewport points.
#include "RenderFixture.h"

namespace render_test {
namespace {

// One window size and the viewport expected in it, in whole pixels from the top left. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct WindowCase {
    const char* name;
    int width, height;
    engine::RectF viewport;
};

class CameraLetterbox : public RenderFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(CameraLetterbox, ViewportKeepsTheDesignAspectWithBarsAndPointsRoundTrip) {
    const WindowCase& c = GetParam();
    Open(c.width, c.height);
    // The clear colour and the camera's background must differ, or the pixel checks below could
    // not tell bars from viewport.
    renderer.SetClearColor(kBlack);
    Camera& cam = MakeCamera(5.f, {2.f, 1.f}, kBlue);

    engine::RectF vp = renderer.Viewport();
    EXPECT_FLOAT_EQ(vp.x, c.viewport.x);
    EXPECT_FLOAT_EQ(vp.y, c.viewport.y);
    EXPECT_FLOAT_EQ(vp.w, c.viewport.w);
    EXPECT_FLOAT_EQ(vp.h, c.viewport.h);

    // The camera's position is the viewport's centre; orthographicSize reaches its top edge.
    Vec2 centre = cam.WorldToScreenPoint({2.f, 1.f});
    EXPECT_NEAR(centre.x, vp.x + vp.w / 2, 1e-3);
    EXPECT_NEAR(centre.y, vp.y + vp.h / 2, 1e-3);
    EXPECT_NEAR(cam.WorldToScreenPoint({2.f, 6.f}).y, vp.y, 1e-3);
    // The ratio is the viewport's own, not 16:9: rounded to 1001 x 563 it differs enough to move
    // this edge by about 0.05 pixels, past the tolerance.
    EXPECT_NEAR(cam.WorldToScreenPoint({2.f + 5.f * vp.w / vp.h, 1.f}).x, vp.x + vp.w, 1e-2);

    // The view spans x from about -6.89 to 10.89, so the first point lies outside it: the
    // conversions must not clamp.
    for (Vec2 w : {Vec2{-7.25f, 3.5f}, Vec2{0.f, 0.f}, Vec2{9.f, -4.f}}) {
        Vec2 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint(w));
        EXPECT_NEAR(back.x, w.x, 1e-4);
        EXPECT_NEAR(back.y, w.y, 1e-4);
    }
    // Screen y runs down but viewport y runs up, so the lower screen edge is viewport 0.
    Vec2 bottomLeft = cam.ScreenToViewportPoint({vp.x, vp.y + vp.h});
    EXPECT_NEAR(bottomLeft.x, 0.f, 1e-5);
    EXPECT_NEAR(bottomLeft.y, 0.f, 1e-5);
    Vec2 topRight = cam.WorldToViewportPoint(cam.ViewportToWorldPoint({1.f, 1.f}));
    EXPECT_NEAR(topRight.x, 1.f, 1e-5);
    EXPECT_NEAR(topRight.y, 1.f, 1e-5);

    // In pixels: the bars keep the clear colour, the viewport shows the camera's background.
    h.Run(1);
    EXPECT_TRUE(Near(Pixel({vp.x + 2, vp.y + 2}), kBlue));
    EXPECT_TRUE(Near(Pixel({vp.x + vp.w - 3, vp.y + vp.h - 3}), kBlue));
    // A window without a bar on this side has no pixel there to read.
    if (vp.x > 0) {
        EXPECT_TRUE(Near(Pixel({vp.x - 1, vp.y + 10}), kBlack));
    }
    if (vp.y > 0) {
        EXPECT_TRUE(Near(Pixel({vp.x + 10, vp.y - 1}), kBlack));
    }
    if (vp.y + vp.h < float(c.height)) {
        EXPECT_TRUE(Near(Pixel({10, vp.y + vp.h}), kBlack));
    }
}

// The largest 16:9 area is centred: 1024 wide gives 576 high, leaving 192 rows, 96 above. In
// OddSize, 563 of 700 rows leave 137, split 68 above and 69 below.
INSTANTIATE_TEST_SUITE_P(
    Windows, CameraLetterbox,
    ::testing::Values(WindowCase{"Exact16x9", 1280, 720, {0, 0, 1280, 720}},
                      WindowCase{"FourByThree", 1024, 768, {0, 96, 1024, 576}},
                      WindowCase{"UltraWide21x9", 2560, 1080, {320, 0, 1920, 1080}},
                      WindowCase{"OddSize", 1001, 700, {0, 68, 1001, 563}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, FitToRectShowsTheWholeRectangleWhateverItsShape) {
    Open(1024, 768);
    Camera& cam = MakeCamera(1.f);
    struct Case {
        float w, h, ortho;
    };
    // The size is the larger of h / 2 and w / 2 divided by the viewport's 16:9, not the window's
    // 4:3. For 40 x 20 that is 11.25 over 10; for 40 x 24 the height wins with 12.
    for (Case c : {Case{40, 24, 12}, Case{40, 20, 11.25f}, Case{10, 30, 15}}) {
        cam.FitToRect({3.f, -2.f}, c.w, c.h);
        EXPECT_NEAR(cam.orthographicSize, c.ortho, 1e-4) << c.w << "x" << c.h;
        // Fitting moves the camera in x and y only; the depth set by MakeCamera stays.
        EXPECT_FLOAT_EQ(cam.transform().Position().z, -10.f);
        engine::RectF vp = renderer.Viewport();
        Vec2 lo = cam.WorldToScreenPoint({3.f - c.w / 2, -2.f - c.h / 2});
        Vec2 hi = cam.WorldToScreenPoint({3.f + c.w / 2, -2.f + c.h / 2});
        EXPECT_GE(lo.x, vp.x - 1e-3);
        EXPECT_LE(hi.x, vp.x + vp.w + 1e-3);
        EXPECT_LE(lo.y, vp.y + vp.h + 1e-3);
        EXPECT_GE(hi.y, vp.y - 1e-3);
    }
}

TEST(CameraWithoutRenderer, UsesTheDesignScreen) {
    testing_support::Headless h;
    Camera& cam = h.rt.CreateObject("cam").AddComponent<Camera>();
    cam.orthographicSize = 6.f;
    // With no window to ask, the aspect is 16:9: half the height is 6, half the width about 10.67.
    Vec2 topLeft = cam.ScreenToWorldPoint({0.f, 0.f});
    EXPECT_NEAR(topLeft.x, -6.f * 16.f / 9.f, 1e-4);
    EXPECT_NEAR(topLeft.y, 6.f, 1e-4);
    EXPECT_EQ(h.rt.FindModule<Renderer>(), nullptr);  // asking did not create one
}

}  // namespace
}  // namespace render_test
