// Values, kinds, deletion and persistence of the settings store.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "PrefsTestSupport.h"
#include "engine/prefs/Prefs.h"

using engine::Prefs;
using prefs_test::LogRecorder;
using prefs_test::ScratchDir;

namespace {

// Values that tend to get lost on the way to a file and back.
void WriteSamples(Prefs& p) {
    p.SetInt("int.max", std::numeric_limits<int>::max());
    p.SetInt("int.min", std::numeric_limits<int>::min());
    // Zero is also what a missing key answers, so it is read back with 9 as the default to tell
    // the two apart.
    p.SetInt("int.zero", 0);
    p.SetFloat("float.tenth", 0.1f);
    // Compares equal to plain zero, so only its sign bit can show whether it survived.
    p.SetFloat("float.negzero", -0.0f);
    p.SetFloat("float.inf", std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself and needs isnan for the check. SQLite turns a NaN bound as a
    // real into NULL, so it takes care to keep one.
    p.SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
    // The smallest positive float; it becomes zero wherever such tiny values are flushed.
    p.SetFloat("float.tiny", std::numeric_limits<float>::denorm_min());
    p.SetString("text.empty", "");
    p.SetString("text.vi", "Tiếng Việt – chuột");
    // The length is given because a string built from the literal alone would end at the zero byte
    // and hold just "a".
    p.SetString("text.nul", std::string("a\0b", 3));
    // Keys come from the settings editor: nothing in them may be taken for SQL.
    p.SetString("'); DROP TABLE prefs; --", "still here");
    // The empty string is a valid key like the others.
    p.SetInt("", 42);
}

void ExpectSamples(const Prefs& p) {
    EXPECT_EQ(p.GetInt("int.max"), std::numeric_limits<int>::max());
    EXPECT_EQ(p.GetInt("int.min"), std::numeric_limits<int>::min());
    EXPECT_EQ(p.GetInt("int.zero", 9), 0);
    // Compares the bits, so that even a rounding in the last place on the way through the file
    // would show.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(p.GetFloat("float.tenth")),
              std::bit_cast<std::uint32_t>(0.1f));
    EXPECT_TRUE(std::signbit(p.GetFloat("float.negzero", 1.f)));
    EXPECT_EQ(p.GetFloat("float.inf"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(p.GetFloat("float.nan")));
    EXPECT_EQ(p.GetFloat("float.tiny"), std::numeric_limits<float>::denorm_min());
    // The default differs from the stored text, so an empty value is not mistaken for a missing
    // key.
    EXPECT_EQ(p.GetString("text.empty", "default"), "");
    EXPECT_EQ(p.GetString("text.vi"), "Tiếng Việt – chuột");
    EXPECT_EQ(p.GetString("text.nul"), std::string("a\0b", 3));
    EXPECT_EQ(p.GetString("'); DROP TABLE prefs; --"), "still here");
    EXPECT_EQ(p.GetInt(""), 42);
    // Three ints, five floats, three texts, the key that looks like SQL and the empty key. A lost
    // or an extra key changes the count.
    EXPECT_EQ(p.Keys().size(), 13u);
}

class PrefsFileTest : public ::testing::Test {
protected:
    ScratchDir m_scratch;
    // Built from `m_scratch`, which therefore has to be declared first.
    std::string m_path = m_scratch.File("settings.db");
};

TEST(PrefsTest, MissingKeysAnswerTheReadsDefault) {
    auto p = Prefs::OpenInMemory();
    EXPECT_FALSE(p->IsPersistent());
    // An empty path goes with a store that is not persistent; the test of an unusable location
    // expects the same.
    EXPECT_EQ(p->Path(), "");
    EXPECT_EQ(p->GetInt("x"), 0);
    EXPECT_EQ(p->GetInt("x", 7), 7);
    EXPECT_EQ(p->GetFloat("x", 2.5f), 2.5f);
    EXPECT_EQ(p->GetString("x", "d"), "d");
    EXPECT_FALSE(p->HasKey("x"));
    EXPECT_FALSE(p->KindOf("x").has_value());
    EXPECT_TRUE(p->Keys().empty());
}

TEST_F(PrefsFileTest, ValuesSurviveReopenUnchanged) {
    {
        // The scope closes the store before the file is opened again. With the first one still
        // alive, the second would find the file in use and run in memory.
        auto p = Prefs::Open(m_path);
        ASSERT_TRUE(p->IsPersistent());
        EXPECT_EQ(p->Path(), m_path);
        WriteSamples(*p);
        // Checked on the live store as well, so a failure tells whether a value was lost in memory
        // or on the way through the file.
        ExpectSamples(*p);
    }
    auto p = Prefs::Open(m_path);
    ASSERT_TRUE(p->IsPersistent());
    ExpectSamples(*p);
    EXPECT_TRUE(m_scratch.FilesStartingWith("settings.db.damaged").empty());
}

TEST_F(PrefsFileTest, AKeyHasOneKindAndOtherKindsReadAsDefault) {
    {
        auto p = Prefs::Open(m_path);
        p->SetInt("k", 5);
        EXPECT_EQ(p->KindOf("k"), Prefs::Kind::Int);
        EXPECT_EQ(p->GetFloat("k", 2.5f), 2.5f);
        EXPECT_EQ(p->GetString("k", "d"), "d");
        p->SetString("k", "5");  // a write of another kind replaces the kind
        // The text "5" is not converted to a number: a read of another kind answers its default,
        // just as for a missing key.
        EXPECT_EQ(p->GetInt("k", -1), -1);
        p->SetFloat("f", 1.5f);
        // Nor is 1.5 rounded to 1 or 2.
        EXPECT_EQ(p->GetInt("f", -1), -1);
    }
    auto p = Prefs::Open(m_path);
    EXPECT_EQ(p->KindOf("k"), Prefs::Kind::String);
    EXPECT_EQ(p->GetString("k"), "5");
    EXPECT_EQ(p->GetInt("k", -1), -1);
    EXPECT_EQ(p->KindOf("f"), Prefs::Kind::Float);
    EXPECT_EQ(p->GetFloat("f"), 1.5f);
}

TEST_F(PrefsFileTest, DeletionsAreKeptAcrossReopen) {
    {
        auto p = Prefs::Open(m_path);
        p->SetInt("b", 1);
        p->SetInt("a", 2);
        p->SetString("c", "x");
        p->DeleteKey("b");
        // Deleting a key that does not exist changes nothing.
        p->DeleteKey("never-there");
        // Keys come back sorted, not in the order they were written: b, a and c went in.
        EXPECT_EQ(p->Keys(), (std::vector<std::string>{"a", "c"}));
    }
    {
        auto p = Prefs::Open(m_path);
        EXPECT_EQ(p->Keys(), (std::vector<std::string>{"a", "c"}));
        EXPECT_FALSE(p->HasKey("b"));
        p->DeleteAll();
        EXPECT_TRUE(p->Keys().empty());
        p->SetInt("after", 3);  // the store stays usable after being emptied
    }
    auto p = Prefs::Open(m_path);
    EXPECT_EQ(p->Keys(), std::vector<std::string>{"after"});
}

// Outside the test, so that the hook, a lambda without captures, can reach it.
int g_statements = 0;

// Nested batches reach the file once, when the outermost ends, in one transaction; a delete
// of everything inside a batch comes before the writes that follow it.
TEST_F(PrefsFileTest, ABatchReachesTheFileWhenTheOutermostEnds) {
    {
        auto p = Prefs::Open(m_path);
        p->SetInt("old", 1);
        p->SetInt("gone", 1);
        // Set after the first two writes, which go to the file at once and are not to be counted.
        Prefs::SetStatementHookForTesting([](int) { ++g_statements; });
        g_statements = 0;
        {
            // Batches end with their scope, so the inner one closes first and must leave the
            // writing to this one.
            Prefs::Batch outer(p.get());
            p->DeleteAll();
            p->SetInt("a", 1);
            {
                Prefs::Batch inner(p.get());
                p->SetFloat("b", 2.f);
                p->DeleteKey("a");
            }
            EXPECT_EQ(g_statements, 0) << "nothing written before the outer batch ends";
            EXPECT_EQ(p->Keys(), std::vector<std::string>{"b"}) << "reads see the batch at once";
            p->SetInt("old", 5);
        }
        // `a` was set and then deleted, yet costs one statement, since just its last state goes to
        // the file. `gone` needs none of its own because the delete of everything covers it.
        EXPECT_EQ(g_statements, 4) << "delete all, a, b, old";
        Prefs::Batch nothing(nullptr);  // a batch of no store does nothing
        // The hook outlives this store, so it is taken out before other stores run.
        Prefs::SetStatementHookForTesting(nullptr);
    }
    auto p = Prefs::Open(m_path);
    // `old` is there with its new value only if the delete of everything reached the file before
    // it; the other order would have removed it.
    EXPECT_EQ(p->Keys(), (std::vector<std::string>{"b", "old"}));
    EXPECT_EQ(p->GetInt("old"), 5);
}

TEST_F(PrefsFileTest, MissingParentFoldersAreCreated) {
    std::string nested = m_scratch.File("a/b/c/settings.db");
    {
        auto p = Prefs::Open(nested);
        ASSERT_TRUE(p->IsPersistent());
        p->SetInt("x", 1);
    }
    // Opened as a temporary after the first store has closed, so the value has to come from the
    // file.
    EXPECT_EQ(Prefs::Open(nested)->GetInt("x"), 1);
}

TEST_F(PrefsFileTest, AnUnusableLocationKeepsValuesInMemoryAndSaysSo) {
    // A plain file where a folder is needed makes the path unusable for any user, whereas missing
    // permissions would not stop root.
    prefs_test::WriteBytes(m_scratch.File("plainfile"), "not a folder");
    LogRecorder log;
    auto p = Prefs::Open(m_scratch.File("plainfile/settings.db"));
    EXPECT_FALSE(p->IsPersistent());
    EXPECT_EQ(p->Path(), "");
    EXPECT_EQ(log.CountContaining(engine::LogType::Error, "plainfile"), 1);
    p->SetInt("x", 4);
    EXPECT_EQ(p->GetInt("x"), 4);
    // The file in the way is not replaced or moved to make room for the folder.
    EXPECT_EQ(prefs_test::ReadBytes(m_scratch.File("plainfile")), "not a folder");
}

// A second copy of the game must neither share the file (it would undo the other's writes)
// nor take it for damaged and move it away.
TEST_F(PrefsFileTest, AFileInUseIsLeftAloneAndTheSecondStoreRunsInMemory) {
    auto first = Prefs::Open(m_path);
    first->SetInt("x", 1);
    // Recording starts after the first store is open, so the single error can only come from the
    // second.
    LogRecorder log;
    auto second = Prefs::Open(m_path);
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_EQ(log.CountContaining(engine::LogType::Error, m_path), 1);
    EXPECT_TRUE(m_scratch.FilesStartingWith("settings.db.damaged").empty());
    // The first store still owns the file, and the failed second opening must not have disturbed
    // its writes.
    first->SetInt("x", 2);
    // Releases the file. Otherwise the opening below would run in memory too and answer 0.
    first.reset();
    EXPECT_EQ(Prefs::Open(m_path)->GetInt("x"), 2);
}

TEST(PrefsTest, DefaultLocations) {
    ScratchDir scratch;
    ::setenv("XDG_DATA_HOME", scratch.Dir().c_str(), 1);  // keep SDL out of the real home
    EXPECT_EQ(Prefs::DefaultPath(), (scratch.Dir() / "mousetrail/mousetrail/settings.db").string());
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::PathInDirectory("/tmp/run"), "/tmp/run/settings.db");
    // A slash at the end of the folder is not doubled.
    EXPECT_EQ(Prefs::PathInDirectory("/tmp/run/"), "/tmp/run/settings.db");
}

}  // namespace
