// A whole excursion played with the arrow keys, as SDL delivers them: from the top border the
// hero draws a trail through free ground, comes back, and the enclosed region is captured. The
// same script at 30, 60 and 144 frames per second captures the same cells. Then two
// excursions played under uneven frame schedules (slow frame rates, hitches, random frame
// lengths) capture what the same presses capture at 60 frames per second.
#include <algorithm>
#include <random>

#include "engine/time/FrameClock.h"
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

// --- Uneven frame schedules -----------------------------------------------------------------

// A press or release at `at` seconds of scaled time (at the base speed of 7 cells per second;
// a boosted run plays the same script faster, so the hero takes the same path). `hitch`: the
// frame that delivers it is a hitch, when the schedule has one.
struct TimedPress {
    float at;
    const char* button;
    bool down;
    bool hitch = false;
};
constexpr float kCell = 1.f / 7.f;  // seconds per cell at the base speed

// Two excursions. The first draws a U down from the top border and captures the nine cells it
// encloses. The second leaves the left border along row 3, crosses the first one's captured
// column with the button held (a capture on the way), goes on into free ground and turns down
// at column 14 to the bottom border: the region right of that column is captured.
const std::vector<TimedPress> kHeldExcursions = {
    {0.f, MyInput::kRight, true},           {7.2f * kCell, MyInput::kRight, false},
    {7.4f * kCell, MyInput::kDown, true},   {11.6f * kCell, MyInput::kDown, false},
    {11.8f * kCell, MyInput::kRight, true}, {16.f * kCell, MyInput::kRight, false},
    {16.2f * kCell, MyInput::kUp, true},    {20.4f * kCell, MyInput::kUp, false},
    {20.6f * kCell, MyInput::kLeft, true},  {31.8f * kCell, MyInput::kLeft, false},
    {32.f * kCell, MyInput::kDown, true},   {35.2f * kCell, MyInput::kDown, false},
    {35.4f * kCell, MyInput::kRight, true}, {49.6f * kCell, MyInput::kRight, false},
    {49.8f * kCell, MyInput::kDown, true, true}, {58.f * kCell, MyInput::kDown, false},
};
// The same path with auto-run: off captured ground short taps turn the hero, which runs on.
// Each tap comes a tenth of a cell before the centre the hero turns on. The capture on row 3
// puts the hero on the captured cell's centre, half a cell further.
const std::vector<TimedPress> kAutoRunExcursions = {
    {0.f, MyInput::kRight, true},           {7.2f * kCell, MyInput::kRight, false},
    {7.4f * kCell, MyInput::kDown, true},   {8.4f * kCell, MyInput::kDown, false},
    {11.3f * kCell, MyInput::kRight, true}, {12.8f * kCell, MyInput::kRight, false},
    {15.2f * kCell, MyInput::kUp, true},    {16.7f * kCell, MyInput::kUp, false},
    {20.f * kCell, MyInput::kLeft, true},   {31.2f * kCell, MyInput::kLeft, false},
    {31.4f * kCell, MyInput::kDown, true},  {34.6f * kCell, MyInput::kDown, false},
    {34.8f * kCell, MyInput::kRight, true}, {47.3f * kCell, MyInput::kRight, false},
    {48.2f * kCell, MyInput::kDown, true, true}, {49.7f * kCell, MyInput::kDown, false},
};
constexpr float kExcursionsTime = 59.f * kCell;

// What both scripts capture: the U's nine cells, the two rows above the second excursion's
// first leg, and everything right of its turn down.
const std::vector<std::string> kExcursionsCaptured = {
    "####################",  //
    "####################",  //
    "####################",  //
    "####################",  //
    "#......#####..######",  //
    "#.............######",  //
    "#.............######",  //
    "#.............######",  //
    "#.............######",  //
    "#.............######",  //
    "#.............######",  //
    "####################",  //
};

// The real length of each frame, from its number, whether it delivers a hitch press, and a
// seeded generator.
struct FrameSchedule {
    const char* name;
    float (*length)(int frame, bool hitch, std::mt19937& rng);
};
const FrameSchedule kSchedules[] = {
    {"60fps", [](int, bool, std::mt19937&) { return 1.f / 60.f; }},  // the reference
    {"10fps", [](int, bool, std::mt19937&) { return 0.1f; }},
    {"5fps", [](int, bool, std::mt19937&) { return 0.2f; }},
    {"Alternating1And200ms", [](int f, bool, std::mt19937&) { return f % 2 ? 0.2f : 0.001f; }},
    {"TwoSecondHitch",
     [](int, bool hitch, std::mt19937&) { return hitch ? 2.f : 1.f / 60.f; }},
    {"Random1To250ms",
     [](int, bool, std::mt19937& rng) {
         return std::uniform_real_distribution<float>(0.001f, 0.25f)(rng);
     }},
};

struct UnevenCase {
    FrameSchedule schedule;
    bool autoRun;
    bool boost;
};

void PrintTo(const UnevenCase& c, std::ostream* os) {
    *os << c.schedule.name << (c.autoRun ? " auto-run" : " held") << (c.boost ? " boosted" : "");
}

class UnevenFramesTest : public HeroScene, public ::testing::WithParamInterface<UnevenCase> {
protected:
    // Plays the script under the schedule and answers the board. A press is delivered at the
    // start of the first frame that begins at or after its time: a frame that would run past
    // the next press ends at it, so every schedule sees the presses at the same moments of
    // scaled time (the engine cuts long real frames to kMaximumDeltaTime of it).
    std::vector<std::string> Play(const FrameSchedule& schedule, bool autoRun, bool boost) {
        Build({.moveSpeed = 7.f, .autoRun = autoRun});
        const float factor = boost ? 1.5f : 1.f;
        if (boost) hero->BoostMoveSpeed(factor, 1000.f);
        const std::vector<TimedPress>& script = autoRun ? kAutoRunExcursions : kHeldExcursions;
        std::mt19937 rng(14);
        double now = 0.0;
        std::size_t next = 0;
        for (int frame = 0; now < kExcursionsTime / factor; ++frame) {
            bool hitch = false;
            for (; next < script.size() && script[next].at / factor <= now + 1e-6; ++next) {
                const TimedPress& p = script[next];
                p.down ? Press(p.button) : Release(p.button);
                hitch = hitch || p.hitch;
            }
            float real = schedule.length(frame, hitch, rng);
            float scaled = std::min(real, FrameClock::kMaximumDeltaTime);
            if (next < script.size()) {
                const double toPress = script[next].at / factor - now;
                if (double(scaled) > toPress) real = scaled = float(toPress);
            }
            h.rt.Frame(real);
            now += double(scaled);
        }
        return Picture();
    }
};

// kExcursionsCaptured is what the 60fps rows capture.
TEST_P(UnevenFramesTest, CaptureWhatTheSamePressesCaptureAtSixtyFramesPerSecond) {
    const UnevenCase c = GetParam();
    EXPECT_EQ(Play(c.schedule, c.autoRun, c.boost), kExcursionsCaptured);
    EXPECT_EQ(CellsWith(CellState::Capturing), 0) << "no trail left open";
}

std::vector<UnevenCase> UnevenCases() {
    std::vector<UnevenCase> cases;
    for (const FrameSchedule& s : kSchedules)
        for (bool autoRun : {false, true})
            for (bool boost : {false, true}) cases.push_back({s, autoRun, boost});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Schedules, UnevenFramesTest, ::testing::ValuesIn(UnevenCases()),
                         [](const auto& info) {
                             return std::string(info.param.schedule.name) +
                                    (info.param.autoRun ? "AutoRun" : "Held") +
                                    (info.param.boost ? "Boosted" : "");
                         });

}  // namespace
}  // namespace hero_test
