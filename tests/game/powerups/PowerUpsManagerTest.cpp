// The schedule: thresholds drawn at a level start, spawns for the thresholds a capture reaches,
// and the level's completion at the target.
#include <algorithm>

#include "engine/physics/BoxCollider2D.h"
#include "game/powerups/PowerUpScene.h"
#include "game/powerups/PowerUpsManager.h"

namespace powerups_test {
namespace {

// Draw writes into levels[0], so it shapes the running level only while no level has been
// completed.
class PowerUpsManagerTest : public PowerUpScene {
protected:
    // Draws the current level's thresholds afresh, `count` of them.
    std::vector<int> Draw(int count) {
        // The count has to be set before StartLevel, which draws as many thresholds as the
        // configuration asks for at that moment. The list is returned by value, so a test can
        // still compare against it after captures have taken entries out of the manager's own
        // list.
        gameplay->levels[0].numberPowerups = count;
        powerups->StartLevel();
        return powerups->PowerupSpawnTimes();
    }
    // The longest delay a spawn can draw; spawnDelay.x is the shortest. Waiting past this covers
    // whatever delay was drawn.
    float MaxDelay() const { return RealConfig().spawnDelay.y; }
};

TEST_F(PowerUpsManagerTest, ThresholdsLieBelowTheTargetAndALevelStartReplacesThemAndThePowerUps) {
    Build({.percentageToWin = 75});
    BasePowerUp& left = Place(Kind::GhostEater, Center(4, 4));

    const std::vector<int> three = Draw(3);
    // No frame has run since the level start, so the old power-up object is still there to receive
    // a trigger. Run(1) below removes it, and the reference must not be used after that.
    left.OnTriggerEnter2D(*hero->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Collected(), 0) << "a power-up of the level that ended cannot be eaten";
    ASSERT_EQ(three.size(), 3u);
    for (int t : three) {
        EXPECT_GE(t, 0);
        EXPECT_LE(t, 74);
    }
    Run(1);
    EXPECT_TRUE(powerups->gameObject().Children().empty()) << "the last level's power-ups go";

    // Many draws reach both ends of 0..74 and never the target itself.
    const std::vector<int> many = Draw(3000);
    // 3000 draws over 75 values give about 40 for each, so missing 0 or 74 by chance is next to
    // impossible. A list that was appended to would hold 3003 entries.
    ASSERT_EQ(many.size(), 3000u) << "the list is refilled, not appended to";
    EXPECT_EQ(*std::min_element(many.begin(), many.end()), 0);
    EXPECT_EQ(*std::max_element(many.begin(), many.end()), 74);
}

TEST_F(PowerUpsManagerTest, ACaptureFrom10To40SpawnsOnePowerUpPerThresholdReached) {
    Build({.percentageToWin = 75});
    const std::vector<int> drawn = Draw(8);
    const auto reached = [&](int upTo) {
        return int(std::count_if(drawn.begin(), drawn.end(), [&](int t) { return t <= upTo; }));
    };
    // With nothing drawn from 11 to 40 the second capture would prove nothing, and with nothing
    // above 40 the later above.front() would read an empty vector.
    ASSERT_GT(reached(40), reached(10)) << "the seed must put a threshold between 10 and 40";
    ASSERT_LT(reached(40), 8) << "the seed must leave a threshold above 40";

    // Both captures count: thresholds up to 10 spawn at the first and those from 11 to 40 at the
    // second, so the total is reached(40), not the difference of the two.
    powerups->ChangeProgress(10);
    powerups->ChangeProgress(40);
    std::vector<int> above;
    std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(above),
                 [](int t) { return t > 40; });
    // If 52, 8, 30 and 61 had been drawn, 52 and 61 would be left, in that order.
    EXPECT_EQ(powerups->PowerupSpawnTimes(), above) << "the others stay, in draw order";

    // This stops 0.1 s short of the shortest delay, and the next run ends 0.1 s past the longest.
    // With delays from 2 to 5 s that is 1.9 s, then 3.2 s more, 5.1 s in all.
    RunFor(RealConfig().spawnDelay.x - 0.1f);
    EXPECT_TRUE(powerups->PowerUps().empty()) << "each power-up waits for its delay";
    RunFor(MaxDelay() - RealConfig().spawnDelay.x + 0.2f);
    const std::vector<BasePowerUp*> placed = powerups->PowerUps();
    EXPECT_EQ(int(placed.size()), reached(40));
    for (const BasePowerUp* p : placed) {
        const Int2 cell = grid->PositionToCoord(p->transform().Position().XY());
        EXPECT_TRUE(cell.x >= 1 && cell.x <= 18 && cell.y >= 1 && cell.y <= 10)
            << "on an interior cell";
        EXPECT_EQ(p->transform().Position().XY(), Center(cell.x, cell.y)) << "on its centre";
    }

    // A progress of exactly a threshold's value reaches it.
    const int exact = above.front();
    // The front is the first drawn, not the smallest, so lower thresholds may go with it: from 61,
    // 52, 70 a progress of 61 leaves just 70.
    powerups->ChangeProgress(exact);
    for (int t : powerups->PowerupSpawnTimes()) EXPECT_GT(t, exact);
}

TEST_F(PowerUpsManagerTest, TheTargetCompletesTheLevelAndSpawnsNothing) {
    Build({.percentageToWin = 75});
    powerups->ChangeProgress(74);
    EXPECT_FALSE(menu->IsDialogVisible(InGameMenu::DialogID::CompleteLevel));

    const std::vector<int> drawn = Draw(5);
    // 75 lies above any threshold that can be drawn, so a target handled like an ordinary capture
    // would use up all five.
    powerups->ChangeProgress(75);
    EXPECT_TRUE(menu->IsDialogVisible(InGameMenu::DialogID::CompleteLevel));
    EXPECT_EQ(gc->_GameplayStats().CompletedLevels(), 1);
    EXPECT_EQ(powerups->PowerupSpawnTimes(), drawn) << "no threshold is used up";

    rt().Clock().SetTimeScale(1.f);  // let any spawn that was started show itself
    RunFor(MaxDelay() + 0.5f);
    EXPECT_TRUE(powerups->PowerUps().empty());
}

TEST_F(PowerUpsManagerTest, SpawnDelaysStandStillWhileTheGameIsPaused) {
    Build({.percentageToWin = 75});
    Draw(1);
    // 74 is the highest threshold possible, so the single one is reached whatever was drawn, and
    // its delay is already running when the clock stops.
    powerups->ChangeProgress(74);
    rt().Clock().SetTimeScale(0.f);
    RunFor(MaxDelay() + 1.f);
    EXPECT_TRUE(powerups->PowerUps().empty());
    rt().Clock().SetTimeScale(1.f);
    RunFor(MaxDelay() + 0.1f);
    EXPECT_EQ(powerups->PowerUps().size(), 1u);
}

}  // namespace
}  // namespace powerups_test
