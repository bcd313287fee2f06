// A whole excursion played with the arrow keys, as SDL delivers them: from the top border the
// hero draws a trail through free ground, comes back, and the enclosed region is captured. The
// same script at 30, 60 and 144 frames per second captures the same cells.
#include "game/hero/HeroScene.h"

namespace hero_test {
namespace {

struct KeyEvent {
    float at;  // seconds from the start of the script
    SDL_Scancode key;
    bool down;
};

// Held keys at the scene's speed of 7 cells per second: right 7.2 cells (along the border),
// down 4.2, right 4.2, then up until back on the border; every release is near a centre.
const std::vector<KeyEvent> kHeldScript = {
    {0.0f, SDL_SCANCODE_RIGHT, true}, {1.03f, SDL_SCANCODE_RIGHT, false},
    {1.2f, SDL_SCANCODE_DOWN, true},  {1.8f, SDL_SCANCODE_DOWN, false},
    {2.0f, SDL_SCANCODE_RIGHT, true}, {2.6f, SDL_SCANCODE_RIGHT, false},
    {2.8f, SDL_SCANCODE_UP, true},    {3.6f, SDL_SCANCODE_UP, false},
};
// The same excursion with auto-run: short taps, each turn on the way.
const std::vector<KeyEvent> kAutoRunScript = {
    {0.0f, SDL_SCANCODE_RIGHT, true}, {1.03f, SDL_SCANCODE_RIGHT, false},
    {1.2f, SDL_SCANCODE_DOWN, true},  {1.35f, SDL_SCANCODE_DOWN, false},
    {1.8f, SDL_SCANCODE_RIGHT, true}, {1.9f, SDL_SCANCODE_RIGHT, false},
    {2.4f, SDL_SCANCODE_UP, true},    {2.5f, SDL_SCANCODE_UP, false},
};

// What both scripts capture on a 20 x 12 board: the trail and the nine cells it encloses.
const std::vector<std::string> kCaptured = {
    "####################",  //
    "#......#####.......#",  //
    "#......#####.......#",  //
    "#......#####.......#",  //
    "#......#####.......#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "####################",  //
};

struct Scenario {
    float fps;
    bool autoRun;
};

class HeroScenarioTest : public HeroScene, public ::testing::WithParamInterface<Scenario> {
protected:
    void Play(const std::vector<KeyEvent>& script, float seconds) {
        float now = 0.f;
        for (const KeyEvent& e : script) {
            RunFor(e.at - now);
            now = e.at;
            SDL_Event ev{};
            ev.type = e.down ? SDL_KEYDOWN : SDL_KEYUP;
            ev.key.state = e.down ? SDL_PRESSED : SDL_RELEASED;
            ev.key.keysym.scancode = e.key;
            Keys().InjectEvent(ev);
        }
        RunFor(seconds - now);
    }
};

TEST_P(HeroScenarioTest, ATrailFromTheBorderAndBackCapturesTheRegionItEncloses) {
    const Scenario s = GetParam();
    dt = 1.f / s.fps;
    Build({.moveSpeed = 7.f, .autoRun = s.autoRun});
    Play(s.autoRun ? kAutoRunScript : kHeldScript, 4.f);

    EXPECT_EQ(Picture(), kCaptured);
    EXPECT_EQ(At(), Vec2(11.f, 0.f)) << "standing on the border where it came back";
    EXPECT_EQ(grid->MoveTrack().size(), 0u);
    EXPECT_EQ(sound->Count(kHitWallSound), 1);
    EXPECT_FALSE(hero->IsMoveSoundPlaying());
}

INSTANTIATE_TEST_SUITE_P(FrameRates, HeroScenarioTest,
                         ::testing::Values(Scenario{30.f, false}, Scenario{60.f, false},
                                           Scenario{144.f, false}, Scenario{30.f, true},
                                           Scenario{60.f, true}, Scenario{144.f, true}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.fps)) +
                                    (info.param.autoRun ? "AutoRun" : "Held");
                         });

}  // namespace
}  // namespace hero_test
