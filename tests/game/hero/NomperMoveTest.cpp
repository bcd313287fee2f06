// The hero's movement under scripted presses: held-button movement, auto-run, the boost, the
// capture at the border of captured ground, the sounds, and the same results at any frame
// rate.
#include "game/hero/HeroScene.h"

namespace hero_test {
namespace {

using D = Nomper::Direction;

class NomperMoveTest : public HeroScene {};

struct SnapCase {
    int framesHeld;  // at 0.1 cell per frame
    float column;    // where the release leaves the hero, from column 5
};
class ReleaseSnapTest : public HeroScene, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(ReleaseSnapTest, ReleasingAHeldButtonPutsTheHeroOnTheNearestCentre) {
    const SnapCase c = GetParam();
    Build();
    WalkTopRowTo(5);
    Press(MyInput::kRight);
    Frames(c.framesHeld);
    EXPECT_NEAR(At().x, 5.f + 0.1f * float(c.framesHeld), 1e-4f);
    EXPECT_TRUE(hero->IsMoving());
    Release(MyInput::kRight);
    Frames(1);
    EXPECT_EQ(At(), Vec2(c.column, 0.f));
    EXPECT_FALSE(hero->IsMoving()) << "the release frame is no movement";
    Frames(5);
    EXPECT_EQ(At(), Vec2(c.column, 0.f)) << "and the hero stands";
}

// 0.4 cells past a centre goes back to it, 0.6 goes on to the next.
INSTANTIATE_TEST_SUITE_P(Held, ReleaseSnapTest,
                         ::testing::Values(SnapCase{4, 5.f}, SnapCase{6, 6.f}));

TEST_F(NomperMoveTest, TheDirectionHeldFirstKeepsControlUntilReleased) {
    Build();
    WalkTopRowTo(5);
    Press(MyInput::kDown);
    Frames(12);
    Press(MyInput::kLeft);
    Frames(5);
    EXPECT_NEAR(At().x, 5.f, 1e-6f) << "the second direction is ignored";
    EXPECT_NEAR(At().y, 1.7f, 1e-4f);
    EXPECT_EQ(hero->CurrentDirection(), D::Down);

    Release(MyInput::kDown);
    Frames(1);
    EXPECT_EQ(At(), Vec2(5.f, 2.f)) << "on the nearest centre, standing for one frame";
    EXPECT_EQ(hero->CurrentDirection(), D::None);
    EXPECT_FALSE(hero->IsMoving());
    Frames(1);
    EXPECT_NEAR(At().x, 4.9f, 1e-4f) << "then the held direction takes control";
    EXPECT_EQ(At().y, 2.f);
    EXPECT_EQ(hero->CurrentDirection(), D::Left);
}

TEST_F(NomperMoveTest, LeftWinsOverRightPressedInTheSameFrame) {
    Build();
    WalkTopRowTo(5);
    Press(MyInput::kRight);
    Press(MyInput::kLeft);
    Frames(3);
    EXPECT_NEAR(At().x, 4.7f, 1e-4f);
    EXPECT_EQ(hero->CurrentDirection(), D::Left);
    EXPECT_EQ(hero->CurrentMoveDir(), Vec2::Left());
}

TEST_F(NomperMoveTest, AutoRunRunsOnOffCapturedGroundAndStopsOnACentreAfterTheCapture) {
    Build({.moveSpeed = 7.2f, .autoRun = true});  // 0.12 cell per frame
    WalkTopRowTo(5);
    Press(MyInput::kDown);
    Frames(13);
    ASSERT_TRUE(hero->IsAutoRun()) << "off captured ground now";
    Release(MyInput::kDown);
    Frames(20);
    EXPECT_NEAR(At().y, 3.96f, 1e-4f) << "the release did not stop it";
    EXPECT_EQ(At().x, 5.f);

    Frames(70);  // the bottom border (row 11) begins at row 10.5
    EXPECT_EQ(At(), Vec2(5.f, 11.f)) << "stopped on the centre of the captured cell";
    EXPECT_FALSE(hero->IsMoving());
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(State(5, row), CellState::Captured) << row;
    EXPECT_EQ(CellsWith(CellState::Capturing), 0);
    Frames(10);
    EXPECT_EQ(At(), Vec2(5.f, 11.f)) << "auto-run no longer applies on captured ground";
}

TEST_F(NomperMoveTest, AutoRunTurnsFromTheNearestCentre) {
    Build({.autoRun = true});
    WalkTopRowTo(5);
    Press(MyInput::kDown);
    Frames(14);
    Release(MyInput::kDown);
    Frames(20);
    ASSERT_NEAR(At().y, 3.4f, 1e-4f);

    // A new direction: first the nearest centre, then the turn, in the same frame.
    Press(MyInput::kRight);
    Frames(1);
    EXPECT_EQ(At().y, 3.f);
    EXPECT_NEAR(At().x, 5.1f, 1e-4f);
    EXPECT_EQ(hero->CurrentMoveDir(), Vec2::Right());

    // Holding Right, a press of Up puts the hero on a centre but Right keeps control.
    Frames(3);
    ASSERT_NEAR(At().x, 5.4f, 1e-4f);
    Press(MyInput::kUp);
    Frames(1);
    EXPECT_NEAR(At().x, 5.1f, 1e-4f) << "back to the centre of column 5, then on by 0.1";
    EXPECT_EQ(At().y, 3.f);
    EXPECT_EQ(hero->CurrentDirection(), D::Right);
}

TEST_F(NomperMoveTest, AutoRunHeroStandsOnCapturedGroundWithoutAButton) {
    Build({.autoRun = true});
    WalkTopRowTo(5);
    Frames(30);
    EXPECT_EQ(At(), Vec2(5.f, 0.f));
    EXPECT_FALSE(hero->IsAutoRun());
    EXPECT_FALSE(hero->IsMoving());
}

TEST_F(NomperMoveTest, CaptureHappensWhenTheCentreCrossesIntoCapturedGround) {
    Build();
    WalkTopRowTo(5);
    Press(MyInput::kDown);
    Frames(20);
    Release(MyInput::kDown);
    Frames(1);
    ASSERT_EQ(At(), Vec2(5.f, 2.f));
    ASSERT_EQ(State(5, 1), CellState::Capturing);
    ASSERT_EQ(State(5, 2), CellState::Capturing);

    Press(MyInput::kUp);
    Frames(14);
    ASSERT_NEAR(At().y, 0.6f, 1e-4f);
    EXPECT_EQ(State(5, 1), CellState::Capturing) << "still inside the trail cell";
    Frames(2);
    ASSERT_NEAR(At().y, 0.4f, 1e-4f);
    EXPECT_EQ(State(5, 1), CellState::Captured) << "captured before the centre is reached";
    EXPECT_EQ(State(5, 2), CellState::Captured);
    EXPECT_EQ(grid->MoveTrack().size(), 0u);
}

class BoostTest : public HeroScene, public ::testing::WithParamInterface<float> {};

TEST_P(BoostTest, ABoostLastsItsScaledTimeAtAnyFrameRate) {
    dt = 1.f / GetParam();
    Build({.width = 40, .moveSpeed = 5.f});
    hero->BoostMoveSpeed(1.5f, 3.f);
    Press(MyInput::kRight);
    RunFor(1.f);
    EXPECT_NEAR(At().x, 7.5f, 1e-3f);
    h.rt.Clock().SetTimeScale(0.f);
    RunFor(1.f);
    EXPECT_NEAR(At().x, 7.5f, 1e-3f) << "paused: no movement";
    EXPECT_NEAR(hero->BoostMoveSpeedTime(), 2.f, 1e-3f) << "paused: no countdown";
    h.rt.Clock().SetTimeScale(1.f);
    RunFor(3.f);
    // 3 s at 1.5 times the speed, then 1 s at the base speed.
    EXPECT_NEAR(At().x, 5.f * 1.5f * 3.f + 5.f, 2e-3f);
    EXPECT_EQ(hero->BoostMoveSpeedFactor(), 1.f) << "the boost is over";
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, BoostTest, ::testing::Values(30.f, 60.f, 144.f));

TEST_F(NomperMoveTest, AFastHeroMarksEveryCellItPasses) {
    // 1.33 cells per frame (a long frame at a high speed): frames end past cell centres they
    // never stopped on, and still no trail cell is skipped.
    dt = 1.f / 30.f;
    Build({.moveSpeed = 40.f});
    WalkTopRowTo(4);
    Press(MyInput::kDown);
    Frames(3);
    Release(MyInput::kDown);
    Frames(1);
    EXPECT_EQ(At(), Vec2(4.f, 4.f));
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(State(4, row), CellState::Capturing) << row;
    EXPECT_EQ(grid->MoveTrack().size(), 4u);
}

TEST_F(NomperMoveTest, ALongFrameWalksOnAfterACaptureWhileADirectionIsHeld) {
    // Auto-run is set, so the capture puts the hero on the captured cell's centre; with Right
    // held the rest of the frame is walked on, as the next short frames would walk it.
    dt = 0.1f;
    Build({.moveSpeed = 40.f, .autoRun = true});  // 4 cells in the frame
    for (int row = 1; row <= 10; ++row) grid->SetCapturedCell(8, row);
    hero->transform().SetPosition(grid->CoordToPosition(5, 3));
    Frames(1);
    ASSERT_EQ(State(5, 3), CellState::Capturing);

    Press(MyInput::kRight);
    Frames(1);
    // From 5 to the border of column 8 is 2.5 cells; the capture there moves the hero on to
    // the centre of 8, and the remaining 1.5 cells end in column 9.
    EXPECT_NEAR(At().x, 9.5f, 2e-3f);
    EXPECT_EQ(State(7, 3), CellState::Captured) << "the capture happened on the way";
    EXPECT_EQ(State(9, 3), CellState::Capturing) << "and the walk marked the trail beyond it";
    EXPECT_TRUE(hero->IsAutoRun());

    Release(MyInput::kRight);
    Frames(1);
    EXPECT_NEAR(At().x, 13.5f, 2e-3f) << "off captured ground it runs on";
}

TEST_F(NomperMoveTest, HeldAgainstTheBoardsEdgeTheHeroStaysPut) {
    Build();
    Press(MyInput::kLeft);
    Frames(10);
    EXPECT_EQ(At(), Vec2(0.f, 0.f));
    EXPECT_TRUE(hero->IsMoving()) << "pressing against the edge still counts as moving";
    Press(MyInput::kUp);
    Release(MyInput::kLeft);
    Frames(3);
    EXPECT_EQ(At(), Vec2(0.f, 0.f));
}

TEST_F(NomperMoveTest, TheMoveSoundRepeatsOffCapturedGroundAndOnlyOnce) {
    Build({.moveSpeed = 60.f, .moveSoundRate = 0.25f});
    // One cell in one frame: leaving captured ground and starting to move happen together,
    // and both start the move sound.
    WalkTopRowTo(5);
    Press(MyInput::kDown);
    Frames(1);
    ASSERT_EQ(At(), Vec2(5.f, 1.f));
    EXPECT_TRUE(hero->IsMoveSoundPlaying());
    Release(MyInput::kDown);
    Frames(1);
    EXPECT_FALSE(hero->IsMoveSoundPlaying()) << "standing on the trail pauses it";
    const int played = sound->Count(kMoveSound);
    RunFor(1.f);
    EXPECT_EQ(sound->Count(kMoveSound), played) << "no second sequence was left running";

    // Walking over free ground: one sound per pause of 0.25 s.
    hero->m_moveSpeed = 6.f;
    sound->shots.clear();
    Press(MyInput::kRight);
    RunFor(0.9f);
    EXPECT_EQ(sound->Count(kMoveSound), 4);
    EXPECT_EQ(sound->Count(kHitWallSound), 0);
}

TEST_F(NomperMoveTest, ReturningToCapturedGroundPlaysTheHitWallSound) {
    Build();
    WalkTopRowTo(3);
    Press(MyInput::kDown);
    Frames(14);
    EXPECT_TRUE(hero->IsMoveSoundPlaying());
    Release(MyInput::kDown);
    Press(MyInput::kUp);
    Frames(20);
    EXPECT_EQ(sound->Count(kHitWallSound), 1);
    EXPECT_FALSE(hero->IsMoveSoundPlaying());
}

TEST_F(NomperMoveTest, PressesWhilePausedStillPutTheHeroOnACentre) {
    Build();
    WalkTopRowTo(5);
    Press(MyInput::kRight);
    Frames(3);
    h.rt.Clock().SetTimeScale(0.f);
    Frames(5);
    EXPECT_NEAR(At().x, 5.3f, 1e-4f) << "no movement while paused";
    Release(MyInput::kRight);
    Frames(1);
    EXPECT_EQ(At(), Vec2(5.f, 0.f));
}

}  // namespace
}  // namespace hero_test
