// The local game service's file: ranks and pages on a board of a few hundred players with
// many ties, kept scores, what survives reopening and a damaged file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/GameServiceStore.h"
#include "support/Harness.h"
#include "support/LogRecorder.h"

using engine::GameServiceStore;

namespace {

// Plays the same submissions into the ranking store and into a plain in-memory model, then
// compares ranks, pages and best scores. The fixture fills both with 300 players and keeps the
// model's sorted ids in `order`, so `order[i]` is the player expected at rank i + 1; a test that
// submits more has to feed both sides and rebuild `order`. The remaining tests do without the
// model and use small stores, in memory or in a temporary folder where a file is closed, altered
// and opened again.
const std::string kBoard = "board";

// The board as the players expect it: best score first, equal scores in the order they were
// reached; a score that does not beat a player's best changes nothing.
struct Model {
    struct Best {
        std::int64_t score;
        int reached;
    };
    std::map<std::string, Best> best;
    // Counts accepted improvements, not calls, so no two entries share a `reached` and the sort in
    // Order never meets a real tie.
    int clock = 0;
    void Submit(const std::string& id, std::int64_t score) {
        auto it = best.find(id);
        // Equality returns too: a player who repeats his best keeps his earlier tick, and with it
        // his place among equals.
        if (it != best.end() && it->second.score >= score) return;
        // An improvement takes a fresh tick, which puts the player behind everyone who already
        // holds that score.
        best[id] = {score, ++clock};
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> ids;
        for (auto& [id, b] : best) ids.push_back(id);
        std::sort(ids.begin(), ids.end(), [&](const std::string& a, const std::string& b) {
            const Best &x = best.at(a), &y = best.at(b);
            return x.score != y.score ? x.score > y.score : x.reached < y.reached;
        });
        return ids;
    }
};

// 300 players with scores of 0..24 (a dozen per score), submitted in a shuffled order, a third
// of them improving later and some equalling their best.
class BoardTest : public ::testing::Test {
protected:
    std::unique_ptr<GameServiceStore> store = GameServiceStore::OpenInMemory();
    Model model;
    std::vector<std::string> order;

    void SetUp() override {
        // A fixed seed, so repeated runs of one build play the same submissions and a failure can
        // be reproduced.
        std::mt19937 random(7);
        std::vector<std::string> ids;
        for (int i = 0; i < 300; ++i) ids.push_back("p" + std::to_string(i));
        std::shuffle(ids.begin(), ids.end(), random);
        // Both sides must see the same calls in the same order, or they would disagree on who
        // reached a score first. ASSERT_TRUE leaves only this lambda: the loops below run on after
        // a refusal, but the failure keeps the test body from starting.
        auto submit = [&](const std::string& id, std::int64_t score) {
            model.Submit(id, score);
            ASSERT_TRUE(store->SubmitScore(kBoard, id, score));
        };
        for (const std::string& id : ids) submit(id, std::int64_t(random() % 25));
        // Every third id, 100 players. The new draw can also be lower than or equal to the old
        // one, and then both sides have to ignore it.
        for (size_t i = 0; i < ids.size(); i += 3) submit(ids[i], std::int64_t(random() % 25));
        // Ids 1, 8, 15 and so on up to 295, 43 players, submit exactly their best again. None of
        // them may lose his place among equals by it.
        for (size_t i = 1; i < ids.size(); i += 7) submit(ids[i], model.best[ids[i]].score);
        order = model.Order();
    }
};

// Ranks are distinct even within a tie: of two players sharing the top score, the one who had it
// first is 1 and the other 2, not both 1.
TEST_F(BoardTest, EveryRankAndTheTopPageFollowScoresThenWhoReachedThemFirst) {
    ASSERT_EQ(store->EntryCount(kBoard), 300);
    for (size_t i = 0; i < order.size(); ++i)
        ASSERT_EQ(store->Rank(kBoard, order[i]), std::int64_t(i) + 1) << order[i];
    auto top = store->TopPage(kBoard, 20);
    ASSERT_EQ(top.size(), 20u);
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].playerId, order[i]);
        EXPECT_EQ(top[i].rank, std::int64_t(i) + 1);
        EXPECT_EQ(top[i].score, model.best[order[i]].score);
    }
    // A player without a score on the board has no rank at all, rather than 0 or the last one.
    // That also holds for a player who is known on a different board.
    EXPECT_FALSE(store->Rank(kBoard, "nobody").has_value());
    EXPECT_FALSE(store->Rank("another board", order[0]).has_value());
}

// An even page puts its extra row below the player: for 20 rows (20 - 1) / 2 = 9 stand above him
// and 10 below, while 21 rows give 10 on each side. Near an end the page shifts instead of
// shrinking: rank 295 with 20 rows gets ranks 281 to 300, so he sits at row 14.
TEST_F(BoardTest, ThePageAroundAPlayerIsCentredWhereTheEndsAllow) {
    struct Case {
        int rank;        // the player's
        int count;       // rows asked for
        int expectedAt;  // his row in the page
    };
    const Case cases[] = {
        {1, 20, 0},    {3, 20, 2},  {150, 20, 9}, {150, 21, 10}, {295, 20, 14},
        {300, 20, 19}, {150, 1, 0}, {2, 300, 1},  {1, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank) + ", " + std::to_string(c.count) + " rows");
        const std::string& me = order[size_t(c.rank - 1)];
        auto page = store->PageAround(kBoard, me, c.count);
        // A page is cut to the board, so 500 rows asked for give 300. The assertion also guards
        // the index on the next line.
        ASSERT_EQ(page.size(), size_t(std::min(c.count, 300)));
        ASSERT_EQ(page[size_t(c.expectedAt)].playerId, me);
        for (size_t i = 0; i < page.size(); ++i) {
            // The first row's rank follows from the player's: 150 - 9 = 141, so row i must hold
            // rank 141 + i.
            std::int64_t rank = c.rank - c.expectedAt + std::int64_t(i);
            EXPECT_EQ(page[i].rank, rank);
            EXPECT_EQ(page[i].playerId, order[size_t(rank - 1)]);
        }
    }
    EXPECT_TRUE(store->PageAround(kBoard, "nobody", 20).empty());
}

TEST_F(BoardTest, ABetterScoreMovesAPlayerBehindThoseWhoReachedItEarlier) {
    const std::string last = order.back();  // a copy: `order` is rebuilt below
    std::int64_t topScore = model.best[order[0]].score;
    model.Submit(last, topScore);
    ASSERT_TRUE(store->SubmitScore(kBoard, last, topScore));
    order = model.Order();
    // A 0-based position, hence the + 1 where it is compared with a rank.
    auto moved = std::find(order.begin(), order.end(), last) - order.begin();
    EXPECT_GT(moved, 0);  // behind the ones who had it first
    EXPECT_EQ(store->Rank(kBoard, last), moved + 1);
    // The players he overtook each slip by one, so the former 299th is now 300th and no gap is
    // left at the bottom.
    EXPECT_EQ(store->Rank(kBoard, order.back()), 300);
    // A lower score changes nothing.
    ASSERT_TRUE(store->SubmitScore(kBoard, last, topScore - 5));
    EXPECT_EQ(store->BestScore(kBoard, last), topScore);
    EXPECT_EQ(store->Rank(kBoard, last), moved + 1);
}

// The pairs 255/256 and 65535/65536 straddle byte boundaries, where a comparison of bytes in the
// wrong order would swap them. The array rises, so p7 with INT64_MAX has rank 8 - 7 = 1 and p0
// with INT64_MIN has rank 8.
TEST(GameServiceStoreTest, ExtremeScoresRankInOrder) {
    auto store = GameServiceStore::OpenInMemory();
    const std::int64_t scores[] = {INT64_MIN, -1, 0, 255, 256, 65535, 65536, INT64_MAX};
    for (size_t i = 0; i < std::size(scores); ++i)
        ASSERT_TRUE(store->SubmitScore(kBoard, "p" + std::to_string(i), scores[i]));
    for (size_t i = 0; i < std::size(scores); ++i)
        EXPECT_EQ(store->Rank(kBoard, "p" + std::to_string(i)),
                  std::int64_t(std::size(scores) - i));
}

TEST(GameServiceStoreTest, KeptScoresArePostedOnceAndTheBestOfThemCounts) {
    auto store = GameServiceStore::OpenInMemory();
    ASSERT_TRUE(store->SubmitScore(kBoard, "me", 8));
    for (std::int64_t s : {5, 12, 7}) ASSERT_TRUE(store->KeepPending(kBoard, "me", s));
    ASSERT_TRUE(store->KeepPending("weekly", "me", 3));
    auto pending = store->PendingScores("me");
    // One entry per board, not per kept score: 5, 12 and 7 collapse into 12, and `weekly` adds the
    // second entry.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].leaderboardId, kBoard);
    EXPECT_EQ(pending[0].score, 12);
    EXPECT_EQ(store->BestScore(kBoard, "me"), 8);  // not posted yet

    // The result counts posted entries, one for each of the two boards. They leave the pending
    // list with it, so the second call below returns 0.
    EXPECT_EQ(store->PostPending("me"), 2);
    EXPECT_EQ(store->BestScore(kBoard, "me"), 12);
    EXPECT_EQ(store->BestScore("weekly", "me"), 3);
    EXPECT_TRUE(store->PendingScores("me").empty());
    EXPECT_EQ(store->PostPending("me"), 0);
}

TEST(GameServiceStoreTest, PlayersAndScoresSurviveReopeningAndTheNameFollowsTheLogin) {
    testing_support::TempDir dir;
    const std::string path = dir.File("service/game_service.db");
    std::string id;
    {
        // The scope closes the store, so the next Open has to take its answers from the file.
        auto store = GameServiceStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        id = store->LocalPlayerId("ann");
        ASSERT_FALSE(id.empty());
        ASSERT_TRUE(store->SubmitScore(kBoard, id, 40));
        ASSERT_TRUE(store->SubmitScore(kBoard, "rival", 50));
        ASSERT_TRUE(store->SetPlayer("rival", "Rival"));
        ASSERT_TRUE(store->KeepPending(kBoard, id, 45));
    }
    {
        auto store = GameServiceStore::Open(path);
        // A different login name yields the same id: the local player belongs to the file, not to
        // the name.
        EXPECT_EQ(store->LocalPlayerId("annie"), id);
        EXPECT_EQ(store->DisplayName(id), "annie");  // not renamed: follows the login
        EXPECT_EQ(store->DisplayName("rival"), "Rival");
        EXPECT_EQ(store->Rank(kBoard, id), 2);
        EXPECT_EQ(store->PendingScores(id).size(), 1u);
        // The last argument marks the name as chosen by the player. From then on a login no longer
        // replaces it, as the third opening shows.
        ASSERT_TRUE(store->SetPlayer(id, "Mouse Queen", true));
    }
    auto store = GameServiceStore::Open(path);
    EXPECT_EQ(store->LocalPlayerId("ann"), id);
    EXPECT_EQ(store->DisplayName(id), "Mouse Queen");
}

// A file whose scores were edited behind the service's back (here: one row deleted).
TEST(GameServiceStoreTest, RanksAreCountedAgainWhenTheScoresWereEditedByHand) {
    testing_support::TempDir dir;
    const std::string path = dir.File("game_service.db");
    {
        auto store = GameServiceStore::Open(path);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(store->SubmitScore(kBoard, "p" + std::to_string(i), 10 * i));
    }
    // Plain SQLite goes around the store's own bookkeeping. This happens while no store is open,
    // and the connection is closed again before the next one opens.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "DELETE FROM scores WHERE player_id = 'p3'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    // Recording starts before Open, because the recount and its warning happen while opening.
    testing_support::LogRecorder log;
    auto store = GameServiceStore::Open(path);
    EXPECT_EQ(log.Containing(engine::LogType::Warning, "counted again").size(), 1u);
    // p4 with 40 leads, and p2 with 20 moves up to the place of the deleted p3 with 30. Without a
    // recount he would still be third.
    EXPECT_EQ(store->Rank(kBoard, "p2"), 2);
    EXPECT_EQ(store->EntryCount(kBoard), 4);
}

TEST(GameServiceStoreTest, ADamagedFileIsMovedAsideAndTheServiceStartsEmpty) {
    testing_support::TempDir dir;
    const std::string path = dir.File("game_service.db");
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before Open looks at it.
    std::ofstream(path) << "this is not a database, though it is long enough to look like one"
                        << std::string(4096, 'x');
    testing_support::LogRecorder log;
    auto store = GameServiceStore::Open(path);
    // Taken right after opening, so that the count below covers the opening alone and not the
    // submission.
    auto errors = log.Containing(engine::LogType::Error, "");
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->SubmitScore(kBoard, "me", 1));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("moved it to"), std::string::npos) << errors[0];
    // rfind from position 0 can only match at the very start, so the comparison with 0 is a prefix
    // test that adds 1 or 0.
    int aside = 0;
    for (auto& f : std::filesystem::directory_iterator(dir.Path()))
        aside += f.path().filename().string().rfind("game_service.db.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

}  // namespace
