/*
 * Feeds SDL events and programmatic button reports to the Input module and checks what a reader
 * gets from it frame by frame. The usual path is to inject an event or make a report, run one
 * frame, then read the state: what is sent between frames shows only once the next frame has run.
 * Buttons are read through the VirtualInput that Input owns, while keys, touches, typed text, the
 * back key and the gamepad stick are read from Input directly. Each test gets a fixture of its
 * own, so nothing stays held from one test to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/SdlEvents.h"
#include "engine/input/Input.h"
#include "support/Harness.h"

using namespace engine;
using namespace testing_support;

namespace {

// What a reader of "Right" saw in one frame.
struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
};
// Lets gtest print the three flags when a comparison fails. It is found by argument-dependent
// lookup, so it has to stay in the same namespace as Seen.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{held " << s.held << ", down " << s.down << ", up " << s.up << "}";
}

// Runs a callback in its Update: a stand-in for an on-screen button or a reader.
class UpdateHook : public Component {
public:
    // Set after AddComponent has returned, so it may still be empty when Update runs; calling an
    // empty std::function would throw.
    std::function<void()> fn;
    void Update() override {
        if (fn) fn();
    }
};

class InputTest : public ::testing::Test {
protected:
    // The order of these members matters: in is taken from h, and vi from in, and members are
    // initialised in the order they are declared.
    testing_support::Headless h;
    Input& in = h.rt.Module<Input>();
    VirtualInput& vi = in.Virtual();

    Seen Right() const {
        return {vi.GetButton("Right"), vi.GetButtonDown("Right"), vi.GetButtonUp("Right")};
    }
    // Sends one edge only, a press or a release as down says. A whole tap takes two calls.
    void Tap(SDL_Scancode k, bool down) { in.InjectEvent(KeyEvent(k, down)); }
};

// The flags stand in the order held, down, up. The frame of the press already counts as held, the
// frame of the release no longer does.
constexpr Seen kIdle{false, false, false}, kWentDown{true, true, false}, kHeld{true, false, false},
    kWentUp{false, false, true};

// The keyboard and a programmatic report made between frames give the same frames.
TEST_F(InputTest, PressHoldReleaseFramesAreTheSameForKeysAndReports) {
    const std::vector<std::pair<std::string, std::function<void(bool)>>> paths = {
        {"arrow key", [&](bool d) { Tap(SDL_SCANCODE_RIGHT, d); }},
        {"D key", [&](bool d) { Tap(SDL_SCANCODE_D, d); }},
        {"report", [&](bool d) { d ? vi.SetButtonDown("Right") : vi.SetButtonUp("Right"); }},
    };
    // Each path ends with the button up and idle, so the next one starts from the same state; the
    // first check in the loop confirms it.
    for (const auto& [label, press] : paths) {
        SCOPED_TRACE(label);
        h.Run(1);
        EXPECT_EQ(Right(), kIdle);
        press(true);
        h.Run(1);
        EXPECT_EQ(Right(), kWentDown);
        h.Run(1);
        EXPECT_EQ(Right(), kHeld);
        press(false);
        h.Run(1);
        EXPECT_EQ(Right(), kWentUp);
        h.Run(1);
        EXPECT_EQ(Right(), kIdle);
    }
}

// A press reported in an Update is seen by every reader from the next frame on, whether the
// reader updates before or after the reporter.
TEST_F(InputTest, PressReportedInUpdateIsSeenByAllReadersInTheNextFrame) {
    std::vector<Seen> before, after;
    h.rt.CreateObject("reader-before").AddComponent<UpdateHook>().fn = [&] {
        before.push_back(Right());
    };
    int frame = 0;
    // Called once a frame. The press is made during the second Update and the release during the
    // fourth, so both readers see them in the third and fifth entries of the expected list. If a
    // report took effect at once, the reader that updates later would see it a frame before the
    // other.
    h.rt.CreateObject("button").AddComponent<UpdateHook>().fn = [&] {
        if (++frame == 2) vi.SetButtonDown("Right");
        if (frame == 4) vi.SetButtonUp("Right");
    };
    h.rt.CreateObject("reader-after").AddComponent<UpdateHook>().fn = [&] {
        after.push_back(Right());
    };
    h.Run(6);
    const std::vector<Seen> expected = {kIdle, kIdle, kWentDown, kHeld, kWentUp, kIdle};
    EXPECT_EQ(before, expected);
    EXPECT_EQ(after, expected);
}

TEST_F(InputTest, ButtonStaysHeldWhileAnySourceHoldsIt) {
    const auto screen = vi.NewSourceId();
    Tap(SDL_SCANCODE_RIGHT, true);
    // The key and the on-screen source press before the same frame, and together they give one
    // down edge.
    vi.SetButtonDown("Right", screen);
    h.Run(1);
    EXPECT_EQ(Right(), kWentDown);
    Tap(SDL_SCANCODE_D, true);  // a third source on a held button: no new edge
    h.Run(1);
    EXPECT_EQ(Right(), kHeld);
    // D and the on-screen source still hold the button. Two keys mapped to one direction count as
    // separate sources, otherwise this release would end the hold.
    Tap(SDL_SCANCODE_RIGHT, false);
    vi.SetButtonUp("Right", vi.NewSourceId());  // a source that never pressed
    h.Run(1);
    EXPECT_EQ(Right(), kHeld);
    Tap(SDL_SCANCODE_D, false);
    h.Run(1);
    EXPECT_EQ(Right(), kHeld);
    vi.SetButtonUp("Right", screen);
    h.Run(1);
    EXPECT_EQ(Right(), kWentUp);
}

// A press and release between two frames is not lost: down in one frame, up in the next.
TEST_F(InputTest, TapWithinOneFrameShowsPressThenRelease) {
    Tap(SDL_SCANCODE_RIGHT, true);
    Tap(SDL_SCANCODE_RIGHT, false);
    Tap(SDL_SCANCODE_RIGHT, true);  // and a second tap after it
    Tap(SDL_SCANCODE_RIGHT, false);
    std::vector<Seen> seen;
    std::vector<bool> keyDown, keyUp;
    // The four edges queued above come out one per frame and in order, so frames 0 to 3 show down,
    // up, down, up and frame 4 is idle. The raw key state is sampled beside the button because it
    // has to be spread over the frames in the same way.
    for (int i = 0; i < 5; ++i) {
        h.Run(1);
        seen.push_back(Right());
        keyDown.push_back(in.GetKeyDown(Key::Right));
        keyUp.push_back(in.GetKeyUp(Key::Right));
    }
    EXPECT_EQ(seen, (std::vector<Seen>{kWentDown, kWentUp, kWentDown, kWentUp, kIdle}));
    EXPECT_EQ(keyDown, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(keyUp, (std::vector<bool>{false, true, false, true, false}));

    // The same for reports, which reach the button without any key.
    vi.SetButtonDown("Up");
    vi.SetButtonUp("Up");
    h.Run(1);
    EXPECT_TRUE(vi.GetButtonDown("Up"));
    EXPECT_TRUE(vi.GetButton("Up"));
    h.Run(1);
    EXPECT_TRUE(vi.GetButtonUp("Up"));
}

TEST_F(InputTest, ArrowsAndWasdReportTheFourDirections) {
    const std::vector<std::pair<SDL_Scancode, std::string>> table = {
        {SDL_SCANCODE_LEFT, "Left"}, {SDL_SCANCODE_A, "Left"}, {SDL_SCANCODE_RIGHT, "Right"},
        {SDL_SCANCODE_D, "Right"},   {SDL_SCANCODE_UP, "Up"},  {SDL_SCANCODE_W, "Up"},
        {SDL_SCANCODE_DOWN, "Down"}, {SDL_SCANCODE_S, "Down"},
    };
    const std::vector<std::string> names = {"Left", "Right", "Up", "Down"};
    for (const auto& [key, name] : table) {
        SCOPED_TRACE(name);
        Tap(key, true);
        h.Run(1);
        // Checks all four names, so a key that also pressed a wrong direction would be caught.
        for (const std::string& n : names) EXPECT_EQ(vi.GetButtonDown(n), n == name) << n;
        // The release is needed before the next row: LEFT and A share a direction, and a second
        // source on a held button gives no down edge.
        Tap(key, false);
        h.Run(1);
        EXPECT_TRUE(vi.GetButtonUp(name));
    }
    // A key with no direction of its own must press none of them.
    Tap(SDL_SCANCODE_X, true);
    h.Run(1);
    for (const std::string& n : names) EXPECT_FALSE(vi.GetButton(n)) << n;
}

// While a field takes text the keyboard is the field's: WASD are letters, the arrows move the
// caret, Escape ends the editing; none of them steers or is the back key.
TEST_F(InputTest, TheKeyboardIsTheFieldsWhileTextIsEntered) {
    in.StartTextInput();
    Tap(SDL_SCANCODE_D, true);
    // SDL sends typed characters as events apart from the key presses, so the letter has to be
    // injected as well as the key.
    in.InjectEvent(Text("d"));
    Tap(SDL_SCANCODE_UP, true);
    Tap(SDL_SCANCODE_ESCAPE, true);
    h.Run(1);
    EXPECT_FALSE(vi.GetButton("Right"));
    EXPECT_FALSE(vi.GetButton("Up"));
    EXPECT_TRUE(in.GetKeyDown(Key(SDL_SCANCODE_UP))) << "the field still sees its keys";
    EXPECT_TRUE(in.GetKeyDown(Key(SDL_SCANCODE_ESCAPE)));
    EXPECT_FALSE(in.BackPressed());
    EXPECT_EQ(in.TextTyped(), (std::vector<std::string>{"d"}));
    in.StopTextInput();
    // The three keys are still down from the editing. They are let go first so that the presses
    // below are new ones, now with the keyboard steering again.
    Tap(SDL_SCANCODE_D, false);
    Tap(SDL_SCANCODE_UP, false);
    Tap(SDL_SCANCODE_ESCAPE, false);
    // This frame brings no text event, so the "d" of the earlier frame must be gone: typed text
    // lasts one frame.
    h.Run(1);
    EXPECT_TRUE(in.TextTyped().empty());
    Tap(SDL_SCANCODE_D, true);
    Tap(SDL_SCANCODE_ESCAPE, true);
    h.Run(1);
    EXPECT_TRUE(vi.GetButtonDown("Right"));
    EXPECT_TRUE(in.BackPressed());
}

// An overlay takes the back key before anything reads it: the newest taker that answers true
// uses the press; one that declines passes it on; a removed one is not asked.
TEST_F(InputTest, BackTakersAreAskedNewestFirstAndTheFirstThatUsesThePressKeepsIt) {
    std::vector<std::string> asked;
    // Both takers capture these by reference, so each case can change the answers without
    // registering the takers again.
    bool olderUses = true, newerUses = false;
    const int older = in.AddBackTaker([&] { asked.push_back("older"); return olderUses; });
    const int newer = in.AddBackTaker([&] { asked.push_back("newer"); return newerUses; });
    // The first two fields are the takers' answers, the last two what must follow. When the newer
    // one answers true the older is not asked at all; when both decline, both are asked and the
    // press reaches BackPressed.
    struct Case {
        bool olderUses, newerUses;
        std::vector<std::string> asked;
        bool backPressed;
    } cases[] = {
        {true, false, {"newer", "older"}, false},
        {true, true, {"newer"}, false},
        {false, false, {"newer", "older"}, true},
    };
    for (const Case& c : cases) {
        olderUses = c.olderUses;
        newerUses = c.newerUses;
        asked.clear();
        Tap(SDL_SCANCODE_ESCAPE, true);
        h.Run(1);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(in.BackPressed(), c.backPressed);
        // Escape has to go up before the next case, or its press would not be a new one.
        Tap(SDL_SCANCODE_ESCAPE, false);
        h.Run(1);
    }
    asked.clear();
    h.Run(1);
    EXPECT_TRUE(asked.empty()) << "asked only when the back key goes down";
    in.RemoveBackTaker(newer);
    in.RemoveBackTaker(older);
    Tap(SDL_SCANCODE_ESCAPE, true);
    h.Run(1);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(in.BackPressed());
}

TEST_F(InputTest, KeyRepeatIsNoNewPress) {
    Tap(SDL_SCANCODE_BACKSPACE, true);
    h.Run(1);
    // The last argument marks the event as a repeat, which SDL sends while a key stays down. It
    // must not make a new down edge, but an editor can still ask for it through
    // GetKeyDownOrRepeat, in that one frame only.
    in.InjectEvent(KeyEvent(SDL_SCANCODE_BACKSPACE, true, true));
    h.Run(1);
    EXPECT_FALSE(in.GetKeyDown(Key::Backspace));
    EXPECT_TRUE(in.GetKeyDownOrRepeat(Key::Backspace));
    EXPECT_TRUE(in.GetKey(Key::Backspace));
    h.Run(1);
    EXPECT_FALSE(in.GetKeyDownOrRepeat(Key::Backspace));
}

TEST_F(InputTest, MouseActsAsTouchZero) {
    using P = Touch::Phase;
    in.InjectEvent(MouseButton(10, 20, true));
    h.Run(1);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, Touch::kMouseFingerId);
    EXPECT_EQ(in.GetTouch(0).phase, P::Began);
    EXPECT_EQ(in.GetTouch(0).position, Vec2(10, 20));
    EXPECT_TRUE(in.PointerWentDown());
    EXPECT_TRUE(in.PointerHeld());

    // Two moves within one frame give a single Moved touch whose delta covers both: from (10, 20)
    // to (18, 30) is (8, 10).
    in.InjectEvent(MouseMove(15, 22));
    in.InjectEvent(MouseMove(18, 30));
    h.Run(1);
    EXPECT_EQ(in.GetTouch(0).phase, P::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(8, 10));
    EXPECT_EQ(in.PointerPosition(), Vec2(18, 30));
    EXPECT_FALSE(in.PointerWentDown());

    h.Run(1);
    EXPECT_EQ(in.GetTouch(0).phase, P::Stationary);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(0, 0));

    // A lifted touch stays in the list for one frame as Ended, so readers can notice it, although
    // PointerHeld is already false. It is gone in the frame after.
    in.InjectEvent(MouseButton(18, 30, false));
    h.Run(1);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, P::Ended);
    EXPECT_TRUE(in.PointerWentUp());
    EXPECT_FALSE(in.PointerHeld());
    h.Run(1);
    EXPECT_EQ(in.TouchCount(), 0);

    // Moving without the button, or with the right button, is no touch.
    in.InjectEvent(MouseMove(40, 40));
    // Only the left button acts as a touch; the right one is still reported as a mouse button.
    in.InjectEvent(MouseButton(40, 40, true, SDL_BUTTON_RIGHT));
    h.Run(1);
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_TRUE(in.GetMouseButtonDown(SDL_BUTTON_RIGHT));
}

TEST_F(InputTest, FingersArePlacedInTheWindowAndKeepTheirTap) {
    // SDL gives finger positions as fractions of the window, so the size must be known before the
    // events come: 0.25 of 800 is 200 and 0.5 of 600 is 300.
    in.SetWindowSize({800, 600});
    in.InjectEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    in.InjectEvent(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    in.InjectEvent(Finger(SDL_FINGERUP, 9, 0.5f, 0.5f));
    h.Run(1);
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).position, Vec2(200, 300));
    EXPECT_EQ(in.GetTouch(1).phase, Touch::Phase::Began) << "the tap's release waits a frame";
    h.Run(1);
    // Looked up by finger id, which does not depend on a touch's place in the list. Finger 7 had
    // no event since the last frame, hence Stationary.
    ASSERT_NE(in.FindTouch(9), nullptr);
    EXPECT_EQ(in.FindTouch(9)->phase, Touch::Phase::Ended);
    EXPECT_EQ(in.FindTouch(7)->phase, Touch::Phase::Stationary);
}

TEST_F(InputTest, WindowLevelKeysAndEvents) {
    int toggles = 0;
    std::vector<int> windowEvents;
    in.SetFullscreenToggle([&] { ++toggles; });
    in.SetWindowEventHandler([&](const SDL_Event& e) { windowEvents.push_back(e.window.event); });

    Tap(SDL_SCANCODE_ESCAPE, true);
    Tap(SDL_SCANCODE_F11, true);
    // Alt+Enter arrives as a single Return press with the modifier set in the event. Together with
    // F11 it makes the two toggles expected below.
    SDL_Event altEnter = KeyEvent(SDL_SCANCODE_RETURN, true);
    altEnter.key.keysym.mod = KMOD_LALT;
    in.InjectEvent(altEnter);
    // A size change has two effects: it is passed to the window handler and it updates WindowSize.
    in.InjectEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 576));
    h.Run(1);
    EXPECT_TRUE(in.BackPressed());
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(windowEvents, (std::vector<int>{SDL_WINDOWEVENT_SIZE_CHANGED}));
    EXPECT_EQ(in.WindowSize(), Int2(1024, 576));
    h.Run(1);
    EXPECT_FALSE(in.BackPressed()) << "the back key counts in the frame it went down only";

    // Escape was never let go in this test, so this also shows that one back key held down does
    // not hide a press of another.
    Tap(SDL_SCANCODE_AC_BACK, true);  // the phone's back key
    h.Run(1);
    EXPECT_TRUE(in.BackPressed());

    EXPECT_FALSE(h.rt.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    in.InjectEvent(quit);
    h.Run(1);
    EXPECT_TRUE(h.rt.QuitRequested());
}

TEST_F(InputTest, GamepadDpadReportsDirectionsUntilUnplugged) {
    // The d-pad and the arrow key hold "Left" together, so letting go of the key alone leaves it
    // held.
    in.InjectEvent(PadButton(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    Tap(SDL_SCANCODE_LEFT, true);
    h.Run(1);
    EXPECT_TRUE(vi.GetButtonDown("Left"));
    Tap(SDL_SCANCODE_LEFT, false);
    h.Run(1);
    EXPECT_TRUE(vi.GetButton("Left")) << "the d-pad still holds it";

    // No release event is sent for the d-pad here. The removal itself has to let go of what pad 3
    // was holding, or "Left" would stay held for good.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 3;
    in.InjectEvent(removed);
    h.Run(1);
    EXPECT_TRUE(vi.GetButtonUp("Left"));

    in.InjectEvent(PadButton(4, SDL_CONTROLLER_BUTTON_B, true));
    // SDL axes run from -32768 to 32767 with down as positive on Y. Both ends must give exactly 1
    // despite the uneven range, and Y changes its sign.
    in.InjectEvent(PadAxis(4, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    in.InjectEvent(PadAxis(4, SDL_CONTROLLER_AXIS_LEFTY, -32768));
    h.Run(1);
    EXPECT_TRUE(in.BackPressed());
    EXPECT_EQ(in.GamepadStick(), Vec2(1, 1)) << "stick up is positive";
}

}  // namespace
