// The local game service from the caller's side: answers on the main thread after a delay of
// real time, the ways its requests fail, refused scores posted at the next sign-in, and no
// acknowledged score lost when the game is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/GameServiceStore.h"
#include "engine/platform/LocalGameService.h"
#include "support/Harness.h"
#include "support/LogRecorder.h"

using namespace engine;

namespace {

// Issues requests to the service, runs frames until their callbacks have fired and checks the
// captured answers. The fixture's helpers wrap this into calls that look synchronous; they have to
// run frames, since no answer arrives during the request itself. Tests make requests fail by going
// offline or configuring other settings, and look into the service's store to see which scores
// were posted or kept. The last test builds its own runtime in a forked child, kills it, and reads
// the file from the parent.
const std::string kBoard = "board";

// The offline delay of 3 s is longer than the normal answer, yet well within the time Settle is
// ready to wait.
GameServiceSettings Settings(float answerSeconds = 0.5f) {
    GameServiceSettings s;
    s.leaderboardIds = {kBoard};
    s.answerSeconds = answerSeconds;
    s.offlineAnswerSeconds = 3.f;
    return s;
}

class LocalGameServiceTest : public ::testing::Test {
protected:
    // Must stand before `service`, which is a reference into this runtime and is initialised in
    // declaration order.
    testing_support::Headless h;
    LocalGameService& service = h.rt.Module<LocalGameService>();

    void SetUp() override {
        service.Configure(Settings());
        service.Activate();
    }
    // Runs frames until every request has been answered (at most 10 s).
    void Settle() {
        // The bound keeps a lost answer from hanging the test; the helpers then return an empty or
        // default result.
        for (int i = 0; i < 600 && service.AnswersInFlight() > 0; ++i) h.Run(1);
    }
    bool SignIn() {
        std::optional<bool> result;
        // The callback writes to a local variable by reference, so the answer has to arrive before
        // this function returns. Settle sees to that.
        service.Authenticate([&](bool ok) { result = ok; });
        Settle();
        return result.value_or(false);
    }
    // An empty result means that no answer came. Comparing with false therefore demands a refusal,
    // and a report that was never answered fails the check too.
    std::optional<bool> Report(std::int64_t score, const std::string& board = kBoard) {
        std::optional<bool> result;
        service.ReportScore(score, board, [&](bool ok) { result = ok; });
        Settle();
        return result;
    }
    ScorePage Page(ScoreStart start, int rows = 10, const std::string& board = kBoard) {
        ScorePage page;
        service.LoadScores(board, start, rows, ScoreCollection::Public, ScoreTimeSpan::AllTime,
                           [&](const ScorePage& p) { page = p; });
        Settle();
        return page;
    }
};

TEST_F(LocalGameServiceTest, AnswersComeOnTheFrameAfterTheirDelayOfRealTime) {
    h.rt.Clock().SetTimeScale(0.f);  // a paused game still gets its answers
    std::vector<std::string> answered;
    service.Authenticate([&](bool ok) {
        answered.push_back(ok ? "signed" : "refused");
        // Asked from an answer: waits for a frame of its own.
        service.LoadUsers({service.LocalUserId()}, [&](const std::vector<UserProfile>& users) {
            answered.push_back("users " + std::to_string(users.size()));
        });
    });
    EXPECT_TRUE(answered.empty());  // never during the call
    // The delay is 0.5 s: at 0.45 s the answer is not due yet, at 0.55 s it is.
    h.RunFor(0.45f);
    EXPECT_TRUE(answered.empty());
    h.RunFor(0.1f);
    ASSERT_EQ(answered, (std::vector<std::string>{"signed"}));
    EXPECT_EQ(service.LocalUserName(), LocalGameService::LoginName());
    // The inner request starts its own 0.5 s when the first answer arrives, at about 0.5 s, so it
    // is due near 1.0 s. The clock now stands at about 1.1 s.
    h.RunFor(0.55f);
    EXPECT_EQ(answered, (std::vector<std::string>{"signed", "users 1"}));
}

// Each way a request can go wrong, and what every operation answers then.
TEST_F(LocalGameServiceTest, EveryRequestFailsTheWayAPhoneServiceDoes) {
    ASSERT_TRUE(SignIn());
    ASSERT_EQ(Report(10), true);
    struct Case {
        const char* label;
        // Applied while the player is signed in, so that the failures come from this change and
        // not from a missing sign-in.
        std::function<void(LocalGameService&)> spoil;
        // Tells for profiles as well whether they load: neither they nor the sign-in depend on the
        // list of leaderboards.
        bool signInWorks;
        ResponseStatus pageStatus;
    };
    const Case cases[] = {
        {"offline", [](LocalGameService& s) { s.SetOffline(true); }, false,
         ResponseStatus::Timeout},
        {"failure draw",
         [](LocalGameService& s) {
             GameServiceSettings bad = Settings();
             // A probability of 1 refuses each request, which takes chance out of the test.
             bad.failureProbability = 1.f;
             s.Configure(bad);
         },
         false, ResponseStatus::InternalError},
        {"unknown leaderboard",
         [](LocalGameService& s) {
             GameServiceSettings other = Settings();
             other.leaderboardIds = {"another"};
             s.Configure(other);
         },
         true, ResponseStatus::InternalError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::LogRecorder quiet;
        c.spoil(service);
        EXPECT_EQ(Report(99), false);
        ScorePage page = Page(ScoreStart::TopScores);
        EXPECT_EQ(page.status, c.pageStatus);
        EXPECT_FALSE(page.valid);
        EXPECT_TRUE(page.scores.empty());
        std::optional<std::vector<UserProfile>> users;
        // A refused request still calls back, with an empty list; the optional tells that apart
        // from no answer.
        service.LoadUsers({service.LocalUserId()}, [&](const auto& u) { users = u; });
        Settle();
        ASSERT_TRUE(users.has_value());
        EXPECT_EQ(users->empty(), !c.signInWorks);
        // The sign-in comes last in a case, because a refused one signs the player out, and the
        // page would then answer NotAuthorized instead of the expected status.
        EXPECT_EQ(SignIn(), c.signInWorks);
        // Takes back both kinds of spoiling, whichever was used, and signs in again, so that the
        // next case starts from the same state.
        service.SetOffline(false);
        service.Configure(Settings());
        ASSERT_TRUE(SignIn());
    }
    // Signed out by the failed sign-in of "offline": pages need a signed-in player.
    service.SetOffline(true);
    SignIn();
    service.SetOffline(false);
    // The service can be reached again, so the status is no longer Timeout: what is missing now is
    // the player.
    EXPECT_EQ(Page(ScoreStart::TopScores).status, ResponseStatus::NotAuthorized);
    EXPECT_EQ(Report(5), false);
}

TEST_F(LocalGameServiceTest, ARefusedScoreIsKeptAndPostedAtTheNextSignIn) {
    ASSERT_TRUE(SignIn());
    ASSERT_EQ(Report(20), true);
    service.SetOffline(true);
    // The lower score comes second on purpose: 30 must not replace the kept 35.
    EXPECT_EQ(Report(35), false);
    EXPECT_EQ(Report(30), false);
    service.SetOffline(false);
    // Used up by the sign-in on the next line, so the one after it goes through.
    service.FailNextRequests(1);
    EXPECT_FALSE(SignIn());  // refused: still kept
    // Asked of the store, since the failed sign-in leaves the service without a signed-in player.
    const std::string me = service.Store().LocalPlayerId(LocalGameService::LoginName());
    EXPECT_EQ(service.Store().BestScore(kBoard, me), 20);

    ASSERT_TRUE(SignIn());
    EXPECT_EQ(service.Store().BestScore(kBoard, me), 35);
    EXPECT_TRUE(service.Store().PendingScores(me).empty());
    ScorePage page = Page(ScoreStart::PlayerCentered);
    ASSERT_EQ(page.status, ResponseStatus::Success);
    // Ten rows were asked for, but the board has a single player, and 35 has replaced his 20
    // instead of adding a row.
    ASSERT_EQ(page.scores.size(), 1u);
    EXPECT_EQ(page.scores[0].userId, service.LocalUserId());
    EXPECT_EQ(page.scores[0].value, 35);
}

TEST_F(LocalGameServiceTest, PagesAndProfilesOfABoard) {
    // p0 to p29 get 100 to 129, put straight into the store, which answers at once and needs no
    // frames.
    for (int i = 0; i < 30; ++i) {
        std::string id = "p" + std::to_string(i);
        service.Store().SetPlayer(id, "Player " + std::to_string(i));
        service.Store().SubmitScore(kBoard, id, 100 + i);
    }
    ASSERT_TRUE(SignIn());
    ASSERT_EQ(Report(110), true);  // rank 21: behind p10, who had 110 first
    ScorePage top = Page(ScoreStart::TopScores, 5);
    ASSERT_EQ(top.scores.size(), 5u);
    EXPECT_EQ(top.scores[0].userId, "p29");
    EXPECT_EQ(top.scores[4].rank, 5);
    ScorePage mine = Page(ScoreStart::PlayerCentered, 5);
    // Two rows on each side of rank 21 make ranks 19 to 23, so the player is row 2 and p10, at
    // rank 20, is row 1.
    ASSERT_EQ(mine.scores.size(), 5u);
    EXPECT_EQ(mine.scores[2].userId, service.LocalUserId());
    EXPECT_EQ(mine.scores[2].rank, 21);
    EXPECT_EQ(mine.scores[1].userId, "p10");

    std::vector<UserProfile> users;
    service.LoadUsers({"p3", "ghost", service.LocalUserId()}, [&](const auto& u) { users = u; });
    Settle();
    ASSERT_EQ(users.size(), 2u);  // the unknown id is left out
    EXPECT_EQ(users[0].displayName, "Player 3");
    EXPECT_EQ(users[1].displayName, LocalGameService::LoginName());
    // Renaming answers within the call, so no frames are run before the new name is read.
    ASSERT_TRUE(service.RenameLocalUser("Squeak"));
    EXPECT_EQ(service.LocalUserName(), "Squeak");
}

// The child reports a rising score again and again and acknowledges each report once its
// answer said it was accepted; the parent kills it mid-stream, as a phone's memory killer does.
TEST(LocalGameServiceKillTest, NoAcknowledgedScoreIsLostWhenTheGameIsKilled) {
    testing_support::TempDir dir;
    const std::string path = dir.File("game_service.db");
    constexpr int kAcksBeforeKill = 300;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        Log::SetEchoToStderr(false);
        Runtime rt;
        LocalGameService& service = rt.Module<LocalGameService>();
        // With no delay an answer is due on the next frame, so a single Frame after each request
        // is enough.
        service.Configure(Settings(0.f));
        service.OpenStore(path);
        service.Activate();
        bool signedIn = false;
        service.Authenticate([&](bool ok) { signedIn = ok; });
        rt.Frame(0.01f);
        // _exit leaves the child without running the test framework's own ending. The parent finds
        // the code in `status`.
        if (!signedIn || !service.Store().IsPersistent()) ::_exit(3);
        for (int score = 1;; ++score) {
            // `score` is captured by value, so the acknowledgement carries the number that was
            // reported. It is written only after the acceptance, so a number in the pipe stands
            // for a promise already made.
            service.ReportScore(score, kBoard, [&, score](bool ok) {
                if (!ok || ::write(fds[1], &score, sizeof score) != sizeof score) ::_exit(4);
            });
            rt.Frame(0.01f);
        }
    }
    ::close(fds[1]);
    int lastAck = 0, value = 0;
    bool killed = false;
    // Ends at end of file: the parent has closed its own writing end, and the child's goes when
    // the child dies.
    while (::read(fds[0], &value, sizeof value) == sizeof value) {
        lastAck = value;
        if (!killed && lastAck >= kAcksBeforeKill) {
            ::kill(child, SIGKILL);
            killed = true;  // acknowledgements already in the pipe count too
        }
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that gave up by itself closes the pipe too, so only its status shows that the kill
    // ended it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    auto store = GameServiceStore::Open(path);
    const std::string me = store->LocalPlayerId(LocalGameService::LoginName());
    std::int64_t best = store->BestScore(kBoard, me).value_or(0);
    // A score still waiting to be posted is not lost either, so it counts towards the best.
    for (const auto& p : store->PendingScores(me)) best = std::max(best, p.score);
    // At least, not exactly: the child may have stored one more score and died before
    // acknowledging it.
    EXPECT_GE(best, lastAck);
}

}  // namespace
