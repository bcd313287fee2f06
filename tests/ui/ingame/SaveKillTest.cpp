// Every change the play scene makes to the saved run or the button layout, killed at each
// statement of its writes in turn: the reopened file holds the state before the change or the
// state after it, never a mix (a run with a new level count and the old lives, a finished run
// still resumable, a layout with some buttons at (0, 0)).
#include <filesystem>

#include "InGameFixture.h"
#include "engine/ui/RectTransform.h"
#include "support/StoreKills.h"
#include "ui/ingame/PauseDialog.h"

namespace ingame_test {
namespace {

using testing_support::Describe;
using testing_support::KillReport;

class SaveKillTest : public InGameFixture {
protected:
    std::string Path() const {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        auto dir = std::filesystem::path(MT_BINARY_DIR) / "test-scratch" /
                   (std::string("SaveKillTest.") + info->name() + "-" +
                    std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return (dir / "settings.db").string();
    }
    // A saved run at the second level, some settings and a layout: what the change starts from.
    static void SavedRun(Prefs& p) {
        p.SetInt("KEY_COMPLETED_LEVELS", 1);
        p.SetFloat("KEY_PLAYED_TIME_IN_SECS", 40.f);
        p.SetInt("KEY_LEFT_LIVES", 2);
        p.SetInt("KEY_COLLECTED_POWERUPS", 1);
        p.SetInt("KEY_KILLED_GHOSTS", 0);
        p.SetInt("KEY_BEING_REVIVED", 0);
        p.SetInt("KEY_IS_HEROIC_MODE", 0);
        p.SetInt("KEY_ENABLE_MUSIC", 0);
        const char* arrows[] = {"LEFT", "RIGHT", "UP", "DOWN"};
        for (int d = 0; d < 4; ++d) {
            p.SetFloat(std::string("KEY_") + arrows[d] + "_ARROW_XPOS", 100.f + d);
            p.SetFloat(std::string("KEY_") + arrows[d] + "_ARROW_YPOS", 50.f - d);
        }
    }
    // Kills `change` at each statement, with GameStorage on the file in the child.
    KillReport Kill(const std::function<void()>& change) {
        const std::string path = Path();
        KillReport r = testing_support::KillAtEveryStatement(path, SavedRun, [&](Prefs& store) {
            GameStorage::UseStore(&store);
            change();
        });
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        return r;
    }
    static void ExpectWhole(const KillReport& r) {
        ::testing::Test::RecordProperty("kills", r.kills);
        ::testing::Test::RecordProperty("torn", r.torn);
        EXPECT_GT(r.kills, 1) << "the change has more than one statement to kill";
        EXPECT_NE(r.before, r.after);
        EXPECT_EQ(r.torn, 0) << "first torn file:\n"
                             << (r.tornContents.empty() ? "" : Describe(r.tornContents[0]));
    }
};

TEST_F(SaveKillTest, CompletingALevelSavesTheRunWhole) {
    Build();
    h.Run(1);
    Stats().SetCompletedLevels(1);
    Stats().SetPlayedTimeInSecs(95.f);
    Stats().SetLeftLives(1);
    KillReport r = Kill([&] { menu->CompleteLevel(); });
    ExpectWhole(r);
    EXPECT_EQ(r.after.at("KEY_COMPLETED_LEVELS"), "int 2");
    EXPECT_EQ(r.after.at("KEY_LEFT_LIVES"), "int 3");
}

TEST_F(SaveKillTest, FinishingTheRunClearsItAndUnlocksHeroicTogether) {
    Build();
    h.Run(1);
    Stats().SetCompletedLevels(2);
    Stats().SetLeftLives(2);
    KillReport r = Kill([&] { menu->CompleteLevel(); });
    ExpectWhole(r);
    EXPECT_FALSE(r.after.contains("KEY_COMPLETED_LEVELS"));
    EXPECT_EQ(r.after.at("KEY_IS_UNLOCKED_HEROIC"), "int 1");
}

TEST_F(SaveKillTest, ANewRunReplacesTheSavedOneWhole) {
    Build();
    h.Run(1);
    KillReport r = Kill([&] { gc->ResetStatsData(true); });
    ExpectWhole(r);
    EXPECT_FALSE(r.after.contains("KEY_LEFT_LIVES"));
    EXPECT_EQ(r.after.at("KEY_IS_HEROIC_MODE"), "int 1");
}

TEST_F(SaveKillTest, TheArrowLayoutIsStoredWhole) {
    Build();
    h.Run(1);
    menu->OnBtnClicked_Pause();
    h.Run(1);
    PauseDialog* pause = Dialog(DialogID::Pause)->GetComponent<PauseDialog>();
    pause->OnBtnClicked_ChangeControlLayout();
    for (const auto& b : pause->ControlButtons()) b->rectTransform().anchoredPosition += Vec2{7, 9};
    KillReport r = Kill([&] { pause->OnBtnClicked_DoneChangeControl(); });
    ExpectWhole(r);
    EXPECT_NE(r.after.at("KEY_DOWN_ARROW_YPOS"), r.before.at("KEY_DOWN_ARROW_YPOS"));
}

}  // namespace
}  // namespace ingame_test
