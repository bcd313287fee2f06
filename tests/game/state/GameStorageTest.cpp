// The stored keys and encodings are what saved settings and runs are read back by: these
// tests look at the raw store under the facade.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/state/DontDestroyObject.h"
#include "game/state/GameConfigs.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "game/state/GameplayStats.h"
#include "support/Harness.h"

using engine::Prefs;
using engine::Vec2;

namespace {

namespace prefs_log {
// Collects the warnings logged while it lives.
class Recorder {
public:
    // The handler keeps a pointer to this object, so a Recorder must stay where it was built until
    // it is destroyed.
    Recorder() {
        m_id = engine::Log::AddHandler(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Warning) m_lines.push_back(m);
            });
    }
    // Without this the log would go on calling a handler whose m_lines no longer exists.
    ~Recorder() { engine::Log::RemoveHandler(m_id); }
    // Counts matching lines, not matches: a line that contains the text twice adds 1.
    int Containing(const std::string& part) const {
        int n = 0;
        for (const std::string& l : m_lines) n += l.find(part) != std::string::npos;
        return n;
    }

private:
    std::uint64_t m_id = 0;
    std::vector<std::string> m_lines;
};
}  // namespace prefs_log

// These have to differ from each other and from the lives the tests store (0, 1 and 3), or an
// announced start value could be taken for a stored one.
constexpr int kNormalLives = 4;
constexpr int kHeroicLives = 2;

class GameStorageTest : public ::testing::Test {
protected:
    // A new empty store for each test, so no key carries over. The fixture owns it and GameStorage
    // just points to it.
    void SetUp() override {
        m_prefs = Prefs::OpenInMemory();
        GameStorage::UseStore(m_prefs.get());
    }
    void TearDown() override { GameStorage::UseStore(nullptr); }

    // A controller with a Normal and a Heroic difficulty of different start lives, so that
    // the lives a load announces tell which difficulty was in force.
    GameplayStats& MakeControllerStats() {
        auto difficulty = [](int lives) {
            auto d = std::make_shared<DifficultyConfig>();
            d->initialLives = lives;
            return d;
        };
        engine::GameObject& o = m_headless.rt.CreateObject("GameController");
        GameController& gc = o.AddComponent<GameController>([&](GameController& c) {
            // No levels are needed, since the tests call LoadGameplayStats themselves. That call
            // does not limit the completed count to the level list: 3 comes back as 3 below.
            c.m_gameplayConfig = std::make_shared<GameplayConfig>();
            c.m_difficultyConfigNormal = difficulty(kNormalLives);
            c.m_difficultyConfigHeroic = difficulty(kHeroicLives);
        });
        GameplayStats& stats = gc._GameplayStats();
        // Subscribed after the controller's own load, so that one is not recorded. Later setters
        // on the stats do announce, which is why tests clear the list right before the load they
        // examine.
        stats.OnLeftLivesChangedEvt.Add([this](int v) { m_announcedLives.push_back(v); });
        return stats;
    }

    std::unique_ptr<Prefs> m_prefs;
    testing_support::Headless m_headless;
    std::vector<int> m_announcedLives;
};

// The store holds no key yet, so each getter has to fall back to its own default: 1 for the
// avatar, on for auto run, music and sound, and 0 or off for the rest.
TEST_F(GameStorageTest, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(GameStorage::GetLanguage(), 0);
    EXPECT_EQ(GameStorage::GetAvatar(), 1);
    EXPECT_TRUE(GameStorage::GetIsAutoRun());
    EXPECT_FALSE(GameStorage::IsUnlockHeroicMode());
    EXPECT_EQ(GameStorage::GetControlMode(), 0);
    EXPECT_TRUE(GameStorage::IsEnableMusic());
    EXPECT_TRUE(GameStorage::IsEnableSound());
    EXPECT_FALSE(GameStorage::DidStoreArrowBtnPos());
    for (int dir = 0; dir < 4; ++dir) EXPECT_EQ(GameStorage::GetArrowBtnPos(dir), Vec2(0, 0));
    EXPECT_TRUE(m_prefs->Keys().empty()) << "reading stores nothing";
}

// Each bool is an int under its key; only a stored 1 reads as true.
TEST_F(GameStorageTest, BoolSettingsAreTrueOnlyForAStoredOne) {
    struct Flag {
        const char* key;
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    // The unlock has no way back, so its lambda ignores the argument. The loop therefore calls set
    // with true alone, and storing false is checked afterwards on the music flag.
    const Flag flags[] = {
        {"KEY_ENABLE_MUSIC", GameStorage::IsEnableMusic, GameStorage::SetIsEnableMusic},
        {"KEY_ENABLE_SOUND", GameStorage::IsEnableSound, GameStorage::SetIsEnableSound},
        {"KEY_IS_AUTO_RUN", GameStorage::GetIsAutoRun, GameStorage::SetIsAutoRun},
        {"KEY_IS_UNLOCKED_HEROIC", GameStorage::IsUnlockHeroicMode,
         [](bool) { GameStorage::UnlockHeroicMode(); }},
    };
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.key);
        f.set(true);
        EXPECT_EQ(m_prefs->KindOf(f.key), Prefs::Kind::Int);
        // The fallback of -9 is not a value the setters write, so a missing key cannot pass for a
        // stored one.
        EXPECT_EQ(m_prefs->GetInt(f.key, -9), 1);
        EXPECT_TRUE(f.get());
        // 2 and -1 would read as true under a plain conversion to bool; the getter has to compare
        // with 1.
        for (int stored : {0, 2, -1}) {
            m_prefs->SetInt(f.key, stored);
            EXPECT_FALSE(f.get()) << "stored " << stored;
        }
        m_prefs->SetFloat(f.key, 1.f);  // a value of the wrong kind reads as the default
        // The default is true for three of the flags and false for the unlock, so the expected
        // value depends on the key.
        EXPECT_EQ(f.get(), std::string(f.key) != "KEY_IS_UNLOCKED_HEROIC");
    }
    GameStorage::SetIsEnableMusic(false);
    EXPECT_EQ(m_prefs->GetInt("KEY_ENABLE_MUSIC", -9), 0);
}

// Stores values in range first and reads the raw keys, then puts values out of range under the
// same keys behind the setters' backs. The getter must answer with its default without repairing
// what is stored.
TEST_F(GameStorageTest, IntSettingsOutOfTheirRangeReadAsTheirDefaults) {
    GameStorage::SetLanguage(1);
    GameStorage::SetAvatar(5);
    GameStorage::SetControlMode(1);
    EXPECT_EQ(m_prefs->GetInt("KEY_LANGUAGE"), 1);
    EXPECT_EQ(m_prefs->GetInt("KEY_AVATAR"), 5);
    EXPECT_EQ(m_prefs->GetInt("KEY_CONTROL_MODE"), 1);
    EXPECT_EQ(GameStorage::GetLanguage(), 1);
    EXPECT_EQ(GameStorage::GetControlMode(), 1);

    struct Case {
        const char* key;
        int stored;
        std::function<int()> get;
        int expected;
    };
    // The fallback is the setting's own default and not the nearest valid value: a language of 2
    // reads as 0, not 1.
    const Case cases[] = {
        {"KEY_LANGUAGE", 2, GameStorage::GetLanguage, 0},
        {"KEY_LANGUAGE", -1, GameStorage::GetLanguage, 0},
        {"KEY_CONTROL_MODE", 99, GameStorage::GetControlMode, 0},
        {"KEY_CONTROL_MODE", -3, GameStorage::GetControlMode, 0},
        {"KEY_AVATAR", 0, GameStorage::GetAvatar, 1},
        {"KEY_AVATAR", INT_MIN, GameStorage::GetAvatar, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        GameStorage::UseStore(m_prefs.get());  // a new session: each finding is logged again
        m_prefs->SetInt(c.key, c.stored);
        // Made right before the reads, so it counts just their warnings. The getter is called
        // twice on purpose: the second read must give the same default but add no second line.
        prefs_log::Recorder log;
        EXPECT_EQ(c.get(), c.expected);
        EXPECT_EQ(c.get(), c.expected);
        EXPECT_EQ(log.Containing(c.key), 1) << "logged once, naming the key";
        EXPECT_EQ(m_prefs->GetInt(c.key), c.stored) << "the stored value is left as it is";
    }
    // 1.f equals a valid mode, yet it is stored as a float; the getter must not convert it to 1.
    m_prefs->SetFloat("KEY_CONTROL_MODE", 1.f);
    EXPECT_EQ(GameStorage::GetControlMode(), 0) << "a value of another kind";
}

TEST_F(GameStorageTest, ArrowPositionsUseOneKeyPairPerDirection) {
    // The row is the direction number the facade takes: 0 left, 1 right, 2 up, 3 down. These names
    // must stay as they are, or layouts already stored would no longer be found.
    const char* keys[4][2] = {{"KEY_LEFT_ARROW_XPOS", "KEY_LEFT_ARROW_YPOS"},
                              {"KEY_RIGHT_ARROW_XPOS", "KEY_RIGHT_ARROW_YPOS"},
                              {"KEY_UP_ARROW_XPOS", "KEY_UP_ARROW_YPOS"},
                              {"KEY_DOWN_ARROW_XPOS", "KEY_DOWN_ARROW_YPOS"}};
    // Each direction and axis gets a different value, direction 2 for instance (2.5, -3.25), so
    // swapped keys would show. The values are exact in binary, which lets the checks compare
    // floats for equality.
    for (int dir = 0; dir < 4; ++dir) GameStorage::SetArrowBtnPos(dir, {dir + 0.5f, -dir - 1.25f});
    for (int dir = 0; dir < 4; ++dir) {
        EXPECT_EQ(m_prefs->KindOf(keys[dir][0]), Prefs::Kind::Float);
        EXPECT_EQ(m_prefs->GetFloat(keys[dir][0]), dir + 0.5f);
        EXPECT_EQ(m_prefs->GetFloat(keys[dir][1]), -dir - 1.25f);
        EXPECT_EQ(GameStorage::GetArrowBtnPos(dir), Vec2(dir + 0.5f, -dir - 1.25f));
    }
    // Four directions with two coordinates each, and no marker key besides them.
    EXPECT_EQ(m_prefs->Keys().size(), 8u);

    // 4 is the first number past the table and -1 lies before it; both must be caught before they
    // are used as an index.
    for (int bad : {7, 4, -1}) {
        EXPECT_EQ(GameStorage::GetArrowBtnPos(bad), Vec2(0, 0)) << bad;
        GameStorage::SetArrowBtnPos(bad, {3, 3});
    }
    EXPECT_EQ(m_prefs->Keys().size(), 8u) << "an unknown direction stores nothing";
}

// A layout is eight coordinates; one missing or unusable (a kill mid-write in an older
// version, an edit in the settings editor) and the buttons keep their scene places, rather
// than some of them jumping to (0, 0) over the others.
TEST_F(GameStorageTest, OnlyAWholeLayoutReadsAsStored) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* key;
        std::function<void(Prefs&, const char*)> spoil;  // null: the layout stays whole
        bool stored;
    };
    // A coordinate counts as unusable when it is missing, of another kind, not finite or too
    // large. The last two rows bracket the size limit: -200000 is refused and -90000 is accepted.
    const Case cases[] = {
        {"KEY_LEFT_ARROW_XPOS", nullptr, true},
        {"KEY_LEFT_ARROW_XPOS", [](Prefs& p, const char* k) { p.DeleteKey(k); }, false},
        {"KEY_DOWN_ARROW_YPOS", [](Prefs& p, const char* k) { p.DeleteKey(k); }, false},
        {"KEY_UP_ARROW_XPOS", [](Prefs& p, const char* k) { p.SetInt(k, 3); }, false},
        {"KEY_RIGHT_ARROW_YPOS", [&](Prefs& p, const char* k) { p.SetFloat(k, inf); }, false},
        {"KEY_RIGHT_ARROW_XPOS", [](Prefs& p, const char* k) { p.SetFloat(k, NAN); }, false},
        {"KEY_UP_ARROW_YPOS", [](Prefs& p, const char* k) { p.SetFloat(k, -2e5f); }, false},
        {"KEY_UP_ARROW_YPOS", [](Prefs& p, const char* k) { p.SetFloat(k, -9e4f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The spoiled key of the previous case goes first, and a new session then lets the same
        // warning be logged again. After that the whole layout is written and one key of it
        // damaged.
        m_prefs->DeleteAll();
        GameStorage::UseStore(m_prefs.get());
        for (int dir = 0; dir < 4; ++dir) GameStorage::SetArrowBtnPos(dir, {10.f * dir, 5});
        // Calling an empty std::function throws, so the row for the whole layout has to be skipped
        // here.
        if (c.spoil) c.spoil(*m_prefs, c.key);
        prefs_log::Recorder log;
        EXPECT_EQ(GameStorage::DidStoreArrowBtnPos(), c.stored);
        // A refused layout logs one warning that names the damaged key, and an accepted one logs
        // none about it.
        EXPECT_EQ(log.Containing(c.key), c.stored ? 0 : 1);
    }
    m_prefs->DeleteAll();
    EXPECT_FALSE(GameStorage::DidStoreArrowBtnPos());
}

// The window the player left: stored whole or not at all, and read back only when whole and
// within the sizes a display can show.
TEST_F(GameStorageTest, TheWindowLeftReadsBackOnlyWhenWholeAndInBounds) {
    EXPECT_FALSE(GameStorage::GetWindowState()) << "nothing stored yet";
    // The width is the figure at fault, but the refusal covers the whole window. Writing the other
    // values alone would leave a state that could not be read back.
    GameStorage::SaveWindowState({100, 600, false});  // too narrow: not stored
    EXPECT_FALSE(m_prefs->HasKey("KEY_WINDOW_WIDTH"));
    GameStorage::SaveWindowState({900, 600, true});
    auto w = GameStorage::GetWindowState();
    // The fields are read through the result below, so an empty one has to end the test here.
    ASSERT_TRUE(w);
    EXPECT_EQ(w->width, 900);
    EXPECT_EQ(w->height, 600);
    EXPECT_TRUE(w->fullscreen);

    struct Case {
        const char* key;
        std::function<void(Prefs&, const char*)> spoil;
    };
    // Each row damages one of the three keys. A width of 900 stored as a float is refused for its
    // kind, though the number is good, and the fullscreen flag must be exactly 0 or 1: a 7 spoils
    // the window, whereas an odd number in a bool setting just reads as false.
    const Case cases[] = {
        {"KEY_WINDOW_HEIGHT", [](Prefs& p, const char* k) { p.DeleteKey(k); }},
        {"KEY_WINDOW_WIDTH", [](Prefs& p, const char* k) { p.SetInt(k, 16384); }},
        {"KEY_WINDOW_HEIGHT", [](Prefs& p, const char* k) { p.SetInt(k, -5); }},
        {"KEY_WINDOW_WIDTH", [](Prefs& p, const char* k) { p.SetFloat(k, 900.f); }},
        {"KEY_WINDOW_FULLSCREEN", [](Prefs& p, const char* k) { p.SetInt(k, 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameStorage::UseStore(m_prefs.get());  // logs again
        // Saving writes all three keys again and so repairs what the previous row damaged. It has
        // to come before the spoiling.
        GameStorage::SaveWindowState({900, 600, false});
        c.spoil(*m_prefs, c.key);
        prefs_log::Recorder log;
        EXPECT_FALSE(GameStorage::GetWindowState());
        EXPECT_EQ(log.Containing("Stored window ignored"), 1);
    }
}

// A saved run that is not whole and valid resumes nothing: a run with 0 lives, or a lives
// count at INT_MAX that overflows at the next life gain, is worse than a new run.
TEST_F(GameStorageTest, ASavedRunOutOfRangeReadsAsNoSavedRun) {
    // The stats belong to a controller and are given valid figures, so what spoils a case is the
    // one key it touches.
    GameplayStats& stats = MakeControllerStats();
    stats.SetCompletedLevels(2);
    stats.SetPlayedTimeInSecs(30.f);
    stats.SetLeftLives(3);
    struct Case {
        const char* key;
        std::function<void(Prefs&, const char*)> spoil;
    };
    // setInt and setFloat build the spoiling function for a value. The inner lambda copies v,
    // because it runs long after the call that made it has returned.
    auto setInt = [](int v) { return [v](Prefs& p, const char* k) { p.SetInt(k, v); }; };
    auto setFloat = [](float v) { return [v](Prefs& p, const char* k) { p.SetFloat(k, v); }; };
    auto remove = [](Prefs& p, const char* k) { p.DeleteKey(k); };
    // The rows cover a missing key, a value of another kind and a value out of range. A played
    // time of 30 stored as an int is refused though the number is fine, and the revived flag
    // accepts 0 and 1 but not 2.
    const Case cases[] = {
        {"KEY_LEFT_LIVES", setInt(INT_MAX)},
        {"KEY_LEFT_LIVES", setInt(0)},
        {"KEY_LEFT_LIVES", setFloat(3.f)},
        {"KEY_LEFT_LIVES", remove},
        {"KEY_COMPLETED_LEVELS", setInt(-1)},
        {"KEY_COMPLETED_LEVELS", remove},
        {"KEY_PLAYED_TIME_IN_SECS", setFloat(NAN)},
        {"KEY_PLAYED_TIME_IN_SECS", setFloat(-1.f)},
        {"KEY_PLAYED_TIME_IN_SECS", setInt(30)},
        {"KEY_COLLECTED_POWERUPS", setInt(INT_MAX)},
        {"KEY_KILLED_GHOSTS", setInt(-5)},
        {"KEY_BEING_REVIVED", setInt(2)},
        {"KEY_IS_HEROIC_MODE", remove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameStorage::UseStore(m_prefs.get());
        // Writes the complete run again, which undoes the damage of the previous row before this
        // row's key is spoiled.
        GameStorage::SaveGameplayStats(stats);
        c.spoil(*m_prefs, c.key);
        GameplayStats loaded;
        prefs_log::Recorder log;
        m_announcedLives.clear();
        // The stats still hold 2 levels, 30 s and 3 lives here, so the zeros below show that the
        // load cleared them. A load that merely skipped a bad run would leave the old figures
        // standing.
        GameStorage::LoadGameplayStats(stats);
        EXPECT_EQ(stats.CompletedLevels(), 0);
        EXPECT_EQ(stats.PlayedTimeInSecs(), 0.f);
        EXPECT_EQ(stats.LeftLives(), 0);
        EXPECT_EQ(log.Containing(c.key), 1) << "the log names what is wrong";
        // One summary line for each load; the key and this text may stand in the same warning.
        EXPECT_EQ(log.Containing("Saved run ignored"), 1);
        // Put the figures back for the next case.
        stats.SetCompletedLevels(2);
        stats.SetPlayedTimeInSecs(30.f);
        stats.SetLeftLives(3);
    }
}

TEST_F(GameStorageTest, ARunIsSavedUnderItsKeysAndLoadedBackWithTwoAnnouncements) {
    GameplayStats& stats = MakeControllerStats();
    stats.SetCompletedLevels(3);
    stats.SetPlayedTimeInSecs(125.75f);
    stats.SetCollectedPowerUps(6);
    stats.SetKilledGhosts(2);
    stats.SetBeingRevived(true);
    stats.SetIsHeroicMode(true);
    // Must follow SetIsHeroicMode, which restarts the lives at 2; set before it, the 1 would be
    // lost.
    stats.SetLeftLives(1);
    GameStorage::SaveGameplayStats(stats);

    // Read through the raw store, so a renamed key or another encoding fails here even if saving
    // and loading still agreed with each other.
    EXPECT_EQ(m_prefs->GetInt("KEY_COMPLETED_LEVELS"), 3);
    EXPECT_EQ(m_prefs->KindOf("KEY_PLAYED_TIME_IN_SECS"), Prefs::Kind::Float);
    EXPECT_EQ(m_prefs->GetFloat("KEY_PLAYED_TIME_IN_SECS"), 125.75f);
    EXPECT_EQ(m_prefs->GetInt("KEY_LEFT_LIVES"), 1);
    EXPECT_EQ(m_prefs->GetInt("KEY_COLLECTED_POWERUPS"), 6);
    EXPECT_EQ(m_prefs->GetInt("KEY_KILLED_GHOSTS"), 2);
    EXPECT_EQ(m_prefs->GetInt("KEY_BEING_REVIVED"), 1);
    EXPECT_EQ(m_prefs->GetInt("KEY_IS_HEROIC_MODE"), 1);

    // Clears the figures in memory, so what is checked afterwards can come from the store alone.
    // Reset announces the lives too, which is why the list is emptied after it.
    stats.Reset();
    m_announcedLives.clear();
    GameStorage::LoadGameplayStats(stats);
    EXPECT_EQ(stats.CompletedLevels(), 3);
    EXPECT_EQ(stats.PlayedTimeInSecs(), 125.75f);
    EXPECT_EQ(stats.CollectedPowerUps(), 6);
    EXPECT_EQ(stats.KilledGhosts(), 2);
    EXPECT_TRUE(stats.BeingRevived());
    EXPECT_TRUE(stats.IsHeroicMode());
    EXPECT_EQ(stats.LeftLives(), 1);
    // The load sets the difficulty first, which announces the 2 start lives of Heroic, and then
    // the stored 1. The other way round, the start lives would overwrite the stored ones.
    EXPECT_EQ(m_announcedLives, (std::vector<int>{kHeroicLives, 1}));
}

TEST_F(GameStorageTest, ClearingTheRunKeepsSettingsUnlockAndLayout) {
    GameStorage::SetLanguage(1);
    GameStorage::SetAvatar(3);
    GameStorage::SetIsAutoRun(false);
    GameStorage::UnlockHeroicMode();
    GameStorage::SetControlMode(1);
    GameStorage::SetIsEnableMusic(false);
    GameStorage::SetIsEnableSound(false);
    GameStorage::SetArrowBtnPos(2, {1, 2});
    // Taken before any run is saved, so this is the exact list of keys that clearing must leave.
    const std::vector<std::string> settings = m_prefs->Keys();

    GameplayStats& stats = MakeControllerStats();
    stats.SetCompletedLevels(2);
    stats.SetPlayedTimeInSecs(9.f);
    stats.SetIsHeroicMode(true);
    GameStorage::SaveGameplayStats(stats);
    // A run takes seven keys, and none of them is shared with a setting.
    ASSERT_EQ(m_prefs->Keys().size(), settings.size() + 7);

    GameStorage::ClearGameplayStats();
    EXPECT_EQ(m_prefs->Keys(), settings);

    m_announcedLives.clear();
    // The stats in memory still hold the cleared run, in Heroic mode, so the load has to reset
    // them itself. With no difficulty stored it picks Normal, which announces 4, and the missing
    // lives then announce 0.
    GameStorage::LoadGameplayStats(stats);
    EXPECT_EQ(stats.CompletedLevels(), 0);
    EXPECT_EQ(stats.PlayedTimeInSecs(), 0.f);
    EXPECT_EQ(stats.CollectedPowerUps(), 0);
    EXPECT_EQ(stats.KilledGhosts(), 0);
    EXPECT_FALSE(stats.BeingRevived());
    EXPECT_FALSE(stats.IsHeroicMode());
    EXPECT_EQ(stats.LeftLives(), 0);
    EXPECT_EQ(m_announcedLives, (std::vector<int>{kNormalLives, 0}));
}

// The new-run reset stores the difficulty before loading: the load takes the difficulty but
// not its start lives, which the reset sets afterwards.
TEST_F(GameStorageTest, ADifficultySetBeforeLoadingGivesItsRecordTheStoredLives) {
    GameplayStats& stats = MakeControllerStats();
    m_announcedLives.clear();
    GameStorage::SetDifficulty(true);
    // SetDifficulty writes this one key and nothing else of a run.
    EXPECT_EQ(m_prefs->Keys(), std::vector<std::string>{"KEY_IS_HEROIC_MODE"});
    // A run that lacks its other keys resumes nothing, but the difficulty is still taken: Heroic
    // announces its 2 start lives, and the lives then drop to 0 because none are stored.
    GameStorage::LoadGameplayStats(stats);
    EXPECT_TRUE(stats.IsHeroicMode());
    EXPECT_EQ(stats.LeftLives(), 0);
    EXPECT_EQ(m_announcedLives, (std::vector<int>{kHeroicLives, 0}));

    GameStorage::SetDifficulty(false);
    // The fallback of -1 shows that Normal is stored as a 0 and not by deleting the key.
    EXPECT_EQ(m_prefs->GetInt("KEY_IS_HEROIC_MODE", -1), 0);
}

TEST_F(GameStorageTest, WithNoStoreReadsAreDefaultsWritesAreDroppedAndItIsLoggedOnce) {
    // Detaches the fixture's store but does not free it, so the end of the test can check that no
    // write reached it.
    GameStorage::UseStore(nullptr);
    int errors = 0;
    // A handler of its own, because the Recorder keeps warnings and a missing store is logged as
    // an error.
    auto id =
        engine::Log::AddHandler([&](const std::string& m, const std::string&, engine::LogType t) {
            errors += t == engine::LogType::Error && m.find("GameStorage") != std::string::npos;
        });
    // Six calls without a store, reads and writes mixed, share a single error line.
    GameStorage::SetAvatar(4);
    GameStorage::SetArrowBtnPos(0, {1, 1});
    EXPECT_EQ(GameStorage::GetAvatar(), 1);
    EXPECT_TRUE(GameStorage::IsEnableMusic());
    EXPECT_FALSE(GameStorage::DidStoreArrowBtnPos());
    GameStorage::ClearGameplayStats();
    // The handler refers to the local counter, so it has to go before the test returns.
    engine::Log::RemoveHandler(id);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(m_prefs->Keys().empty());
}

}  // namespace
