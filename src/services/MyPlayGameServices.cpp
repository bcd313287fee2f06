/*
 * Carries the game's requests to a game service client and turns the answers into plain records.
 * Each request passes a callback holding a weak reference to the component, so an answer that
 * comes after its destruction is dropped. A leaderboard fetch is a chain: the top scores, the
 * users behind them, and then the same two steps around the player if none of the top rows is his.
 * A simulated source can stand in for that chain and answers through the same callback. Awake has
 * to run before the service is asked, because it supplies the client.
 */
#include "services/MyPlayGameServices.h"

#include <cassert>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/platform/LocalGameService.h"
#include "game/hero/MyUtils.h"
#include "game/state/ConfigReader.h"

using namespace engine;

InstanceRef<MyPlayGameServices> MyPlayGameServices::Instance;

// --- Configuration ------------------------------------------------------------------------------

MyPlayGameServices::Config MyPlayGameServices::Config::Load(const std::string& path) {
    ConfigReader file = ConfigReader::FromFile(path);
    Config c;
    c.leaderboardId = file.String("leaderboardId");
    if (c.leaderboardId.empty()) file.Fail("leaderboardId", "expected the leaderboard's id");
    // At least one row, because the simulated source marks the middle row of a page and an empty
    // page has none.
    c.leaderboardSize = file.Int("leaderboardSize", 1, 1000);
    std::string source = file.String("leaderboardSource");
    if (source != "service" && source != "simulated")
        file.Fail("leaderboardSource", "expected \"service\" or \"simulated\"");
    c.useSimulatedSource = source == "simulated";

    ConfigReader test = file.Object("testParams");
    c.testParams.isAuthenSuccess = test.Bool("isAuthenSuccess");
    c.testParams.myLeaderboardRank = test.IntAtLeast("myLeaderboardRank", 1);
    c.testParams.isGetLeaderboardSuccess = test.Bool("isGetLeaderboardSuccess");
    c.testParams.timeGetLeaderboard =
        test.FloatAtLeast("timeGetLeaderboard", 0.f, config_limits::kMaxSeconds);

    ConfigReader service = file.Object("service");
    c.fileName = service.String("fileName");
    // A plain name: the file stays inside the data folder.
    if (c.fileName.empty() || c.fileName == "." || c.fileName == ".." ||
        c.fileName.find_first_of("/\\:") != std::string::npos)
        service.Fail("fileName", "expected a file name without a folder");
    // The local service is given the same id that posting and fetching use, so the two cannot
    // differ.
    c.service.leaderboardIds = {c.leaderboardId};
    c.service.answerSeconds =
        service.FloatAtLeast("answerSeconds", 0.f, config_limits::kMaxSeconds);
    c.service.failureProbability = service.Float("failureProbability", 0.f, 1.f);
    c.service.offline = service.Bool("offline");
    c.service.offlineAnswerSeconds = service.FloatAtLeast("offlineAnswerSeconds", 0.f, config_limits::kMaxSeconds);
    // The lower bound of 0 means the cast to unsigned keeps the value as written.
    c.service.seed = std::uint32_t(service.IntAtLeast("seed", 0));
    return c;
}

void MyPlayGameServices::SetUpLocalService(Runtime& runtime, const Config& config,
                                           const std::string& storePath, bool offline) {
    LocalGameService& service = runtime.Module<LocalGameService>();
    GameServiceSettings settings = config.service;
    // Either side can take the service offline: the file's setting or the caller's flag. Passing
    // false does not bring back a service the file sets offline.
    settings.offline = settings.offline || offline;
    service.Configure(std::move(settings));
    if (!storePath.empty()) service.OpenStore(storePath);
}

void MyPlayGameServices::Configure(const Config& config) {
    m_testParams = config.testParams;
    m_leaderboardSize = config.leaderboardSize;
    m_leaderboardId = config.leaderboardId;
    m_useSimulatedSource = config.useSimulatedSource;
}

// --- Life ---------------------------------------------------------------------------------------

void MyPlayGameServices::Awake() {
    // The copy returns without taking a client, which is what the asserts in the requests test.
    // Unlike the advertising component, it does not remove itself.
    if (Instance.Alive()) return;  // a copy from a reloaded scene
    Instance = this;
    // A client set beforehand is kept, so another implementation can be put in before Awake.
    if (!m_client) m_client = &runtime().Module<LocalGameService>();
    m_client->Activate();
}

// --- Sign-in ------------------------------------------------------------------------------------

void MyPlayGameServices::SignIn() {
    assert(m_client && "MyPlayGameServices: a copy from a reloaded scene was asked (use Instance)");
    m_state = SignInState::Signing;
    // Numbers the attempt so that its answer can be told from a newer one's. If attempt 1 fails
    // after attempt 2 has succeeded, 1 no longer equals the counter 2: the state stays Signed, yet
    // listeners still hear false for attempt 1.
    const std::uint64_t attempt = ++m_signInAttempts;
    Ref<MyPlayGameServices> self(this);
    m_client->Authenticate([self, attempt](bool success) {
        MyPlayGameServices* me = self.Get();
        if (!me) return;
        // An attempt overtaken by a newer one leaves the state to that one.
        if (attempt == me->m_signInAttempts) {
            me->m_state = success ? SignInState::Signed : SignInState::NotSigned;
            // Filled before DoneSigning is raised, so a handler can already read the profile. A
            // failed attempt leaves an earlier profile in place.
            if (success) me->m_profileData.emplace(me->m_client->LocalUserName());
        }
        me->DoneSigning.Invoke(success);
    });
}

// --- Scores -------------------------------------------------------------------------------------

void MyPlayGameServices::PostToLeaderboard(std::int64_t score, ResultHandler resultHandler) {
    assert(m_client && "MyPlayGameServices: a copy from a reloaded scene was asked (use Instance)");
    m_client->ReportScore(score, m_leaderboardId, std::move(resultHandler));
}

// Fetches one page in two steps, since scores carry only user ids: first the scores, then the
// profiles that supply the names. The callback gets rows and true, or nothing and false; if the
// component is gone by either answer, it is not called at all.
void MyPlayGameServices::GetLeaderboardPage(ScoreStart start, PageCallback callback) {
    assert(m_client && "MyPlayGameServices: a copy from a reloaded scene was asked (use Instance)");
    Ref<MyPlayGameServices> self(this);
    m_client->LoadScores(
        m_leaderboardId, start, m_leaderboardSize, ScoreCollection::Public, ScoreTimeSpan::AllTime,
        [self, callback = std::move(callback)](const ScorePage& page) {
            Log::Info(std::string("Get leaderboard: status=") + ResponseStatusName(page.status) +
                      " isValid=" + (page.valid ? "True" : "False") +
                      " lbLength=" + std::to_string(page.scores.size()));
            MyPlayGameServices* me = self.Get();
            if (!me) return;
            // Stale data counts as success, so the player sees an older leaderboard rather than an
            // error.
            bool success = page.status == ResponseStatus::Success ||
                           page.status == ResponseStatus::SuccessWithStale;
            if (!success || !page.valid) return callback(std::nullopt, false);
            // An empty leaderboard is a valid result and needs no users, so the second request is
            // skipped.
            if (page.scores.empty()) return callback(std::vector<LeaderboardItemModel>{}, true);
            std::vector<std::string> ids;
            ids.reserve(page.scores.size());
            for (const Score& s : page.scores) ids.push_back(s.userId);
            me->m_client->LoadUsers(
                ids, [self, scores = page.scores, callback](const std::vector<UserProfile>& users) {
                    MyPlayGameServices* me = self.Get();
                    if (!me) return;
                    const std::string myId = me->m_client->LocalUserId();
                    std::vector<LeaderboardItemModel> rows;
                    rows.reserve(scores.size());
                    for (const Score& s : scores) {
                        // A player whose profile did not come back is shown without a name.
                        std::string name;
                        // Matched by id, not by position, so the profiles may come in another
                        // order or with some absent.
                        for (const UserProfile& u : users)
                            if (u.id == s.userId) {
                                name = u.displayName;
                                break;
                            }
                        // The score keeps its low 32 bits: values within the 32-bit range come
                        // through unchanged, negative ones included, while 4294967301 (2^32 + 5)
                        // becomes 5.
                        rows.push_back({std::int32_t(s.rank), std::move(name), s.userId == myId,
                                        static_cast<std::int32_t>(static_cast<std::uint32_t>(
                                            static_cast<std::uint64_t>(s.value)))});
                    }
                    callback(std::move(rows), true);
                });
        });
}

void MyPlayGameServices::GetLeaderboardData(LeaderboardCallback doneCallback) {
    if (m_useSimulatedSource) {
        StartRoutine(SimulateLeaderboardData(std::move(doneCallback)));
        return;
    }
    Ref<MyPlayGameServices> self(this);
    GetLeaderboardPage(ScoreStart::TopScores, [self, doneCallback = std::move(doneCallback)](
                                                  auto top, bool success) {
        // Tested before `top` is dereferenced, since a failed page carries no rows.
        if (!success) return doneCallback(std::nullopt, false);
        LeaderboardData data;
        data.topLeaderboard = std::move(*top);
        // Finding the player here saves the second fetch and leaves the segment absent. An empty
        // top page has no such row, so it leads on to the fetch around the player.
        for (const LeaderboardItemModel& row : data.topLeaderboard)
            if (row.isMe) return doneCallback(std::move(data), true);
        MyPlayGameServices* me = self.Get();
        if (!me) return;
        // The top page travels inside the callback until the second answer; `mutable` lets it be
        // moved out again. If this page fails, the top page is dropped with it.
        me->GetLeaderboardPage(ScoreStart::PlayerCentered, [data = std::move(data), doneCallback](
                                                               auto mine, bool success) mutable {
            if (!success) return doneCallback(std::nullopt, false);
            data.mySegmentLeaderboard = std::move(*mine);
            doneCallback(std::move(data), true);
        });
    });
}

// --- The simulated source -----------------------------------------------------------------------

std::vector<LeaderboardItemModel> MyPlayGameServices::RandomPage() {
    // Ranks run from 1 to the page size and no row is the player's; the caller marks him. Scores
    // are drawn independently of rank, so they do not fall in order.
    std::vector<LeaderboardItemModel> page;
    for (int i = 0; i < m_leaderboardSize; ++i)
        page.push_back({i + 1, MyUtils::RandomName(Rand(), 6, 8), false, Rand().Range(0, 10000)});
    return page;
}

// The callback is taken by value so that it lives in the coroutine through the wait, after
// GetLeaderboardData has returned.
Routine MyPlayGameServices::SimulateLeaderboardData(LeaderboardCallback doneCallback) {
    co_await WaitForSeconds{m_testParams.timeGetLeaderboard};
    if (!m_testParams.isGetLeaderboardSuccess) {
        doneCallback(std::nullopt, false);
        co_return;
    }
    LeaderboardData data;
    data.topLeaderboard = RandomPage();
    // Rank is 1-based and the index 0-based: with 20 rows, rank 5 marks row 4, while rank 21 gives
    // 20 and goes to the segment below.
    const int k = m_testParams.myLeaderboardRank - 1;
    if (k < int(data.topLeaderboard.size())) {
        if (k >= 0) data.topLeaderboard[size_t(k)].isMe = true;
    } else {
        std::vector<LeaderboardItemModel> mine = RandomPage();
        // Puts the player in the middle and numbers the rows outwards from him. With 20 rows and
        // rank 50, row 10 gets 50, row 0 gets 40 and row 19 gets 59. This branch needs a rank
        // above the page size, so the first row's rank stays positive; rank 21 starts the segment
        // at 11, overlapping the top page.
        const int m = int(mine.size()) / 2;
        mine[size_t(m)].isMe = true;
        mine[size_t(m)].rank = m_testParams.myLeaderboardRank;
        // Each rank comes from the neighbour nearer the middle, so this loop must run downwards
        // and the next one upwards.
        for (int i = m - 1; i >= 0; --i) mine[size_t(i)].rank = mine[size_t(i) + 1].rank - 1;
        for (int i = m + 1; i < int(mine.size()); ++i)
            mine[size_t(i)].rank = mine[size_t(i) - 1].rank + 1;
        data.mySegmentLeaderboard = std::move(mine);
    }
    doneCallback(std::move(data), true);
}
