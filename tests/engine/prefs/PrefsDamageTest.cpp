// A settings file that cannot be read is moved aside, byte for byte, and the game starts on
// defaults with a fresh file in its place.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "PrefsTestSupport.h"
#include "engine/prefs/Prefs.h"

using engine::LogType;
using engine::Prefs;
using prefs_test::LogRecorder;
using prefs_test::ReadBytes;
using prefs_test::ScratchDir;
using prefs_test::WriteBytes;

namespace {

// Opens the settings store on files damaged in different ways and checks that the old bytes
// survive under a new name while an empty store takes the old path. The parameterised test lets a
// maker from the case table put the file in place, notes its bytes and then opens it. Makers write
// garbage, cut or overwrite a genuine store, or run SQL to build valid databases of the wrong
// shape. Two further tests cover repeated damage and a log file lying beside the damaged one.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store of several pages, written by the game itself.
std::string GoodStoreBytes(const ScratchDir& scratch) {
    // Another name than the tested file's, so it neither stands in its way nor matches the prefix
    // by which moved files are found.
    std::string path = scratch.File("good.db");
    {
        // The store is closed before its bytes are read, so that the copy is complete. The values
        // alone make 200 * 100 = 20000 bytes, well past the 12288 that one of the makers
        // overwrites up to.
        auto p = Prefs::Open(path);
        for (int i = 0; i < 200; ++i)
            p->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    return ReadBytes(path);
}

struct DamageCase {
    // Becomes part of the test's name, so it has to be unique and may hold only letters, digits
    // and underscores.
    const char* name;
    // Puts the damaged file at `path`.
    std::function<void(const ScratchDir&, const std::string& path)> make;
};

const DamageCase kCases[] = {
    {"Garbage",
     [](const ScratchDir&, const std::string& path) {
         std::string bytes;
         // A fixed pattern, the same on each run. It begins with a zero byte, so it cannot pass
         // for the text that opens an SQLite file.
         for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919) % 251);
         WriteBytes(path, bytes);
     }},
    {"ShortText", [](const ScratchDir&, const std::string& path) { WriteBytes(path, "oops\n"); }},
    {"TruncatedToHalf",
     [](const ScratchDir& s, const std::string& path) {
         std::string good = GoodStoreBytes(s);
         // The header survives and still describes the full size, but the later pages are gone.
         WriteBytes(path, good.substr(0, good.size() / 2));
     }},
    {"TruncatedInsideTheHeader",
     [](const ScratchDir& s, const std::string& path) {
         // An SQLite header takes 100 bytes, so 60 end in the middle of it.
         WriteBytes(path, GoodStoreBytes(s).substr(0, 60));
     }},
    {"PagesOverwritten",
     [](const ScratchDir& s, const std::string& path) {
         std::string good = GoodStoreBytes(s);
         // The first page, header included, stays intact, so the file still looks like a database.
         // With pages of 4096 bytes the damage runs from byte 100 of the second page to the end of
         // the third.
         for (size_t i = 4096 + 100; i < 4096 * 3; ++i) good[i] = '\xA5';
         WriteBytes(path, good);
     }},
    {"ForeignTables",
     [](const ScratchDir&, const std::string& path) {
         // A perfectly readable database: only its contents show that it holds no settings.
         RunSql(path,
                "CREATE TABLE scores (name TEXT, score INTEGER);"
                "INSERT INTO scores VALUES ('someone', 1200);");
     }},
    {"OurTableNameOtherColumns",
     [](const ScratchDir&, const std::string& path) {
         // The right table name and a version number are not enough; the columns have to fit as
         // well.
         RunSql(path,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY, value BLOB);"
                "INSERT INTO prefs VALUES ('KEY_AVATAR', x'02'); PRAGMA user_version=1;");
     }},
    {"UnknownLayoutVersion",
     [](const ScratchDir&, const std::string& path) {
         RunSql(path,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                "int_value INTEGER, real_value REAL, text_value TEXT);"
                "INSERT INTO prefs VALUES ('KEY_AVATAR', 0, 2, NULL, NULL);"
                "PRAGMA user_version=7;");
     }},
};

class PrefsDamageTest : public ::testing::TestWithParam<DamageCase> {
protected:
    ScratchDir m_scratch;
    // Built from `m_scratch`, which therefore has to be declared first.
    std::string m_path = m_scratch.File("settings.db");
};

TEST_P(PrefsDamageTest, IsMovedAsideAndTheGameStartsOnDefaults) {
    GetParam().make(m_scratch, m_path);
    // Read before opening, because Open moves the file away.
    const std::string original = ReadBytes(m_path);
    // An assertion that fails in a maker's helper ends only that helper, so this stops the test if
    // no file was made.
    ASSERT_FALSE(original.empty());

    LogRecorder log;
    {
        auto p = Prefs::Open(m_path);
        ASSERT_TRUE(p->IsPersistent());
        EXPECT_EQ(p->Path(), m_path);
        EXPECT_TRUE(p->Keys().empty());
        // Some of the damaged files hold 2 under this key. Getting the default 1 shows that
        // nothing was taken over from them.
        EXPECT_EQ(p->GetInt("KEY_AVATAR", 1), 1);
        p->SetInt("KEY_AVATAR", 3);
    }

    auto moved = m_scratch.FilesStartingWith("settings.db.damaged-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0]), original);
    EXPECT_EQ(log.CountContaining(LogType::Error, moved[0]), 1) << "the log names the new name";

    // The fresh file is a sound store: it reopens without another move.
    auto p = Prefs::Open(m_path);
    EXPECT_EQ(p->GetInt("KEY_AVATAR"), 3);
    EXPECT_EQ(m_scratch.FilesStartingWith("settings.db.damaged-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsDamageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsDamageTest, ARepeatedDamageNeverOverwritesAnEarlierCopy) {
    ScratchDir scratch;
    std::string path = scratch.File("settings.db");
    LogRecorder log;
    // Each round writes its damage over the fresh store that the round before left at this path.
    for (const char* bytes : {"first damage", "second damage", "third damage"}) {
        WriteBytes(path, bytes);
        // The store is a temporary and is closed at the end of the statement, so the next round
        // can replace the file.
        ASSERT_TRUE(Prefs::Open(path)->IsPersistent());
    }
    auto moved = scratch.FilesStartingWith("settings.db.damaged-");
    ASSERT_EQ(moved.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& m : moved) contents.push_back(ReadBytes(m));
    // Sorted, so the check depends on the contents alone and not on how the moved files are named.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents,
              (std::vector<std::string>{"first damage", "second damage", "third damage"}));
}

// A write-ahead log left beside a damaged file belongs to it: it moves along, and is not
// replayed into the fresh store.
TEST(PrefsDamageTest, TheJournalFilesMoveWithTheDamagedFile) {
    ScratchDir scratch;
    std::string path = scratch.File("settings.db");
    WriteBytes(path, "garbage");
    WriteBytes(path + "-wal", "old log");
    LogRecorder log;
    ASSERT_TRUE(Prefs::Open(path)->IsPersistent());
    auto moved = scratch.FilesStartingWith("settings.db.damaged-");
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(ReadBytes(moved[0]), "garbage");
    // The suffix goes behind the new name, so SQLite would still find the log that belongs to the
    // moved file.
    EXPECT_EQ(moved[1], moved[0] + "-wal");
    EXPECT_EQ(ReadBytes(moved[1]), "old log");
}

}  // namespace
