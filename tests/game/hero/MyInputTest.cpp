// The input facade and the joystick reader, fed as the devices would: registry reports (the
// arrow buttons), and mouse and key events injected into the Input module.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/prefs/Prefs.h"
#include "game/hero/MyInput.h"
#include "game/hero/MyJoystick.h"
#include "game/state/GameStorage.h"
#include "support/Harness.h"
#include "support/SdlEvents.h"

namespace {

using namespace engine;

using testing_support::KeyEvent;

SDL_Event Mouse(Uint32 type, int x, int y) { return testing_support::MouseEvent(type, x, y); }

class MyInputTest : public ::testing::Test {
protected:
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
    testing_support::Headless h;
    Input& input = h.rt.Module<Input>();
    VirtualInput& registry = h.rt.Module<VirtualInput>();
    GameObject& stickObj = h.rt.CreateObject("Joystick");
    FloatingJoystick& stick = stickObj.AddComponent<FloatingJoystick>([](FloatingJoystick& j) {
        j.radius = 100.f;
        j.followGamepad = false;
    });
    MyJoystick& joystick =
        stickObj.AddComponent<MyJoystick>([&](MyJoystick& m) { m.joystick = &stick; });
    Runtime& rt = h.rt;

    void SetUp() override {
        GameStorage::UseStore(prefs.get());
        input.SetWindowSize({800, 600});
    }
    void TearDown() override {
        MyInput::Unlock();
        while (MyInput::UIPanelCount() > 0) MyInput::PopUIPanel();
        GameStorage::UseStore(nullptr);
    }

    void Inject(const SDL_Event& e) { input.InjectEvent(e); }
    // The joystick pushed from (400, 300) by (dx, dy) window points (y down), over two frames.
    void Push(int dx, int dy) {
        Inject(Mouse(SDL_MOUSEBUTTONDOWN, 400, 300));
        h.Run(1);
        Inject(Mouse(SDL_MOUSEMOTION, 400 + dx, 300 + dy));
        h.Run(1);
    }
    void LetGo() {
        Inject(Mouse(SDL_MOUSEBUTTONUP, 400, 300));
        h.Run(1);
    }
    // The four questions of MyInput about one name.
    std::string Answers(const char* name) {
        return std::string(MyInput::GetButton(rt, name) ? "held " : "") +
               (MyInput::GetButtonDown(rt, name) ? "down " : "") +
               (MyInput::GetButtonUp(rt, name) ? "up " : "");
    }
};

TEST_F(MyInputTest, JoystickDeflectionsGiveDirectionNames) {
    struct Case {
        int dx, dy;  // window points, y down; the radius is 100
        const char* name;
    };
    const Case cases[] = {
        {20, 0, "None"},     // 0.2: still inside the dead zone
        {21, 0, "Right"},    // 0.21
        {0, -21, "Up"},      //
        {50, -50, "Up"},     // (0.5, 0.5): a diagonal of equal parts is vertical
        {50, 50, "Down"},    // (0.5, -0.5)
        {-60, -30, "Left"},  // (-0.6, 0.3)
        {-14, 14, "None"},   // a short diagonal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Push(c.dx, c.dy);
        EXPECT_EQ(joystick.CurrentDir(), c.name);
        LetGo();
        EXPECT_EQ(joystick.CurrentDir(), "None");
    }
}

TEST_F(MyInputTest, JoystickReportsPressesAndReleasesLikeAButton) {
    GameStorage::SetControlMode(1);  // joystick
    Push(60, 0);
    EXPECT_EQ(Answers("Right"), "held down ");
    h.Run(1);
    EXPECT_EQ(Answers("Right"), "held ") << "held still: no second press";

    // Straight from Right to Down in one frame: both edges in that frame.
    Inject(Mouse(SDL_MOUSEMOTION, 400, 380));
    h.Run(1);
    EXPECT_EQ(Answers("Right"), "up ");
    EXPECT_EQ(Answers("Down"), "held down ");

    // Through the dead zone: the release in one frame, the next press in a later one.
    Inject(Mouse(SDL_MOUSEMOTION, 400, 310));
    h.Run(1);
    EXPECT_EQ(Answers("Down"), "up ");
    EXPECT_EQ(Answers("None"), "held down ");
    Inject(Mouse(SDL_MOUSEMOTION, 330, 310));
    h.Run(1);
    EXPECT_EQ(Answers("Left"), "held down ");
}

TEST_F(MyInputTest, TheStoredControlModeChoosesTheOneSource) {
    struct Case {
        int mode;
        const char* arrows;    // MyInput's answers for the arrow button's direction
        const char* joystick;  // and for the joystick's
    };
    const Case cases[] = {
        {0, "held ", ""},  // buttons: the joystick is ignored
        {1, "", "held "},  // joystick: the arrow buttons are ignored
        {2, "held ", ""},  // no such mode: read as the default, buttons
        {-1, "held ", ""},
    };
    registry.SetButtonDown("Up");
    Push(-60, 0);
    h.Run(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GameStorage::SetControlMode(c.mode);
        EXPECT_EQ(Answers("Up"), c.arrows);
        EXPECT_EQ(Answers("Left"), c.joystick);
    }
}

TEST_F(MyInputTest, LockedDirectionsAndAxesAnswerNothingButTheBackKeyWorks) {
    registry.SetButtonDown("Right");
    registry.SetAxis("Horizontal", 0.7f);
    Push(60, 0);
    MyInput::Lock();
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        GameStorage::SetControlMode(mode);
        EXPECT_EQ(Answers("Right"), "");
        EXPECT_EQ(MyInput::GetAxis(rt, "Horizontal"), 0.f);
    }
    Inject(KeyEvent(SDL_SCANCODE_ESCAPE, true));
    h.Run(1);
    EXPECT_TRUE(MyInput::GetButtonBackDown(rt, nullptr));

    MyInput::Unlock();
    GameStorage::SetControlMode(0);
    EXPECT_EQ(Answers("Right"), "held ");
    EXPECT_FLOAT_EQ(MyInput::GetAxis(rt, "Horizontal"), 0.7f);
}

TEST_F(MyInputTest, TheBackKeyGoesToTheTopPanel) {
    GameObject& pause = rt.CreateObject("Pause");
    GameObject& confirm = rt.CreateObject("Confirm");
    EXPECT_FALSE(MyInput::IsTopPanel(&pause)) << "an empty stack has no top";

    Inject(KeyEvent(SDL_SCANCODE_ESCAPE, true));
    h.Run(1);
    EXPECT_TRUE(MyInput::GetButtonBackDown(rt, nullptr));
    MyInput::PushUIPanel(&pause);
    MyInput::PushUIPanel(&confirm);
    EXPECT_TRUE(MyInput::GetButtonBackDown(rt, &confirm));
    EXPECT_FALSE(MyInput::GetButtonBackDown(rt, &pause));
    EXPECT_TRUE(MyInput::GetButtonBackDown(rt, nullptr));

    MyInput::PopUIPanel();
    EXPECT_TRUE(MyInput::IsTopPanel(&pause));
    h.Run(1);
    EXPECT_FALSE(MyInput::GetButtonBackDown(rt, &pause)) << "only in the frame it went down";

    // A panel destroyed while on top is no longer anything's identity.
    rt.Destroy(pause);
    h.Run(1);
    EXPECT_FALSE(MyInput::IsTopPanel(nullptr));
    MyInput::PopUIPanel();
    MyInput::PopUIPanel();  // popping an empty stack does nothing
    EXPECT_EQ(MyInput::UIPanelCount(), 0);
}

TEST_F(MyInputTest, ThePointerNeverLeavesTheScreen) {
    EXPECT_EQ(MyInput::GetMousePosition(rt), Vec3(0, 0, 0)) << "nothing accepted yet";
    struct Step {
        int x, y;
        bool locked;
        Vec3 expected;
    };
    const Step steps[] = {
        {100, 50, false, {100, 50, 0}},   {-5, 50, false, {100, 50, 0}},  // left of the screen
        {800, 50, false, {100, 50, 0}},  // the width itself is outside
        {799, 599, false, {799, 599, 0}}, {200, 60, true, {799, 599, 0}},  // locked: held
        {200, 60, false, {200, 60, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.x << ", " << s.y);
        Inject(Mouse(SDL_MOUSEMOTION, s.x, s.y));
        h.Run(1);
        if (s.locked) MyInput::Lock();
        EXPECT_EQ(MyInput::GetMousePosition(rt), s.expected);
        MyInput::Unlock();
    }
    EXPECT_EQ(MyInput::LastScreenRect().width, 800.f);
    EXPECT_EQ(MyInput::LastScreenRect().height, 600.f);
}

TEST_F(MyInputTest, OnlyATouchThatBeganThisFrameIsATouchDown) {
    Vec2 pos{1, 1};
    EXPECT_FALSE(MyInput::IsTouchDown(rt, pos));
    EXPECT_EQ(pos, Vec2(0, 0));

    Inject(Mouse(SDL_MOUSEBUTTONDOWN, 120, 80));
    h.Run(1);
    EXPECT_TRUE(MyInput::IsTouchDown(rt, pos));
    EXPECT_EQ(pos, Vec2(120, 80));
    MyInput::Lock();
    EXPECT_FALSE(MyInput::IsTouchDown(rt, pos));
    EXPECT_EQ(pos, Vec2(0, 0));
    MyInput::Unlock();
    h.Run(1);
    EXPECT_FALSE(MyInput::IsTouchDown(rt, pos)) << "held";
    EXPECT_EQ(pos, Vec2(120, 80));
}

}  // namespace
