/*
 * Checks how configuration, the figures of a run and the stored preferences act together in
 * GameController, and that configuration files are refused or accepted as a whole. The fixture
 * points GameStorage at an in-memory Prefs before a test makes its controller, because a
 * controller loads the stored run on creation; the store is detached again before it is freed.
 * Tests then change the stats or the store and watch the lives announced, the configuration chosen
 * and the keys left behind. The ConfigFilesTest cases use no store: they load directories of JSON
 * files through GameConfigs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "game/state/ConfigReader.h"
#include "game/state/DontDestroyObject.h"
#include "game/state/GameConfigs.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Gives each ghost kind its own speed, rising by 1 from the given one: a speed of 5 yields 5, 6, 7
// and so on.
std::shared_ptr<const DifficultyConfig> Difficulty(int lives, float speed) {
    auto d = std::make_shared<DifficultyConfig>();
    d->initialLives = lives;
    for (int i = 0; i < kGhostNameCount; ++i) d->ghostSpeeds.push_back({GhostName(i), speed + i});
    return d;
}

// The bouncer count of a level is its position counted from 1, so that number tells which entry
// was read: Gameplay(3) holds 1, 2 and 3.
std::shared_ptr<const GameplayConfig> Gameplay(int levels) {
    auto g = std::make_shared<GameplayConfig>();
    for (int i = 0; i < levels; ++i) g->levels.push_back({i + 1, 0, 0, 0, i});
    return g;
}

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = Prefs::OpenInMemory();
        GameStorage::UseStore(prefs.get());
    }
    // Runs before the members are destroyed, so GameStorage lets go of the store while it still
    // exists.
    void TearDown() override { GameStorage::UseStore(nullptr); }

    // The configurations are assigned in the callback, since the load on creation already needs
    // them: start lives come from the difficulty, and the completed count is held within the level
    // list. The three difficulties start with 4, 3 and 2 lives, so a lives figure shows which one
    // was in force.
    GameController& MakeController(bool useTest = false, int levels = 3) {
        GameObject& o = h.rt.CreateObject("GameController");
        return o.AddComponent<GameController>([&](GameController& gc) {
            gc.m_useTestConfig = useTest;
            gc.m_gameplayConfig = Gameplay(levels);
            gc.m_gameplayConfigTest = Gameplay(1);
            gc.m_difficultyConfigNormal = Difficulty(4, 5.f);
            gc.m_difficultyConfigHeroic = Difficulty(3, 7.f);
            gc.m_difficultyConfigTest = Difficulty(2, 3.f);
        });
    }

    // Owned here, as GameStorage is handed a plain pointer. Being declared before h, it outlives
    // the runtime and its controller.
    std::unique_ptr<Prefs> prefs;
    testing_support::Headless h;
};

TEST_F(GameStateTest, ConfigurationFollowsTestSwitchAndDifficulty) {
    GameController& gc = MakeController();
    EXPECT_EQ(GameController::Instance.Get(), &gc);
    EXPECT_EQ(gc._DifficultyConfig(), gc.m_difficultyConfigNormal.get());
    // Setting the mode also restarts the lives from the new difficulty, hence the 3 below without
    // any SetLeftLives.
    gc._GameplayStats().SetIsHeroicMode(true);
    EXPECT_EQ(gc._DifficultyConfig(), gc.m_difficultyConfigHeroic.get());
    EXPECT_EQ(gc._GameplayStats().LeftLives(), 3);

    // The switch is flipped after creation and must take effect at once, so the configuration is
    // chosen at each call and not remembered.
    gc.m_useTestConfig = true;
    EXPECT_EQ(gc._DifficultyConfig(), gc.m_difficultyConfigTest.get()) << "in Heroic too";
    gc._GameplayStats().SetIsHeroicMode(false);
    EXPECT_EQ(gc._DifficultyConfig(), gc.m_difficultyConfigTest.get());
    EXPECT_EQ(gc._GameplayConfig(), gc.m_gameplayConfigTest.get());
}

// The completed count doubles as the index of the current level: after 2 completed levels, entry 2
// is played, whose bouncer count is 3. IsFinalLevel turns true when the count reaches the size of
// the list, so with three levels it is false at 2 and true at 3.
TEST_F(GameStateTest, CurrentLevelAndFinalLevel) {
    GameController& gc = MakeController(false, 3);
    GameplayStats& s = gc._GameplayStats();
    s.SetCompletedLevels(2);
    EXPECT_EQ(gc.CurrentLevelConfig().numberBouncerGhosts, 3) << "the third entry";
    EXPECT_FALSE(gc.IsFinalLevel());
    s.SetCompletedLevels(3);
    EXPECT_TRUE(gc.IsFinalLevel());

    // With no levels the count of 0 already equals the size, and there is no entry to index, so
    // CurrentLevelConfig has to fall back to an empty one.
    GameplayConfig empty;
    gc.m_gameplayConfig = std::make_shared<const GameplayConfig>(empty);
    s.SetCompletedLevels(0);
    EXPECT_TRUE(gc.IsFinalLevel());
    EXPECT_EQ(gc.CurrentLevelConfig().numberBouncerGhosts, 0) << "an empty level, no crash";
}

// Duplicates are settled by order, and a kind without an entry reads as speed 0. A difficulty file
// that leaves out a kind is refused on loading, as the bad files below show.
TEST_F(GameStateTest, GhostSpeedTakesTheFirstEntry) {
    DifficultyConfig d;
    d.ghostSpeeds = {{GhostName::Destroyer, 4.f}, {GhostName::Destroyer, 9.f}};
    EXPECT_EQ(d.GetGhostSpeed(GhostName::Destroyer), 4.f);
    EXPECT_EQ(d.GetGhostSpeed(GhostName::Bouncer), 0.f);
}

TEST_F(GameStateTest, ResetStatsDataStartsAFreshRunInTheChosenDifficulty) {
    // The old run has to be in the store before the controller is made, because it is read on
    // creation and not later.
    GameStorage::SaveGameplayStats([] {
        GameplayStats old;
        old.SetCompletedLevels(2);
        old.SetKilledGhosts(7);
        old.SetLeftLivesDirect(1);
        return old;
    }());
    GameController& gc = MakeController();
    GameplayStats& s = gc._GameplayStats();
    EXPECT_EQ(s.CompletedLevels(), 2) << "the stored run is loaded on creation";
    // Subscribed after creation, so the list holds the announcements of the reset and not those of
    // the first load.
    std::vector<int> seen;
    s.OnLeftLivesChangedEvt.Add([&](int v) { seen.push_back(v); });

    gc.ResetStatsData(true);
    EXPECT_EQ(gc._DifficultyConfig(), gc.m_difficultyConfigHeroic.get());
    EXPECT_EQ(s.LeftLives(), 3);
    EXPECT_EQ(s.CompletedLevels(), 0);
    EXPECT_EQ(s.KilledGhosts(), 0);
    // The load announces the stored difficulty's start lives, then the (deleted) stored lives;
    // the reset's own difficulty change announces the start lives again.
    EXPECT_EQ(seen, (std::vector<int>{3, 0, 3}));
    // The old run's keys are deleted while the chosen difficulty is written, so a later load still
    // finds the choice.
    EXPECT_FALSE(prefs->HasKey("KEY_COMPLETED_LEVELS"));
    EXPECT_EQ(prefs->GetInt("KEY_IS_HEROIC_MODE"), 1);
}

TEST_F(GameStateTest, SecondControllerLeavesTheFirstInCharge) {
    GameController& first = MakeController();
    first._GameplayStats().SetKilledGhosts(9);
    // Nothing removes this copy, as it has no keep-alive component. It must neither take over
    // Instance nor load a run of its own; the 9 kills exist just in the first controller's memory
    // and would show a replacement.
    GameController& second = MakeController();
    EXPECT_EQ(GameController::Instance.Get(), &first);
    EXPECT_FALSE(second.HasStats());
    EXPECT_EQ(first._GameplayStats().KilledGhosts(), 9);
}

TEST_F(GameStateTest, StoredLevelCountOutsideTheListResumesAPlayableLevel) {
    // The count loaded is limited to the last index of a three-level list: 7 and 3 become 2, while
    // 1 is in range and stays.
    struct Case {
        int stored;
        int expected;
    };
    GameStorage::SaveGameplayStats(GameplayStats{});  // the other figures of a whole run
    for (Case c : {Case{7, 2}, Case{3, 2}, Case{1, 1}}) {
        prefs->SetInt("KEY_COMPLETED_LEVELS", c.stored);
        // A run stored with 0 lives is ignored as a whole, which would hide the level count under
        // test.
        prefs->SetInt("KEY_LEFT_LIVES", 2);
        // A runtime for each case, because a controller made beside a living one gets no stats.
        testing_support::Headless fresh;
        GameController& gc = fresh.rt.CreateObject("gc").AddComponent<GameController>(
            [](GameController& g) {
                g.m_gameplayConfig = Gameplay(3);
                g.m_difficultyConfigNormal = Difficulty(4, 5.f);
            });
        EXPECT_EQ(gc._GameplayStats().CompletedLevels(), c.expected) << "stored " << c.stored;
        EXPECT_FALSE(gc.IsFinalLevel());
        // The limit applies to the loaded figures alone; the key still holds 7 after a 2 was
        // resumed.
        EXPECT_EQ(prefs->GetInt("KEY_COMPLETED_LEVELS"), c.stored) << "nothing stored is lost";
    }
}

TEST_F(GameStateTest, StatsAnnounceEveryLivesChange) {
    GameController& gc = MakeController();
    GameplayStats& s = gc._GameplayStats();
    s.SetLeftLives(3);  // no subscriber: nothing to call, nothing fails
    std::vector<int> seen;
    s.OnLeftLivesChangedEvt.Add([&](int v) { seen.push_back(v); });
    s.SetLeftLives(3);
    s.SetIsHeroicMode(false);  // the same value still restarts the lives
    s.SetBeingRevived(true);
    s.SetLeftLives(1);
    // Restores the current difficulty's start lives, 4 in Normal, and leaves the revived flag set.
    s.Revive();
    EXPECT_TRUE(s.BeingRevived());
    EXPECT_EQ(s.LeftLives(), 4);
    s.SetIsHeroicMode(true);
    s.SetPlayedTimeInSecs(12.5f);
    s.Reset();
    // In order: 3 set again though unchanged, 4 from choosing Normal again, 1 set, 4 from Revive,
    // 3 from switching to Heroic, 0 from Reset. Reset returns to Normal without announcing that
    // difficulty's 4 lives, and the revived flag and the played time announce nothing.
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 1, 4, 3, 0}));
    EXPECT_EQ(s.LeftLives(), 0);
    EXPECT_FALSE(s.IsHeroicMode());
    EXPECT_FALSE(s.BeingRevived());
    EXPECT_EQ(s.PlayedTimeInSecs(), 0.f);
}

TEST_F(GameStateTest, KeepAliveObjectsExistOnceAcrossSceneLoads) {
    // The menu scene holds the controller's object; loading it again brings a copy.
    h.rt.RegisterScene(SceneIdDefine::MAIN_MENU_SCENE_ID, [&](Runtime& rt) {
        GameObject& o = rt.CreateObject("GameController");
        // Each load of the menu builds an object with the same name and the same id, which marks
        // it as a copy of the one kept.
        o.AddComponent<DontDestroyObject>([](DontDestroyObject& d) { d.m_instanceID = 1; });
        o.AddComponent<GameController>([](GameController& gc) {
            gc.m_gameplayConfig = Gameplay(3);
            gc.m_difficultyConfigNormal = Difficulty(4, 5.f);
        });
    });
    h.rt.RegisterScene(SceneIdDefine::PLAY_SCENE_ID, [](Runtime& rt) { rt.CreateObject("Board"); });
    h.rt.LoadSceneNow(SceneIdDefine::MAIN_MENU_SCENE_ID);
    h.Run(1);
    GameController* first = GameController::Instance.Get();
    ASSERT_NE(first, nullptr);
    // Held in memory and never saved, so a controller that had been replaced would not show these
    // 3 kills.
    first->_GameplayStats().SetKilledGhosts(3);
    // Two rounds, so a copy left over from the first return to the menu would still be noticed at
    // the second.
    for (int round = 0; round < 2; ++round) {
        h.rt.LoadScene(SceneIdDefine::PLAY_SCENE_ID);
        h.Run(1);
        h.rt.LoadScene(SceneIdDefine::MAIN_MENU_SCENE_ID);
        h.Run(2);
        int controllers = 0;
        for (GameObject* o : h.rt.Objects()) controllers += o->GetComponent<GameController>() ? 1 : 0;
        EXPECT_EQ(controllers, 1);
        EXPECT_EQ(GameController::Instance.Get(), first);
        EXPECT_EQ(first->_GameplayStats().KilledGhosts(), 3);
    }
}

// One way to spoil a directory: content replaces the whole of file, and the other files stay
// valid.
struct BadConfig {
    const char* file;
    const char* content;
    const char* mentions;  // the message names the file and this field
};

TEST(ConfigFilesTest, BadFilesNameTheFileAndTheField) {
    testing_support::TempDir dir;
    // Works on a copy, since Load takes a whole directory and the rows overwrite files in it.
    std::filesystem::copy(std::string(MT_ASSET_DIR) + "/config", dir.Path(),
                          std::filesystem::copy_options::recursive);
    // The rows go from the outside in: text that does not parse, a missing field, a value out of
    // range inside a list, one at the top level, a ghost kind left out and a kind that does not
    // exist. List elements are named with their index, as in levels[0].numberPowerups.
    const BadConfig cases[] = {
        {"gameplay.json", "{\"percentageToWin\": 75, \"percentageToBonus\": 25", "not valid JSON"},
        {"gameplay.json", "{\"percentageToWin\": 75, \"percentageToBonus\": 25}", "levels: missing"},
        {"gameplay.json",
         "{\"percentageToWin\": 75, \"percentageToBonus\": 25, \"levels\": [{\"numberBouncerGhosts\": 1,"
         "\"numberContourerGhosts\": 0, \"numberDestroyerGhosts\": 0, \"numberIWBGhosts\": 0,"
         "\"numberPowerups\": -1}]}",
         "levels[0].numberPowerups"},
        {"gameplay_test.json", "{\"percentageToWin\": 0, \"percentageToBonus\": 25, \"levels\": []}",
         "percentageToWin"},
        {"difficulty_heroic.json",
         "{\"initialLives\": 3, \"lifeGainPassLevel\": 0, \"ghostSpeeds\": ["
         "{\"ghostName\": \"Bouncer\", \"speed\": 5}]}",
         "ghostSpeeds: no speed for the enemy kind \"Contourer\""},
        {"difficulty_normal.json",
         "{\"initialLives\": 3, \"lifeGainPassLevel\": 1, \"ghostSpeeds\": ["
         "{\"ghostName\": \"Tiger\", \"speed\": 5}]}",
         "ghostSpeeds[0].ghostName"},
    };
    for (const BadConfig& c : cases) {
        std::string path = dir.File(c.file);
        std::string original;
        {
            std::ifstream in(std::string(MT_ASSET_DIR) + "/config/" + c.file);
            original.assign(std::istreambuf_iterator<char>(in), {});
        }
        // The temporary stream is destroyed at the end of the statement, so the text is written
        // out and the file closed before Load opens it.
        std::ofstream(path, std::ios::trunc) << c.content;
        try {
            GameConfigs::Load(dir.Path().string());
            // ADD_FAILURE does not leave the test, so the file is still restored and the remaining
            // rows run.
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const ConfigError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
        }
        // Restoring keeps one broken file per row; otherwise a later row could fail on an earlier
        // row's file.
        std::ofstream(path, std::ios::trunc) << original;
    }
    // A missing file has to be refused with the same exception as a bad one, not replaced by
    // defaults.
    std::filesystem::remove(dir.File("difficulty_test.json"));
    EXPECT_THROW(GameConfigs::Load(dir.Path().string()), ConfigError);
}

TEST(ConfigFilesTest, ShippedConfigurationMakesARun) {
    GameConfigs c = GameConfigs::Load(std::string(MT_ASSET_DIR) + "/config");
    EXPECT_EQ(c.gameplay->levels.size(), 12u);
    EXPECT_EQ(c.gameplay->percentageToWin, 75);
    EXPECT_EQ(c.heroic->lifeGainPassLevel, 0) << "Heroic gains no life per level";
    EXPECT_GT(c.heroic->GetGhostSpeed(GhostName::Bouncer), c.normal->GetGhostSpeed(GhostName::Bouncer));
    const LevelConfig& first = c.gameplay->levels.front();
    const LevelConfig& last = c.gameplay->levels.back();
    // The sum covers three ghost kinds and leaves out numberIWBGhosts. It checks that the last
    // level has more of them than the first, not that each level adds some.
    EXPECT_LT(first.numberBouncerGhosts + first.numberContourerGhosts + first.numberDestroyerGhosts,
              last.numberBouncerGhosts + last.numberContourerGhosts + last.numberDestroyerGhosts);
}

}  // namespace
