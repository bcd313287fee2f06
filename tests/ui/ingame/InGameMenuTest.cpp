// The interface controller: the dialog switch and its time scale, level completion, the HUD
// texts, the extra-life notice and the play time.
#include <algorithm>
#include <fstream>
#include <functional>

#include "InGameFixture.h"
#include "ui/ingame/ConfirmDialog.h"
#include "ui/ingame/StartLevelDialog.h"

namespace ingame_test {
namespace {

class InGameMenuTest : public InGameFixture {};

TEST_F(InGameMenuTest, ShowingADialogClosesTheOthersAndTheCallerDecidesTheTimeScale) {
    Build();
    h.Run(1);
    constexpr float kUnchanged = 0.5f;  // a time scale no call sets
    struct Case {
        const char* caller;
        DialogID id;
        bool show, setTimeScale;
        std::vector<DialogID> open;
        float timeScale;
    };
    const Case cases[] = {
        {"level start", DialogID::Start, true, false, {DialogID::Start}, kUnchanged},
        {"level complete", DialogID::CompleteLevel, true, true, {DialogID::CompleteLevel}, 0.f},
        {"victory", DialogID::Victory, true, true, {DialogID::Victory}, 0.f},
        {"last life lost", DialogID::Fail, true, true, {DialogID::Fail}, 0.f},
        {"pause button", DialogID::Pause, true, true, {DialogID::Pause}, 0.f},
        {"view result", DialogID::Result, true, true, {DialogID::Result}, 0.f},
        {"next level", DialogID::CompleteLevel, false, true, {}, 1.f},
        {"revive granted", DialogID::Fail, false, true, {}, 1.f},
        {"resume", DialogID::Pause, false, true, {}, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        // Another dialog is open before each call: hiding any dialog closes it too.
        menu->SetDialogVisible(DialogID::Victory, true, false);
        h.rt.Clock().SetTimeScale(kUnchanged);
        menu->SetDialogVisible(c.id, c.show, c.setTimeScale);
        EXPECT_EQ(OpenDialogs(), c.open);
        EXPECT_EQ(TimeScale(), c.timeScale);
    }

    // The HUD's pause button, and the start dialog closing itself without touching the time.
    h.rt.Clock().SetTimeScale(1.f);
    Click(menu->gameObject(), "PauseButton");
    EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Pause});
    EXPECT_EQ(TimeScale(), 0.f);
    menu->StartLevel();
    h.rt.Clock().SetTimeScale(kUnchanged);
    Click(*Dialog(DialogID::Start), "StartButton");
    EXPECT_TRUE(OpenDialogs().empty());
    EXPECT_EQ(TimeScale(), kUnchanged);
}

TEST_F(InGameMenuTest, CompletingALevelSavesTheRunOrEndsItWithVictory) {
    struct Case {
        const char* label;
        int completedBefore;
        DialogID opens;
        int lives;       // in memory after the completion
        bool runStored;  // a run to resume is left in storage
        bool heroicUnlocked;
    };
    const Case cases[] = {
        // The pass-level lives are given before the save, so the saved run holds them.
        {"first level", 0, DialogID::CompleteLevel, 3 + 2, true, false},
        {"level before the last", 1, DialogID::CompleteLevel, 3 + 2, true, false},
        {"last level", 2, DialogID::Victory, 3, false, true},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prefs->DeleteAll();
        LoadNewPlayScene();
        h.Run(1);
        Stats().SetCompletedLevels(c.completedBefore);
        Stats().SetLeftLives(3);
        menu->CompleteLevel();
        EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{c.opens});
        EXPECT_EQ(TimeScale(), 0.f);
        EXPECT_EQ(Stats().CompletedLevels(), c.completedBefore + 1);
        EXPECT_EQ(Stats().LeftLives(), c.lives);
        EXPECT_EQ(menu->LivesText(), std::to_string(c.lives));
        EXPECT_EQ(prefs->HasKey("KEY_COMPLETED_LEVELS"), c.runStored);
        if (c.runStored) {
            EXPECT_EQ(prefs->GetInt("KEY_COMPLETED_LEVELS"), c.completedBefore + 1);
            EXPECT_EQ(prefs->GetInt("KEY_LEFT_LIVES"), c.lives);
        }
        EXPECT_EQ(GameStorage::IsUnlockHeroicMode(), c.heroicUnlocked);
        if (c.opens == DialogID::CompleteLevel) {
            // The message names the level's target, not the share captured.
            EXPECT_EQ(TextOf(*Dialog(DialogID::CompleteLevel), "Message"),
                      "Level completed. You've reached 75%.");
        }
        h.rt.Clock().SetTimeScale(1.f);
    }
}

TEST_F(InGameMenuTest, TheHudShowsProgressLivesAndLevel) {
    Build();
    h.Run(1);
    menu->SetProgressText(37);
    EXPECT_EQ(menu->m_progressText->text, "37/75%");
    Stats().SetLeftLives(4);
    EXPECT_EQ(menu->m_livesText->text, "4");

    // A fresh run: the start dialog announces level 1 and the HUD shows 1 of 3.
    menu->StartLevel();
    EXPECT_EQ(TextOf(*Dialog(DialogID::Start), "Message"), "Level 1. Go, Mouse, go!");
    EXPECT_EQ(menu->m_levelText->text, "1/3");
    menu->SetDialogVisible(DialogID::Start, false, false);
    Stats().SetCompletedLevels(2);
    menu->StartLevel();
    EXPECT_EQ(TextOf(*Dialog(DialogID::Start), "Message"), "Level 3. Go, Mouse, go!");
    EXPECT_EQ(menu->LevelText(), "3/3");
}

TEST_F(InGameMenuTest, TheExtraLifeNoticeEndsInRealTimeAlsoWhilePaused) {
    Build();
    h.Run(1);
    const float duration = menu->m_notiExtraLifeDur;
    ASSERT_GT(duration, 0.5f);
    GameObject& notice = *menu->m_notiExtraLife;
    // The board runs the notice on its own component; the pause dialog opens right after.
    hero->StartRoutine(menu->NotifyExtraLife());
    EXPECT_TRUE(notice.ActiveSelf());
    menu->OnBtnClicked_Pause();
    h.RunFor(duration - 0.2f);
    EXPECT_TRUE(notice.ActiveSelf());
    h.RunFor(0.3f);
    EXPECT_FALSE(notice.ActiveSelf()) << "ended although the game is paused";
    EXPECT_EQ(TimeScale(), 0.f);
}

// The interface draws in hierarchy order: the notice must come after every dialog (and the
// message box), or the level-complete dialog's dimmer greys it out.
TEST_F(InGameMenuTest, TheExtraLifeNoticeIsDrawnAboveEveryDialog) {
    Build();
    h.Run(1);
    const GameObject& root = menu->gameObject();
    auto branch = [&](const GameObject* o) {  // which child of the interface's root holds o
        while (o && o->Parent() != &root) o = o->Parent();
        const auto& kids = root.Children();
        return int(std::find(kids.begin(), kids.end(), o) - kids.begin());
    };
    const int notice = branch(menu->m_notiExtraLife.Get());
    ASSERT_LT(notice, int(root.Children().size()));
    for (DialogID id : {DialogID::Start, DialogID::CompleteLevel, DialogID::Fail,
                        DialogID::Victory, DialogID::Pause})
        EXPECT_LT(branch(Dialog(id)), notice) << int(id);
    EXPECT_LT(branch(&ConfirmDialog::Instance->gameObject()), notice);
}

TEST_F(InGameMenuTest, PlayTimeStandsStillUnderAPausingDialog) {
    Build();
    h.Run(1);  // the first frame: the start dialog, if any, does not pause
    const float t0 = Stats().PlayedTimeInSecs();
    menu->StartLevel();
    h.RunFor(1.f);
    EXPECT_NEAR(Stats().PlayedTimeInSecs() - t0, 1.f, 0.02f) << "the start dialog lets time run";
    for (DialogID id : {DialogID::Pause, DialogID::Fail, DialogID::CompleteLevel, DialogID::Victory,
                        DialogID::Result}) {
        SCOPED_TRACE(int(id));
        menu->SetDialogVisible(id, true, true);
        const float before = Stats().PlayedTimeInSecs();
        h.RunFor(1.f);
        EXPECT_EQ(Stats().PlayedTimeInSecs(), before);
        menu->SetDialogVisible(id, false, true);
    }
    const float before = Stats().PlayedTimeInSecs();
    h.RunFor(0.5f);
    EXPECT_NEAR(Stats().PlayedTimeInSecs() - before, 0.5f, 0.02f);
}

// A bad value of the hud section stops the scene with a message naming the file and the field.
TEST_F(InGameMenuTest, ABadHudValueIsNamedWithItsFile) {
    std::ifstream in(std::string(MT_ASSET_DIR) + "/config/scene_play.json");
    const nlohmann::json good = nlohmann::json::parse(in);
    struct Case {
        const char* label;
        std::function<void(nlohmann::json&)> spoil;
        std::string field;
    };
    const Case cases[] = {
        {"unknown sprite", [](auto& j) { j["hud"]["lives"]["icon"] = "icon_hearts"; },
         "hud.lives.icon"},
        {"no pressed skin",
         [](auto& j) { j["hud"]["dialogs"]["fail"]["revive"]["button"]["skin"] = "ui_popup"; },
         "hud.dialogs.fail.revive.button.skin"},
        {"bad colour", [](auto& j) { j["hud"]["dialogs"]["dimColor"] = "#2B1B2"; },
         "hud.dialogs.dimColor"},
        {"empty size",
         [](auto& j) {
             j["hud"]["dialogs"]["pause"]["size"] = {640, 0};
         },
         "hud.dialogs.pause.size"},
        {"anchor off the parent",
         [](auto& j) {
             j["hud"]["pauseButton"]["anchor"] = {1.5, 0};
         },
         "hud.pauseButton.anchor"},
        {"missing duration", [](auto& j) { j["hud"]["extraLifeNotice"].erase("durationSeconds"); },
         "hud.extraLifeNotice.durationSeconds"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        nlohmann::json j = good;
        c.spoil(j);
        const std::string path = dir.File("scene_play.json");
        std::ofstream(path) << j.dump();
        Runtime rt;
        try {
            BuildInGameMenu(rt, ConfigReader::FromFile(path).Object("hud"), *atlas);
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(path + ": " + c.field), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace ingame_test
