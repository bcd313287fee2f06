// How the tools open: a key each, or fingers held still on the screen; nothing else does.
#include "DiagnosticsFixture.h"
#include "engine/ui/Canvas.h"
#include "support/SdlEvents.h"

namespace diagnostics_test {
namespace {

using testing_support::Finger;
using testing_support::KeyEvent;

// The scene's reader of the back key.
class BackReader : public engine::Component {
public:
    // Points to a counter in the test. It has to be set in the AddComponent callback, since Update
    // writes through it on each press.
    int* presses = nullptr;
    void Update() override {
        if (runtime().Module<Input>().BackPressed()) ++*presses;
    }
};

class DiagnosticsOpenerTest : public DiagnosticsFixture {
protected:
    DiagnosticsOpener* console = nullptr;
    DiagnosticsOpener* editor = nullptr;

    void SetUp() override {
        // The base comes first: it loads the files and the atlas from which the tools are built.
        DiagnosticsFixture::SetUp();
        console = &OpenerOf(BuildConsole());
        editor = &OpenerOf(BuildEditor());
        h.Run(1);
    }
    void Inject(const SDL_Event& e) { h.rt.Module<Input>().InjectEvent(e); }
    // Press and release each get a frame of their own, so two calls for the same key count as two
    // presses.
    void Press(SDL_Scancode key) {
        Inject(KeyEvent(key, true));
        h.Run(1);
        Inject(KeyEvent(key, false));
        h.Run(1);
    }
    // Fingers are numbered from 10 and stand 0.1 apart: three of them are 10, 11 and 12 at heights
    // 0.2, 0.3 and 0.4. Up must be given the same count, or some stay down.
    void Down(int fingers, float x = 0.5f) {
        for (int i = 0; i < fingers; ++i) Inject(Finger(SDL_FINGERDOWN, 10 + i, x, 0.2f + 0.1f * i));
        h.Run(1);
    }
    void Up(int fingers) {
        for (int i = 0; i < fingers; ++i) Inject(Finger(SDL_FINGERUP, 10 + i, 0.5f, 0.2f));
        h.Run(2);
    }
};

TEST_F(DiagnosticsOpenerTest, EachToolHasItsKeyAndOpensOverTheSceneWithoutPausing) {
    h.rt.Clock().SetTimeScale(1.f);
    EXPECT_FALSE(console->IsOpen());
    EXPECT_FALSE(editor->IsOpen());
    Press(SDL_SCANCODE_F9);
    EXPECT_TRUE(console->IsOpen());
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(h.rt.Clock().TimeScale(), 1.f);
    Press(SDL_SCANCODE_F10);
    EXPECT_TRUE(editor->IsOpen());
    // The same key closes its tool again and leaves the other one open.
    Press(SDL_SCANCODE_F9);
    EXPECT_FALSE(console->IsOpen());
    EXPECT_TRUE(editor->IsOpen());
}

// Escape closes an open tool, the one opened last first, and the scene under it never sees that press;
// with no tool open the press is the scene's again.
TEST_F(DiagnosticsOpenerTest, TheBackKeyClosesAnOpenToolInsteadOfReachingTheScene) {
    Input& input = h.rt.Module<Input>();
    int scenePresses = 0;
    h.rt.CreateObject("Scene").AddComponent<BackReader>([&](BackReader& r) { r.presses = &scenePresses; });
    Press(SDL_SCANCODE_F10);
    Press(SDL_SCANCODE_F9);
    ASSERT_TRUE(console->IsOpen() && editor->IsOpen());
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(editor->IsOpen());
    EXPECT_FALSE(console->IsOpen()) << "the tool opened last closes first";
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(scenePresses, 0);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(scenePresses, 1);
    // A press lasts one frame: the release frame inside Press has already ended it.
    EXPECT_FALSE(input.BackPressed());
}

TEST_F(DiagnosticsOpenerTest, OnlyTheRightNumberOfFingersHeldStillLongEnoughOpensATool) {
    struct Case {
        int fingers;
        float seconds;
        bool drift;
        bool consoleOpen, editorOpen;
    } cases[] = {
        {2, 3.f, false, false, false},  // two fingers: ordinary play
        {3, 1.f, false, false, false},  // not long enough
        {3, 2.f, true, false, false},   // a finger moving (a drag) starts the wait again
        {3, 2.f, false, true, false},
        {4, 2.f, false, false, true},
    };
    for (const Case& c : cases) {
        Down(c.fingers);
        const int frames = int(c.seconds * 60.f);
        for (int f = 0; f < frames; ++f) {
            // Every half second finger 10 moves between 0.50 and 0.55, at the height where Down
            // put it. It is never still for longer than 30 frames, so the 120 frames of this case
            // must open nothing.
            if (c.drift && f % 30 == 0)
                Inject(Finger(SDL_FINGERMOTION, 10, 0.5f + 0.05f * float(f / 30 % 2), 0.2f));
            h.Run(1);
        }
        // Both tools are checked each time: four fingers include three, yet must open the editor
        // alone.
        EXPECT_EQ(console->IsOpen(), c.consoleOpen) << c.fingers << " fingers, " << c.seconds << " s";
        EXPECT_EQ(editor->IsOpen(), c.editorOpen) << c.fingers << " fingers, " << c.seconds << " s";
        // Lifting the fingers and closing both tools gives the next case the same start.
        Up(c.fingers);
        console->Close();
        editor->Close();
    }
}

TEST_F(DiagnosticsOpenerTest, AHoldActsOnceAndTheSameGestureCloses) {
    Down(3);
    // Twice the two seconds that suffice to open it; a hold that acted again after another two
    // would have closed the console.
    h.RunFor(4.f);
    EXPECT_TRUE(console->IsOpen()) << "held on, it does not flip back and forth";
    Up(3);
    // Only after the fingers were lifted does a new hold count, and this one closes the tool.
    Down(3);
    h.RunFor(2.f);
    EXPECT_FALSE(console->IsOpen());
}

}  // namespace
}  // namespace diagnostics_test
