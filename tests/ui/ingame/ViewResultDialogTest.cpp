// The result dialog: the trophy score and the play time as shown, and the end of a run from
// the fail, victory and pause dialogs through their buttons, with the score posted once.
#include "InGameFixture.h"
#include "ui/ingame/ViewResultDialog.h"

namespace ingame_test {
namespace {

// The build index that StartPlaying registers, so a button that leaves the run loads a scene the
// test can count.
constexpr int kMainMenuScene = 1;

// Works on the real dialogs, while two side channels record what leaves them: menuLoads counts
// loads of the main menu scene, and logLines keeps each message logged during the test.
class ViewResultDialogTest : public InGameFixture {
protected:
    int menuLoads = 0;
    std::vector<std::string> logLines;
    // The handler captures this and appends to logLines, so logLines has to be declared first:
    // members are initialised in declaration order.
    std::uint64_t logTap = Log::AddHandler(
        [this](const std::string& m, const std::string&, LogType) { logLines.push_back(m); });

    // Without the removal, a message logged after this object is gone would write into a destroyed
    // vector.
    ~ViewResultDialogTest() override { Log::RemoveHandler(logTap); }

    // Settings that Build needs, such as run.levels, must be made before this call.
    void StartPlaying() {
        h.rt.RegisterScene(kMainMenuScene, [this](Runtime&) { ++menuLoads; });
        Build();
        h.Run(1);
    }
    GameObject& Result() { return *Dialog(DialogID::Result); }
    ViewResultDialog& ResultDialog() { return *Result().GetComponent<ViewResultDialog>(); }
    // Reads the texts in screen order: the five row values at indices 0 to 4, then the trophy at
    // index 5.
    std::vector<std::string> Shown() {
        GameObject& r = Result();
        std::vector<std::string> shown;
        for (int i = 0; i < 5; ++i) shown.push_back(TextOf(*Find(r, "Row" + std::to_string(i)), "Value"));
        shown.push_back(TextOf(r, "TrophyText"));
        return shown;
    }
    int PostLines() const {
        int n = 0;
        // With a start position of 0, rfind can match only at the beginning, so a message that
        // merely contains the prefix is not counted.
        for (const std::string& l : logLines)
            if (l.rfind(ViewResultDialog::kPostLogPrefix, 0) == 0) ++n;
        return n;
    }
};

TEST_F(ViewResultDialogTest, TheTrophyWeighsLivesAndLevelsByDifficultyAndFinish) {
    // Fixes where the finish bonus starts: 10 completed levels are the whole run, 9 are one short.
    run.levels = 10;
    StartPlaying();
    struct Case {
        int levels, lives, powerUps, ghosts;
        bool heroic;
        int trophy;
    };
    // Lives weigh 1.5 each, levels 0.5 or in Heroic 1, and finishing multiplies that sum by 1.5.
    // Power-ups and ghosts together add a quarter of their count, outside the multiplier. The
    // total loses its fraction, so 22.5 gives 22.
    const Case cases[] = {
        {5, 3, 6, 3, false, 9},     // 1 x (4.5 + 2.5) + 9 / 4
        {10, 2, 7, 5, true, 22},    // every level done: 1.5 x (3 + 10) + 3 = 22.5
        {10, 2, 7, 5, false, 15},   // 1.5 x (3 + 5) + 3
        {9, 2, 7, 5, true, 15},     // one level short: 1 x (3 + 9) + 3
        {0, 0, 0, 0, false, 0},     // lost at once
        {0, 0, 4, 3, false, 1},     // 7 / 4 drops the remainder
        {0, 0, 4, 4, true, 2},
        {3, 1, 0, 0, false, 3},     // 1.5 + 1.5
        {1, 0, 0, 0, false, 0},     // 0.5 drops to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, " << c.lives << " lives, "
                                        << (c.heroic ? "Heroic" : "Normal"));
        // Each case sets all five inputs, so nothing carries over from the case before.
        Stats().SetIsHeroicMode(c.heroic);
        Stats().SetCompletedLevels(c.levels);
        Stats().SetLeftLives(c.lives);
        Stats().SetCollectedPowerUps(c.powerUps);
        Stats().SetKilledGhosts(c.ghosts);
        EXPECT_EQ(ResultDialog().CalculateTrophy(), c.trophy);
    }
}

TEST(ViewResultPlayTimeTest, ShowsAllTheHoursOfARun) {
    // Hours do not wrap into days: 90061 s is 25 x 3600 + 61. Rounding to milliseconds turns
    // 59.9996 s into 60.000 s, hence a full minute, and a negative time shows as zero.
    const std::pair<float, const char*> cases[] = {
        {3725.6f, "1H 2M 5S"},     // the fraction of a second is dropped
        {90061.f, "25H 1M 1S"},    // a day and an hour
        {59.9996f, "0H 1M 0S"},    // rounded to the millisecond first
        {0.f, "0H 0M 0S"},
        {-3.f, "0H 0M 0S"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ViewResultDialog::FormatPlayTime(seconds), text) << seconds;
}

TEST_F(ViewResultDialogTest, ALostRunShowsItsFiguresPostsItsTrophyOnceAndLeadsToTheMenu) {
    StartPlaying();
    Stats().SetCompletedLevels(2);
    Stats().SetCollectedPowerUps(5);
    Stats().SetKilledGhosts(3);
    Stats().SetPlayedTimeInSecs(125.f);
    // Taking away exactly the lives that are left brings the count to zero, and the next frame
    // opens the fail dialog.
    hero->ChangeLives(-Stats().LeftLives());
    h.Run(1);
    ASSERT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Fail});

    Click(*Dialog(DialogID::Fail), "ViewResultButton");
    EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Result});
    EXPECT_EQ(TimeScale(), 0.f);
    // Levels, time, lives, power-ups, ghosts, trophy. The trophy is 2 x 0.5 for the levels plus (5
    // + 3) / 4 = 3.
    const std::vector<std::string> figures = {"2", "0H 2M 5S", "0", "5", "3", "3"};
    EXPECT_EQ(Shown(), figures);
    EXPECT_EQ(gameService.reportedScores, std::vector<std::int64_t>{3});
    // A failed answer must not lead to a second post when the dialog is opened again below.
    gameService.AnswerReports(false);
    EXPECT_EQ(logLines.back(), "Post score to leaderboard with result=False");
    // The run is over: nothing in memory to resume, and the HUD follows.
    EXPECT_EQ(Stats().CompletedLevels(), 0);
    EXPECT_EQ(menu->LivesText(), "0");

    // Opened again, it shows the same run and posts nothing more.
    menu->SetDialogVisible(DialogID::Result, false, true);
    // The statistics in memory are already cleared, so equal figures show that the dialog kept
    // those of its first opening.
    menu->OnBtnClicked_ViewResult();
    EXPECT_EQ(Shown(), figures);
    EXPECT_EQ(gameService.reportedScores.size(), 1u);
    EXPECT_EQ(PostLines(), 1);

    Click(Result(), "MainMenuButton");
    // Time runs again as soon as the button is clicked; the menu scene itself is counted after the
    // next frame.
    EXPECT_EQ(TimeScale(), 1.f);
    h.Run(1);
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(ViewResultDialogTest, EveryWayOutOfARunIsOpen) {
    struct Case {
        DialogID from;
        const char* button;  // null: the back key
        bool opensResult;    // else the main menu loads
    };
    const Case cases[] = {
        {DialogID::Fail, "ViewResultButton", true},    {DialogID::Fail, "MainMenuButton", false},
        {DialogID::Victory, "ViewResultButton", true}, {DialogID::Victory, "MainMenuButton", false},
        {DialogID::Pause, "MainMenuButton", false},    {DialogID::Fail, nullptr, true},
        {DialogID::Victory, nullptr, true},            {DialogID::Result, nullptr, false},
    };
    StartPlaying();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from) << " " << (c.button ? c.button : "back"));
        // The counter belongs to the fixture, so it restarts for each case and a load must come
        // from this way out.
        menuLoads = 0;
        menu->SetDialogVisible(c.from, true, true);
        if (c.button) {
            Click(*Dialog(c.from), c.button);
        } else {
            // Press and release are separated by a frame, so the press is processed on its own.
            h.rt.Module<Input>().InjectEvent(testing_support::KeyEvent(SDL_SCANCODE_ESCAPE, true));
            h.Run(1);
            h.rt.Module<Input>().InjectEvent(testing_support::KeyEvent(SDL_SCANCODE_ESCAPE, false));
        }
        h.Run(1);
        if (c.opensResult) {
            EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Result});
            EXPECT_EQ(menuLoads, 0);
        } else {
            EXPECT_EQ(menuLoads, 1);
            EXPECT_EQ(TimeScale(), 1.f);
        }
        // Each case ends the run or leaves the scene, so the next one needs a fresh play scene
        // with its own dialogs.
        LoadNewPlayScene();
        h.Run(1);
    }
}

}  // namespace
}  // namespace ingame_test
