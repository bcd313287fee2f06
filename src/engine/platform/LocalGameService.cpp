/*
 * Simulates a game service whose requests are decided in two steps. A request draws its outcome
 * when it is made, then queues a closure with a due time; BeginFrame later runs the closures that
 * are due. The sign-in state, local player id and store are read only when a closure runs, so a
 * sign-in answered earlier counts for requests made before that answer. Activate must come before
 * Authenticate, because it fetches the local player id that sign-in, kept scores and centred pages
 * depend on.
 */
#include "engine/platform/LocalGameService.h"

#include <algorithm>
#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/platform/GameServiceStore.h"

namespace engine {

const char* ResponseStatusName(ResponseStatus status) {
    switch (status) {
        case ResponseStatus::Success:
            return "Success";
        case ResponseStatus::SuccessWithStale:
            return "SuccessWithStale";
        case ResponseStatus::LicenseCheckFailed:
            return "LicenseCheckFailed";
        case ResponseStatus::InternalError:
            return "InternalError";
        case ResponseStatus::NotAuthorized:
            return "NotAuthorized";
        case ResponseStatus::VersionUpdateRequired:
            return "VersionUpdateRequired";
        case ResponseStatus::Timeout:
            return "Timeout";
    }
    // A value matching no case ends here, so callers always get a printable string.
    return "Unknown";
}

// The generator is seeded from m_settings, so m_settings must stay declared before m_random in the
// class.
LocalGameService::LocalGameService(Runtime& runtime)
    : m_runtime(runtime), m_random(m_settings.seed) {}

// Defined here because the header only forward-declares GameServiceStore, and unique_ptr needs the
// complete type to delete it.
LocalGameService::~LocalGameService() = default;

// --- Set-up -------------------------------------------------------------------------------------

void LocalGameService::Configure(GameServiceSettings settings) {
    m_settings = std::move(settings);
    m_settings.failureProbability = std::clamp(m_settings.failureProbability, 0.f, 1.f);
    // Reseeding restarts the random sequence, so the same settings and the same requests give the
    // same failures. A count set by FailNextRequests is left alone.
    m_random.seed(m_settings.seed);
}

void LocalGameService::OpenStore(const std::string& path) {
    if (m_active) Log::Warning("game service: the store is opened after activation");
    m_store = GameServiceStore::Open(path);
    // Player ids belong to a store, so the id taken from the previous one is replaced.
    if (m_active) m_localId = m_store->LocalPlayerId(LoginName());
}

GameServiceStore& LocalGameService::Store() {
    // The returned reference lasts only until OpenStore replaces the store.
    if (!m_store) m_store = GameServiceStore::OpenInMemory();
    return *m_store;
}

std::string LocalGameService::LoginName() {
    // The first variable that is set and not empty wins.
    for (const char* var : {"USER", "USERNAME", "LOGNAME"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "Player";
}

bool LocalGameService::RenameLocalUser(const std::string& displayName) {
    // The id is empty before activation, and also when the store refused to create the player.
    if (displayName.empty() || m_localId.empty()) return false;
    return Store().SetPlayer(m_localId, displayName, true);
}

// --- Requests -----------------------------------------------------------------------------------

LocalGameService::Outcome LocalGameService::Draw() {
    // Checked first, so offline requests use up neither the forced failures nor random numbers:
    // after FailNextRequests(2), one offline request still leaves 2.
    if (m_settings.offline) return Outcome::Offline;
    if (m_failNext > 0) {
        --m_failNext;
        return Outcome::Failed;
    }
    // With a probability of 0.25, a draw of 0.1 fails and one of 0.6 passes. At 0 no number is
    // drawn.
    if (m_settings.failureProbability > 0.f &&
        std::uniform_real_distribution<float>(0.f, 1.f)(m_random) < m_settings.failureProbability)
        return Outcome::Failed;
    return Outcome::Ok;
}

void LocalGameService::Queue(std::function<void()> deliver) {
    float delay = m_settings.offline ? m_settings.offlineAnswerSeconds : m_settings.answerSeconds;
    // The due time is fixed here, so later changes to the settings do not move it. A negative
    // delay counts as 0.
    double due = m_runtime.Clock().UnscaledTime() + std::max(0.f, delay);
    m_answers.push_back({due, std::move(deliver)});
}

bool LocalGameService::KnowsLeaderboard(const std::string& id, const char* request) const {
    const auto& ids = m_settings.leaderboardIds;
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return true;
    Log::Error(std::string("game service: ") + request + " for the unknown leaderboard \"" + id +
               "\"");
    return false;
}

void LocalGameService::Activate() {
    if (m_active) return;
    m_active = true;
    m_localId = Store().LocalPlayerId(LoginName());
}

void LocalGameService::Authenticate(std::function<void(bool success)> done) {
    // Before activation nothing is drawn, but the failure is still answered through the queue,
    // never from inside this call.
    Outcome outcome = m_active ? Draw() : Outcome::Failed;
    if (!m_active) Log::Warning("game service: sign-in before the service was activated");
    Queue([this, outcome, done = std::move(done)] {
        bool ok = outcome == Outcome::Ok && !m_localId.empty();
        // A failed attempt also ends an earlier sign-in.
        m_signedIn = ok;
        if (ok) {
            // Posted before the callback runs, so a page it asks for can already include these
            // scores.
            int posted = Store().PostPending(m_localId);
            if (posted > 0)
                Log::Info("game service: posted " + std::to_string(posted) +
                          " score(s) kept from refused reports");
        }
        if (done) done(ok);
    });
}

std::string LocalGameService::LocalUserName() const {
    // Reads m_store directly because Store() may create one and is not const.
    if (!m_signedIn || !m_store) return "";
    return m_store->DisplayName(m_localId).value_or("");
}

std::string LocalGameService::LocalUserId() const {
    return m_signedIn ? m_localId : std::string();
}

void LocalGameService::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                   std::function<void(bool success)> done) {
    Outcome outcome = Draw();
    bool known = KnowsLeaderboard(leaderboardId, "score report");
    // Kept at once, so that a report cut short (the game killed before the answer) is posted
    // at the next sign-in like a refused one.
    bool kept = known && m_active && !m_localId.empty() &&
                Store().KeepPending(leaderboardId, m_localId, score);
    Queue([this, outcome, kept, done = std::move(done)] {
        // The conditions are tested left to right, so a refused or signed-out report never reaches
        // PostPending and its score stays kept.
        bool ok =
            kept && outcome == Outcome::Ok && m_signedIn && Store().PostPending(m_localId) > 0;
        if (done) done(ok);
    });
}

void LocalGameService::LoadScores(const std::string& leaderboardId, ScoreStart start, int rowCount,
                                  ScoreCollection, ScoreTimeSpan,
                                  std::function<void(const ScorePage& page)> done) {
    Outcome outcome = Draw();
    bool known = KnowsLeaderboard(leaderboardId, "score page");
    if (rowCount < 1)
        Log::Error("game service: a score page of " + std::to_string(rowCount) +
                   " rows was asked for");
    // Every player's scores are public and all scores are of all time: the other collections
    // and spans answer the same leaderboard.
    Queue([this, outcome, known, leaderboardId, start, rowCount, done = std::move(done)] {
        ScorePage page;
        // The order sets which status wins: an offline request for an unknown leaderboard answers
        // Timeout, not InternalError.
        if (outcome == Outcome::Offline)
            page.status = ResponseStatus::Timeout;
        else if (outcome == Outcome::Failed || !known || rowCount < 1)
            page.status = ResponseStatus::InternalError;
        else if (!m_signedIn)
            page.status = ResponseStatus::NotAuthorized;
        else
            page.status = ResponseStatus::Success;
        // A page can be valid and still have no rows, for example one centred on a player without
        // a score.
        page.valid = page.status == ResponseStatus::Success;
        if (page.valid) {
            auto entries = start == ScoreStart::TopScores
                               ? Store().TopPage(leaderboardId, rowCount)
                               : Store().PageAround(leaderboardId, m_localId, rowCount);
            for (auto& e : entries) page.scores.push_back({e.playerId, e.rank, e.score});
        }
        if (done) done(page);
    });
}

void LocalGameService::LoadUsers(const std::vector<std::string>& userIds,
                                 std::function<void(const std::vector<UserProfile>& users)> done) {
    Outcome outcome = Draw();
    // The ids are captured by value, since the caller's vector may be gone when the answer is
    // delivered.
    Queue([this, outcome, userIds, done = std::move(done)] {
        std::vector<UserProfile> users;
        if (outcome == Outcome::Ok && m_signedIn) {
            // Ids without a name are left out, so the result can be shorter than the request and
            // must be matched by id, not by position.
            for (const std::string& id : userIds)
                if (auto name = Store().DisplayName(id)) users.push_back({id, *name});
        }
        if (done) done(users);
    });
}

// --- The frame ----------------------------------------------------------------------------------

void LocalGameService::BeginFrame(Runtime& runtime) {
    if (m_answers.empty()) return;
    // The small margin keeps rounding in the time sum from delaying an answer by a frame.
    const double now = runtime.Clock().UnscaledTime() + 1e-6;
    std::vector<Answer> due;
    // Stable, so due answers keep their request order: with due times 1, 3, 2 and the clock at 2,
    // the first and third are delivered and the second waits.
    auto notDue = std::stable_partition(m_answers.begin(), m_answers.end(),
                                        [now](const Answer& a) { return a.dueAt <= now; });
    std::move(m_answers.begin(), notDue, std::back_inserter(due));
    m_answers.erase(m_answers.begin(), notDue);
    // Callbacks may queue new requests, which can reallocate m_answers; the due ones were
    // therefore moved to their own vector and erased first.
    for (Answer& a : due) a.deliver();
}

}  // namespace engine
