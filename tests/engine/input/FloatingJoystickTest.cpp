/*
 * Feeds made-up mouse and gamepad events to Input, lets a frame pass after each so the joystick
 * can react, then checks its visibility, deflection and knob position. The fixture's helpers pair
 * every event with its frame, and a press decides whether the drags that follow count at all. The
 * last test opens a headless renderer and reads pixels back to check what is drawn.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/SdlEvents.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "support/Harness.h"

using namespace engine;
using namespace testing_support;

namespace {

class FloatingJoystickTest : public ::testing::Test {
protected:
    // Has to stay the first member: the initializers of the two below use it, and members are
    // built in declaration order.
    testing_support::Headless h;
    Input& in = h.rt.Module<Input>();
    FloatingJoystick& stick =
        h.rt.CreateObject("joystick").AddComponent<FloatingJoystick>([](FloatingJoystick& j) {
            // Given as x, y, width and height, so it spans x from 0 to 400 and y from 300 to 600.
            j.area = {0, 300, 400, 300};  // lower-left of an 800 x 600 window
            j.radius = 100;
        });

    void Press(int x, int y) {
        in.InjectEvent(MouseButton(x, y, true));
        h.Run(1);
    }
    void DragTo(int x, int y) {
        in.InjectEvent(MouseMove(x, y));
        h.Run(1);
    }
    // The release is sent at (0, 0), far from the drag, since where the button goes up makes no
    // difference to these tests.
    void Release() {
        in.InjectEvent(MouseButton(0, 0, false));
        h.Run(1);
    }
};

TEST_F(FloatingJoystickTest, AppearsUnderAPressInItsAreaAndHidesOnRelease) {
    EXPECT_FALSE(stick.Visible());
    Press(100, 400);
    EXPECT_TRUE(stick.Visible());
    EXPECT_EQ(stick.Centre(), Vec2(100, 400));
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));

    DragTo(150, 400);
    EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
    Release();
    EXPECT_FALSE(stick.Visible());
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));

    Press(600, 400);  // outside the area
    EXPECT_FALSE(stick.Visible());
    DragTo(700, 400);
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
}

TEST_F(FloatingJoystickTest, APressTakenByWhatIsDrawnOverTheAreaDoesNotSummonIt) {
    // A button over the area's left part, at x < 200.
    stick.pressTaken = [](Vec2 p) { return p.x < 200.f; };
    Press(100, 400);
    EXPECT_FALSE(stick.Visible());
    // The drag ends outside the button's part, but who owns the press was settled when it began.
    DragTo(300, 400);
    EXPECT_EQ(stick.Direction(), Vec2(0, 0)) << "the button's press stays the button's";
    Release();
    Press(300, 400);
    EXPECT_TRUE(stick.Visible());
}

TEST_F(FloatingJoystickTest, DeflectionIsRightAndUpPositiveAndClampedToTheRadius) {
    struct Case {
        int dx, dy;
        Vec2 value;
        Vec2 knobOffset;
    };
    // Deflection is the offset divided by the radius of 100, with y negated, while the knob stays
    // in screen coordinates. In the last case the drag is 250 long, so it is scaled by 100 / 250 =
    // 0.4 to (-60, 80), which reads as (-0.6, -0.8).
    const Case cases[] = {
        {50, 0, {0.5f, 0.f}, {50, 0}},          {-50, 0, {-0.5f, 0.f}, {-50, 0}},
        {0, -50, {0.f, 0.5f}, {0, -50}},  // screen y down: dragging up is positive
        {0, 20, {0.f, -0.2f}, {0, 20}},         {300, 0, {1.f, 0.f}, {100, 0}},
        {-150, 200, {-0.6f, -0.8f}, {-60, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.dx << ", " << c.dy);
        Press(100, 400);
        DragTo(100 + c.dx, 400 + c.dy);
        EXPECT_NEAR(stick.Horizontal(), c.value.x, 1e-5f);
        EXPECT_NEAR(stick.Vertical(), c.value.y, 1e-5f);
        EXPECT_NEAR(stick.KnobPosition().x, 100 + c.knobOffset.x, 1e-3f);
        EXPECT_NEAR(stick.KnobPosition().y, 400 + c.knobOffset.y, 1e-3f);
        Release();
    }
}

TEST_F(FloatingJoystickTest, DeadZoneAndRelativeAreaAndGamepad) {
    stick.deadZone = 0.3f;
    Press(100, 400);
    // An offset of 25 gives 0.25, below the dead zone of 0.3, so it reads as zero; 35 gives 0.35
    // and is not rescaled.
    DragTo(125, 400);
    EXPECT_EQ(stick.Horizontal(), 0.f);
    DragTo(135, 400);
    EXPECT_FLOAT_EQ(stick.Horizontal(), 0.35f) << "kept as it is past the dead zone";
    Release();

    stick.areaRelative = true;
    stick.area = {0.5f, 0.f, 0.5f, 1.f};  // right half
    // The relative area now covers x from 500 to 1000 at full height, so the press at 400 misses
    // it and the one at 900 hits.
    in.SetWindowSize({1000, 500});
    Press(400, 100);
    EXPECT_FALSE(stick.Visible());
    Release();
    Press(900, 100);
    EXPECT_TRUE(stick.Visible());
    Release();

    // SDL reports a stick pushed down as positive, hence the -1 below. The pad supplies the value
    // without making the joystick appear.
    in.InjectEvent(PadAxis(0, SDL_CONTROLLER_AXIS_LEFTY, 32767));
    h.Run(1);
    EXPECT_FLOAT_EQ(stick.Vertical(), -1.f);
    EXPECT_FALSE(stick.Visible());
}

TEST_F(FloatingJoystickTest, ReadersInOneFrameAgreeWhateverTheirOrder) {
    // A reader created before the joystick reads it in its Update; the joystick's own Update
    // has not run yet in that frame, still the reader sees this frame's press.
    float seen = -9.f;
    struct Reader : Component {
        FloatingJoystick* j = nullptr;
        float* out = nullptr;
        void Update() override {
            if (j) *out = j->Horizontal();
        }
    };
    auto& reader = h.rt.CreateObject("reader").AddComponent<Reader>();
    auto& late =
        h.rt.CreateObject("joystick").AddComponent<FloatingJoystick>([](FloatingJoystick& j) {
            j.radius = 10;
        });
    reader.j = &late;
    reader.out = &seen;
    // This point lies above the fixture joystick's area, so that one stays out of it. The drag of
    // 10 equals the late joystick's radius, giving 1.
    Press(50, 50);
    DragTo(60, 50);
    EXPECT_FLOAT_EQ(seen, 1.f);
}

TEST_F(FloatingJoystickTest, DrawsBaseAndKnobWhileHeld) {
    testing_support::TempDir tmp;
    auto svg = [&](const std::string& name, const char* fill) {
        const std::string path = tmp.File(name + ".svg");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // FromSvg reads it.
        std::ofstream(path) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" "
                               "height=\"8\"><rect width=\"8\" height=\"8\" fill=\""
                            << fill << "\"/></svg>";
        return Sprite::FromSvg(path);
    };
    Renderer& renderer = h.rt.Module<Renderer>();
    RenderOptions o;
    o.headless = true;
    o.width = 800;
    o.height = 600;
    ASSERT_TRUE(renderer.Open(o));
    stick.baseSprite = svg("base", "#FF0000");
    stick.knobSprite = svg("knob", "#00FF00");
    stick.knobDiameter = 20;
    auto red = [&](int x, int y) { return renderer.ReadPixel(x, y).r > 0.9f; };
    auto green = [&](int x, int y) { return renderer.ReadPixel(x, y).g > 0.9f; };

    h.Run(1);
    EXPECT_FALSE(red(50, 400)) << "hidden before a press";
    Press(100, 400);
    DragTo(400, 400);  // the knob stops at the radius: (200, 400)
    // This point is 50 left of the centre, inside the base and well away from the knob. The knob,
    // 20 wide around x = 200, reaches 210 at most, so 230 must not be green.
    EXPECT_TRUE(red(50, 400));
    EXPECT_TRUE(green(200, 400));
    EXPECT_FALSE(green(230, 400));
    Release();
    EXPECT_FALSE(red(50, 400));
    EXPECT_FALSE(green(200, 400));
}

}  // namespace
