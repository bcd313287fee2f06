// Lives, death and revival: a cat's hit through the board's failure spread, the last life and
// the revive from the fail dialog.
#include "engine/prefs/Prefs.h"
#include "game/hero/HeroScene.h"

namespace hero_test {
namespace {

// Plays a cat's hit from the walk onto free ground to its outcome: the hero back home with one
// life fewer, or the fail dialog over a frozen game. Both hit tests save the run beforehand and
// look for its stored key afterwards, so keeping it and erasing it can be told apart. The trail
// has to exist before the hit, otherwise its wiping or survival would show nothing.
class NomperLivesTest : public HeroScene {
protected:
    // Leaves the hero on free ground at (5, 3) with a trail from the top border.
    void WalkOffCapturedGround() {
        WalkTopRowTo(5);
        Press(MyInput::kDown);
        // At 0.1 cell per frame, 30 frames cover three cells, and the release frame then settles
        // the hero exactly on a centre. Row 0 is captured already, so only rows 1 to 3 join the
        // trail.
        Frames(30);
        Release(MyInput::kDown);
        Frames(1);
        ASSERT_EQ(At(), Vec2(5.f, 3.f));
        ASSERT_EQ(grid->MoveTrack().size(), 3u);
        ASSERT_TRUE(hero->IsCapturing());
    }
    // A cat touches the hero, as the cats' contact handler reports it.
    void Hit() {
        grid->GhostHitPlayer(hero->transform().Position().XY());
        hero->SetBeHitting(true);
    }
    bool StoredRun() const { return prefs->HasKey("KEY_LEFT_LIVES"); }
};

TEST_F(NomperLivesTest, AHitWithLivesLeftCostsOneAndPutsTheHeroHome) {
    Build();
    WalkOffCapturedGround();
    GameStorage::SaveGameplayStats(gc->_GameplayStats());
    // Drops the sounds of the walk, so the counts below start at the hit.
    sound->shots.clear();
    Hit();
    EXPECT_EQ(h.rt.Clock().TimeScale(), 0.f);
    Press(MyInput::kRight);  // held during the spread: the frozen hero neither moves nor turns
    RunFor(0.5f);
    EXPECT_EQ(At(), Vec2(5.f, 3.f));
    EXPECT_EQ(heroAnim->CurrentState(), "Dead");
    EXPECT_EQ(BodySprite(), "mouse_dead");
    Release(MyInput::kRight);
    // Makes 1.5 s since the hit, enough for the spread, the return and the halo to finish.
    RunFor(1.f);

    EXPECT_EQ(gc->_GameplayStats().LeftLives(), 2);
    EXPECT_FALSE(hero->BeHitting());
    EXPECT_EQ(h.rt.Clock().TimeScale(), 1.f);
    EXPECT_EQ(At(), Vec2(0.f, 0.f));
    EXPECT_EQ(hero->CurrentMoveDir(), Vec2(0.f, 0.f));
    EXPECT_EQ(hero->CurrentDirection(), Nomper::Direction::None);
    EXPECT_EQ(CellsWith(CellState::Capturing), 0) << "the trail is wiped";
    // The border ring of a 20 by 12 board is 40 + 24 - 4 = 60 cells, as each corner lies on two
    // sides. A captured trail would add three.
    EXPECT_EQ(CellsWith(CellState::Captured), 2 * 20 + 2 * 12 - 4) << "no capture at home";
    EXPECT_TRUE(StoredRun()) << "the run can still be resumed";
    EXPECT_EQ(sound->Count(kDeadSound), 1);
    EXPECT_EQ(sound->Count(kHitWallSound), 1) << "the first frame home is a return";
    EXPECT_FALSE(hero->IsMoveSoundPlaying());
    EXPECT_EQ(heroAnim->CurrentState(), "Idle") << "the revive halo has played";
}

TEST_F(NomperLivesTest, TheLastLifeEndsTheRunUnderTheFailDialogUntilARevive) {
    Build({.lives = 1});
    WalkOffCapturedGround();
    GameStorage::SaveGameplayStats(gc->_GameplayStats());
    Hit();
    RunFor(2.f);

    EXPECT_EQ(gc->_GameplayStats().LeftLives(), 0);
    EXPECT_TRUE(dialogs[size_t(InGameMenu::DialogID::Fail)]->ActiveSelf());
    EXPECT_EQ(h.rt.Clock().TimeScale(), 0.f);
    EXPECT_FALSE(StoredRun()) << "a lost run cannot be resumed";
    EXPECT_FALSE(hero->BeHitting());
    EXPECT_EQ(CellsWith(CellState::Capturing), 3) << "the painted trail stays";
    EXPECT_EQ(At(), Vec2(5.f, 3.f)) << "the hero stays where it died";

    // The fail dialog's revive, in its order.
    gc->_GameplayStats().Revive();
    // Losing the last life erased the stored run, so it is written again with the new lives.
    GameStorage::SaveGameplayStats(gc->_GameplayStats());
    menu->SetDialogVisible(InGameMenu::DialogID::Fail, false, true);
    hero->Revive();
    // A single frame, so the revive animation is caught while it still plays.
    Frames(1);
    EXPECT_EQ(gc->_GameplayStats().LeftLives(), 1) << "the difficulty's start lives";
    EXPECT_EQ(At(), Vec2(0.f, 0.f));
    EXPECT_EQ(CellsWith(CellState::Capturing), 0);
    EXPECT_EQ(heroAnim->CurrentState(), "Revive");
    EXPECT_EQ(BodySprite(), "mouse_revive");
}

TEST_F(NomperLivesTest, ChangeLivesNeverGoesBelowZero) {
    struct Case {
        int delta;
        int lives;
        bool lost;
    };
    Build();
    // From 3 lives, -3 lands on 0 and -5 would give -2 but is held at 0. Nothing here closes the
    // fail dialog between rounds, so the cases that expect it closed come first.
    for (Case c : {Case{+1, 4, false}, Case{-2, 1, false}, Case{-3, 0, true}, Case{-5, 0, true}}) {
        SCOPED_TRACE(c.delta);
        gc->_GameplayStats().SetLeftLives(3);
        // A lost round leaves the clock stopped, so it is restarted before the next check.
        h.rt.Clock().SetTimeScale(1.f);
        EXPECT_EQ(hero->ChangeLives(c.delta), c.lost);
        EXPECT_EQ(gc->_GameplayStats().LeftLives(), c.lives);
        EXPECT_EQ(dialogs[size_t(InGameMenu::DialogID::Fail)]->ActiveSelf(), c.lost);
        EXPECT_EQ(h.rt.Clock().TimeScale(), c.lost ? 0.f : 1.f);
    }
}

}  // namespace
}  // namespace hero_test
