// The game-service gateway: sign-in states with overlapping attempts, posting, the one- or
// two-page leaderboard fetch over a scripted client, the simulated source, its configuration,
// and the whole path over the local service across a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/GameServiceClient.h"
#include "engine/platform/LocalGameService.h"
#include "game/state/ConfigReader.h"
#include "services/MyPlayGameServices.h"
#include "support/Harness.h"
#include "support/LogRecorder.h"

using namespace engine;

namespace {

const std::string kConfigPath = std::string(MT_ASSET_DIR) + "/config/game_service.json";

// A client whose answers the test gives, in the order the requests came.
struct ScriptedClient : GameServiceClient {
    // What one LoadScores call asked for, with its callback. The test plays the server by calling
    // done when it wants the answer to arrive; the collection and the time span are not recorded.
    struct PageRequest {
        ScoreStart start;
        int rows;
        std::string board;
        std::function<void(const ScorePage&)> done;
    };
    bool activated = false;
    // Gates both LocalUserName and LocalUserId: while false they return empty strings, so no row
    // of a page carrying the id "me" can match the local user.
    bool signedIn = false;
    // Doubles as the table of known profiles. An id that is not in it, such as "stranger", gets no
    // profile, which is how a row ends up with an empty name.
    std::map<std::string, std::string> names{{"me", "Ann"}, {"a", "Bo"}, {"b", "Cy"}};
    // One pending callback for each attempt, oldest first. Keeping them apart lets a test answer
    // the second attempt before the first.
    std::vector<std::function<void(bool)>> signIns;
    std::vector<std::pair<std::int64_t, std::string>> reports;
    std::vector<std::function<void(bool)>> reportAnswers;
    std::vector<PageRequest> pages;
    int userRequests = 0;

    void Activate() override { activated = true; }
    // Stores the callback without answering, so the gateway stays in Signing until AnswerSignIn is
    // called.
    void Authenticate(std::function<void(bool)> done) override { signIns.push_back(done); }
    std::string LocalUserName() const override { return signedIn ? names.at("me") : ""; }
    std::string LocalUserId() const override { return signedIn ? "me" : ""; }
    void ReportScore(std::int64_t score, const std::string& board,
                     std::function<void(bool)> done) override {
        reports.push_back({score, board});
        reportAnswers.push_back(done);
    }
    void LoadScores(const std::string& board, ScoreStart start, int rows, ScoreCollection,
                    ScoreTimeSpan, std::function<void(const ScorePage&)> done) override {
        pages.push_back({start, rows, board, done});
    }
    // Answers before it returns, unlike the score requests. Calling a page's done therefore
    // carries the fetch through its name lookup to the next page request or the final callback,
    // and a test can check the outcome on the next line without running frames. Unknown ids are
    // left out, so the answer can be shorter than the list asked for.
    void LoadUsers(const std::vector<std::string>& ids,
                   std::function<void(const std::vector<UserProfile>&)> done) override {
        ++userRequests;
        std::vector<UserProfile> users;
        for (const std::string& id : ids)
            if (auto it = names.find(id); it != names.end()) users.push_back({id, it->second});
        done(users);
    }
    void AnswerSignIn(size_t attempt, bool ok) {
        // Set before the callback runs, because the callback may ask for the user's name and id.
        // It never goes back to false: a late failure does not sign out a user whom another
        // attempt signed in.
        signedIn = signedIn || ok;
        // The index counts from the last time signIns was cleared; at() throws if no such attempt
        // was started.
        signIns.at(attempt)(ok);
    }
};

// Builds an answer to LoadScores. Each score reads as user id, rank, value. Status and validity
// are separate, so a page can report Success and still be invalid.
ScorePage Page(std::vector<Score> scores, ResponseStatus status = ResponseStatus::Success,
               bool valid = true) {
    return {status, valid, std::move(scores)};
}

class MyPlayGameServicesTest : public ::testing::Test {
protected:
    testing_support::Headless h;
    ScriptedClient client;
    MyPlayGameServices* services = nullptr;
    // The results of finished sign-ins in the order they were reported, which is the order of the
    // answers, not of the attempts.
    std::vector<bool> doneSigning;

    void SetUp() override {
        GameObject& o = h.rt.CreateObject("PlayGameServices");
        // The fields are filled in the callback so that the component has its client by the time
        // it starts: the first test finds the client activated without a single frame having run.
        // The size of 3 is the row count the fetch must ask for.
        services = &o.AddComponent<MyPlayGameServices>([&](MyPlayGameServices& s) {
            s.m_client = &client;
            s.m_leaderboardId = "board";
            s.m_leaderboardSize = 3;
        });
        services->DoneSigning.Add([this](bool ok) { doneSigning.push_back(ok); });
    }
};

TEST_F(MyPlayGameServicesTest, TheLastSignInStartedDecidesTheStateAndEachEndIsReported) {
    EXPECT_TRUE(client.activated);
    EXPECT_EQ(MyPlayGameServices::Instance.Get(), services);
    EXPECT_EQ(services->State(), SignInState::NotSigned);
    struct Case {
        const char* label;
        // With older = true and newer = false, the newer failure settles on NotSigned and the
        // older success arriving afterwards must not turn it into Signed. The listeners still hear
        // both results, here false and then true.
        bool older, newer;  // results; the newer attempt answers first
        SignInState state;
        bool profile;
    };
    // In this order: a profile, once there, stays.
    const Case cases[] = {
        {"the older one succeeds late", true, false, SignInState::NotSigned, false},
        {"the older one fails late", false, true, SignInState::Signed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptied so that indices 0 and 1 below mean this round's two attempts.
        client.signIns.clear();
        doneSigning.clear();
        services->SignIn();
        services->SignIn();
        EXPECT_EQ(services->State(), SignInState::Signing);
        client.AnswerSignIn(1, c.newer);
        client.AnswerSignIn(0, c.older);
        EXPECT_EQ(services->State(), c.state);
        EXPECT_EQ(doneSigning, (std::vector<bool>{c.newer, c.older}));
        // A fatal check, because the name is read through the optional just below.
        ASSERT_EQ(services->ProfileData().has_value(), c.profile);
        if (c.profile) {
            EXPECT_EQ(services->ProfileData()->name, "Ann");
        }
    }
}

// No sign-in is started here, so the score goes out while the state is still NotSigned.
TEST_F(MyPlayGameServicesTest, AScoreIsPostedInAnyStateAndItsFlagPassedOn) {
    std::vector<bool> results;
    // 2^40 does not fit in 32 bits; a score narrowed on its way to the client would arrive as 0.
    services->PostToLeaderboard(std::int64_t(1) << 40, [&](bool ok) { results.push_back(ok); });
    ASSERT_EQ(client.reports.size(), 1u);
    EXPECT_EQ(client.reports[0], (std::pair<std::int64_t, std::string>{std::int64_t(1) << 40,
                                                                       "board"}));
    client.reportAnswers[0](false);
    EXPECT_EQ(results, (std::vector<bool>{false}));
}

TEST_F(MyPlayGameServicesTest, TheFetchAsksForTheTopPageAndThePlayersPageOnlyWhenNeeded) {
    // 4294967303: too large for 32 bits, with 7 left in the low half. The end of the test relies
    // on that 7.
    const std::int64_t big = (std::int64_t(1) << 32) + 7;
    struct Case {
        const char* label;
        ScorePage top;
        // Also states the expectation: when it is empty, a second page request is an error.
        std::optional<ScorePage> mine;  // answer to the second request, if one is expected
        bool success;
        std::vector<std::string> topNames;  // the expected rows when it succeeds
        // 0 differs from -1: on an empty board the page around the player is asked for and
        // present, but has no rows.
        int mineRows;                       // -1: no page around the player
        int profileRequests;
        std::string logLine;  // the first page's
    };
    // Name lookups follow the pages that have rows. "Player below" needs two, one for each page;
    // "second page fails" needs one, since the failed page adds none; "empty board" has no ids to
    // look up. Stale data counts as success, while a page marked invalid fails even with status
    // Success. A failing second page fails the whole fetch, although the top page was good.
    const Case cases[] = {
        {"player on top", Page({{"a", 1, 50}, {"me", 2, 40}, {"b", 3, 30}}), std::nullopt, true,
         {"Bo", "Ann", "Cy"}, -1, 1, "status=Success isValid=True lbLength=3"},
        {"stale data", Page({{"me", 1, 50}}, ResponseStatus::SuccessWithStale), std::nullopt, true,
         {"Ann"}, -1, 1, "status=SuccessWithStale isValid=True lbLength=1"},
        {"player below", Page({{"a", 1, 50}, {"b", 2, 40}}),
         Page({{"b", 8, 20}, {"me", 9, 10}, {"a", 10, 5}}), true, {"Bo", "Cy"}, 3, 2,
         "lbLength=2"},
        {"second page fails", Page({{"a", 1, 50}}), Page({}, ResponseStatus::InternalError, false),
         false, {}, -1, 1, "lbLength=1"},
        {"empty board", Page({}), Page({}), true, {}, 0, 0,
         "status=Success isValid=True lbLength=0"},
        {"invalid page", Page({{"a", 1, 50}}, ResponseStatus::Success, false), std::nullopt, false,
         {}, -1, 0, "status=Success isValid=False lbLength=1"},
        {"refused page", Page({}, ResponseStatus::NotAuthorized, false), std::nullopt, false, {},
         -1, 0, "status=NotAuthorized isValid=False lbLength=0"},
        {"unknown profile, huge score", Page({{"me", 1, big}, {"stranger", 2, 3}}), std::nullopt,
         true, {"Ann", ""}, -1, 1, "lbLength=2"},
    };
    // Makes LocalUserId return "me", the id the player's rows carry. Only the client is switched;
    // the gateway itself is never asked to sign in.
    client.signedIn = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        client.pages.clear();
        client.userRequests = 0;
        // Created anew for each case, so the first matching line below belongs to this case's
        // first page.
        testing_support::LogRecorder log;
        std::vector<std::pair<std::optional<LeaderboardData>, bool>> calls;
        services->GetLeaderboardData(
            [&](std::optional<LeaderboardData> d, bool ok) { calls.push_back({d, ok}); });
        // Only the top page may be requested at this point: whether the second is needed depends
        // on the rows of the first.
        ASSERT_EQ(client.pages.size(), 1u);
        EXPECT_EQ(client.pages[0].start, ScoreStart::TopScores);
        EXPECT_EQ(client.pages[0].rows, 3);
        EXPECT_EQ(client.pages[0].board, "board");
        // Runs the name lookup too, so by the next line any second request has already been made.
        client.pages[0].done(c.top);
        ASSERT_EQ(client.pages.size(), c.mine ? 2u : 1u);
        if (c.mine) {
            EXPECT_EQ(client.pages[1].start, ScoreStart::PlayerCentered);
            client.pages[1].done(*c.mine);
        }
        EXPECT_EQ(client.userRequests, c.profileRequests);
        auto lines = log.Containing(LogType::Log, "Get leaderboard: ");
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find(c.logLine), std::string::npos) << lines[0];

        // The caller hears back exactly once, on failure as well as on success.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].second, c.success);
        ASSERT_EQ(calls[0].first.has_value(), c.success);
        // A failed fetch hands over no data, so there is nothing further to read.
        if (!c.success) continue;
        const LeaderboardData& data = *calls[0].first;
        std::vector<std::string> names;
        for (const auto& row : data.topLeaderboard) names.push_back(row.userName);
        EXPECT_EQ(names, c.topNames);
        for (size_t i = 0; i < data.topLeaderboard.size(); ++i) {
            EXPECT_EQ(data.topLeaderboard[i].rank, c.top.scores[i].rank);
            EXPECT_EQ(data.topLeaderboard[i].isMe, c.top.scores[i].userId == "me");
        }
        ASSERT_EQ(data.mySegmentLeaderboard.has_value(), c.mineRows >= 0);
        // Only "player below" gets here: its second page holds ranks 8, 9 and 10, with the player
        // in the middle row.
        if (c.mineRows > 0) {
            ASSERT_EQ(int(data.mySegmentLeaderboard->size()), c.mineRows);
            EXPECT_TRUE((*data.mySegmentLeaderboard)[1].isMe);
            EXPECT_EQ((*data.mySegmentLeaderboard)[1].rank, 9);
        }
    }
    // The huge score's low 32 bits.
    services->GetLeaderboardData([](std::optional<LeaderboardData> d, bool) {
        // Inside a lambda a fatal check leaves only the lambda, not the test; it still keeps the
        // next line from reading an empty optional.
        ASSERT_TRUE(d);
        EXPECT_EQ(d->topLeaderboard[0].score, 7);
    });
    // The last case left its own request in the list, so the new one is at the back.
    client.pages.back().done(Page({{"me", 1, big}}));
}

TEST_F(MyPlayGameServicesTest, TheSimulatedSourceMakesUpPagesAroundTheConfiguredRank) {
    services->m_useSimulatedSource = true;
    services->m_testParams = {true, 3, true, 1.f};
    struct Case {
        int rank;
        bool succeeds;
        int meOnTop;     // row of the player on the top page, -1 when not there
        int mineRanks[3];  // the ranks of the page around the player, when there is one
    };
    // With three rows a page, rank 3 is the last one on the top page (row 2) and rank 4 the first
    // one off it, which brings a second page with ranks 3, 4 and 5. The final case fails whatever
    // its rank.
    const Case cases[] = {{1, true, 0, {}}, {3, true, 2, {}}, {4, true, -1, {3, 4, 5}},
                          {9, true, -1, {8, 9, 10}}, {3, false, -1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        services->m_testParams.myLeaderboardRank = c.rank;
        services->m_testParams.isGetLeaderboardSuccess = c.succeeds;
        std::vector<std::pair<std::optional<LeaderboardData>, bool>> calls;
        services->GetLeaderboardData(
            [&](std::optional<LeaderboardData> d, bool ok) { calls.push_back({d, ok}); });
        // Stopping the clock after the request shows that three unscaled seconds do not end the
        // wait. The scale must go back to 1 before the answer can come.
        h.rt.Clock().SetTimeScale(0.f);
        h.RunFor(3.f);
        EXPECT_TRUE(calls.empty());  // it waits scaled time
        h.rt.Clock().SetTimeScale(1.f);
        h.RunFor(1.05f);
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].second, c.succeeds);
        ASSERT_EQ(calls[0].first.has_value(), c.succeeds);
        if (!c.succeeds) continue;
        const LeaderboardData& d = *calls[0].first;
        ASSERT_EQ(d.topLeaderboard.size(), 3u);
        // Scores and names are made up, so only their ranges are checked: 0 to 9999, and 6 to 8
        // characters. Ranks and the player's row are fixed by the configured rank.
        for (int i = 0; i < 3; ++i) {
            const auto& row = d.topLeaderboard[size_t(i)];
            EXPECT_EQ(row.rank, i + 1);
            EXPECT_EQ(row.isMe, i == c.meOnTop);
            EXPECT_TRUE(row.score >= 0 && row.score <= 9999) << row.score;
            EXPECT_TRUE(row.userName.size() >= 6 && row.userName.size() <= 8) << row.userName;
        }
        // A player already on the top page gets no page of their own.
        ASSERT_EQ(d.mySegmentLeaderboard.has_value(), c.meOnTop < 0);
        if (c.meOnTop >= 0) continue;
        ASSERT_EQ(d.mySegmentLeaderboard->size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ((*d.mySegmentLeaderboard)[size_t(i)].rank, c.mineRanks[i]);
            EXPECT_EQ((*d.mySegmentLeaderboard)[size_t(i)].isMe, i == 1);
        }
    }
}

TEST(MyPlayGameServicesConfigTest, TheShippedFileLoadsAndBadFieldsAreNamed) {
    MyPlayGameServices::Config config = MyPlayGameServices::Config::Load(kConfigPath);
    EXPECT_FALSE(config.useSimulatedSource);
    // The board the gateway posts to must be the one the local service knows.
    EXPECT_EQ(config.service.leaderboardIds, std::vector<std::string>{config.leaderboardId});

    std::ifstream in(kConfigPath);
    const nlohmann::json good = nlohmann::json::parse(in);
    struct Case {
        std::function<void(nlohmann::json&)> spoil;
        std::string field;
    };
    // Each entry breaks one field and leaves the rest valid, so the error can only be about that
    // field. The values include a size and a rank of 0, a probability above 1, and a field removed
    // altogether.
    const Case cases[] = {
        {[](auto& j) { j["leaderboardSource"] = "phone"; }, "leaderboardSource"},
        {[](auto& j) { j["leaderboardSize"] = 0; }, "leaderboardSize"},
        {[](auto& j) { j["service"]["fileName"] = "../../etc/game.db"; }, "service.fileName"},
        {[](auto& j) { j["service"]["failureProbability"] = 1.5; }, "service.failureProbability"},
        {[](auto& j) { j["testParams"]["myLeaderboardRank"] = 0; }, "testParams.myLeaderboardRank"},
        {[](auto& j) { j["service"].erase("answerSeconds"); }, "service.answerSeconds"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh copy each time; otherwise the damage of earlier cases would pile up and the
        // first broken field would be named again.
        nlohmann::json spoiled = good;
        c.spoil(spoiled);
        const std::string path = dir.File("game_service.json");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Load reads it.
        std::ofstream(path) << spoiled.dump();
        try {
            MyPlayGameServices::Config::Load(path);
            // Reached only when Load did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

// Sign in, post, quit; start again on the same file: the score and the player are there.
TEST(MyPlayGameServicesLocalTest, ScoresAndPlayersSurviveARestart) {
    testing_support::TempDir dir;
    const std::string path = dir.File("game_service.db");
    MyPlayGameServices::Config config = MyPlayGameServices::Config::Load(kConfigPath);
    // Shorter than the 0.2 s the test runs after signing in and after posting, so those answers
    // arrive in time.
    config.service.answerSeconds = 0.1f;
    // One launch of the game, up to a finished sign-in. The local service is set up first, as the
    // component is handed no client here. The reference returned belongs to the given runtime and
    // must not be used after it is gone.
    auto start = [&](testing_support::Headless& h) -> MyPlayGameServices& {
        MyPlayGameServices::SetUpLocalService(h.rt, config, path, false);
        auto& s = h.rt.CreateObject("PlayGameServices").AddComponent<MyPlayGameServices>(
            [&](MyPlayGameServices& m) { m.Configure(config); });
        s.SignIn();
        h.RunFor(0.2f);
        EXPECT_EQ(s.State(), SignInState::Signed);
        return s;
    };
    {
        // The end of this block destroys the runtime, which stands for quitting; the second one
        // starts on the same file only after that.
        testing_support::Headless h;
        // Optional, so that an answer that never came is told apart from a refused post; both fail
        // the check.
        std::optional<bool> posted;
        start(h).PostToLeaderboard(42, [&](bool ok) { posted = ok; });
        h.RunFor(0.2f);
        EXPECT_EQ(posted, true);
    }
    testing_support::Headless h;
    MyPlayGameServices& s = start(h);
    ASSERT_TRUE(s.ProfileData().has_value());
    EXPECT_EQ(s.ProfileData()->name, LocalGameService::LoginName());
    std::optional<LeaderboardData> data;
    testing_support::LogRecorder quiet;
    s.GetLeaderboardData([&](std::optional<LeaderboardData> d, bool) { data = d; });
    // Longer than the other waits because a fetch makes its requests one after another: the scores
    // first, then the names of their users.
    h.RunFor(0.5f);
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->topLeaderboard.size(), 1u);
    EXPECT_EQ(data->topLeaderboard[0].score, 42);
    EXPECT_TRUE(data->topLeaderboard[0].isMe);
    EXPECT_EQ(data->topLeaderboard[0].userName, LocalGameService::LoginName());
    // The only score is the player's own and is on the top page, so no second page is fetched.
    EXPECT_FALSE(data->mySegmentLeaderboard.has_value());
}

}  // namespace
