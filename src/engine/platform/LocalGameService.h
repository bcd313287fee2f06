// The phone's game service, as a local stand-in: from the caller's side it behaves like the
// real client (GameServiceClient), with its players and leaderboards in a SQLite file of its
// own (GameServiceStore) and no network.
//
// Reach it as `runtime.Module<LocalGameService>()`. Configure it and open its file first, then
// Activate. Every answer is delivered on the main thread from this module's BeginFrame,
// `answerSeconds` of real time after the request (so a paused game still gets it), in the
// order the requests were made.
//
// The local user is the operating system's login name until the player renames him. A request
// can fail the way a phone's can: when the service is offline, when the configured failure
// draw says so, or (reports and pages) when nobody is signed in. A refused report is not lost:
// the score is kept in the file and posted at the next successful sign-in (the best of several).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/GameServiceClient.h"
#include "engine/platform/GameServiceSettings.h"

namespace engine {

class GameServiceStore;

class LocalGameService : public RuntimeModule, public GameServiceClient {
public:
    // Early in the frame, so answers are seen by this frame's Start and Update.
    static constexpr int kOrder = std::numeric_limits<int>::min() + 200;

    explicit LocalGameService(Runtime& runtime);
    ~LocalGameService() override;
    LocalGameService(const LocalGameService&) = delete;
    LocalGameService& operator=(const LocalGameService&) = delete;

    // --- Set-up -----------------------------------------------------------------------------
    // Replaces the settings; requests in flight keep the outcome they were given.
    void Configure(GameServiceSettings settings);
    const GameServiceSettings& Settings() const { return m_settings; }
    // Keeps the service's data in the file at `path` (created with its folder). Without a
    // file the data lives in memory. Call before Activate.
    void OpenStore(const std::string& path);
    GameServiceStore& Store();
    // Offline, every request fails as without a network, whatever the settings say.
    void SetOffline(bool offline) { m_settings.offline = offline; }
    // The next `count` requests fail, whatever the failure probability.
    void FailNextRequests(int count) { m_failNext = count < 0 ? 0 : count; }
    // The display name of the local user, kept in the file (a renamed user no longer follows
    // the login name). False when the name is empty or the file refuses it.
    bool RenameLocalUser(const std::string& displayName);
    // The login name the local user starts with: $USER (or $USERNAME, $LOGNAME), "Player"
    // when there is none.
    static std::string LoginName();
    // Requests made and not yet answered.
    size_t AnswersInFlight() const { return m_answers.size(); }

    // --- GameServiceClient ------------------------------------------------------------------
    void Activate() override;
    void Authenticate(std::function<void(bool success)> done) override;
    std::string LocalUserName() const override;
    std::string LocalUserId() const override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool success)> done) override;
    void LoadScores(const std::string& leaderboardId, ScoreStart start, int rowCount,
                    ScoreCollection collection, ScoreTimeSpan timeSpan,
                    std::function<void(const ScorePage& page)> done) override;
    void LoadUsers(const std::vector<std::string>& userIds,
                   std::function<void(const std::vector<UserProfile>& users)> done) override;

    // --- The frame --------------------------------------------------------------------------
    int Order() const override { return kOrder; }
    // Delivers the answers whose time has come. Answers to requests made from these
    // callbacks wait at least for the next frame.
    void BeginFrame(Runtime& runtime) override;

private:
    // Why a request fails, drawn when it is made.
    enum class Outcome { Ok, Offline, Failed };
    struct Answer {
        double dueAt;  // unscaled time
        std::function<void()> deliver;
    };
    Outcome Draw();
    void Queue(std::function<void()> deliver);
    bool KnowsLeaderboard(const std::string& id, const char* request) const;

    Runtime& m_runtime;
    GameServiceSettings m_settings;
    std::unique_ptr<GameServiceStore> m_store;
    std::mt19937 m_random;
    int m_failNext = 0;
    bool m_active = false;
    bool m_signedIn = false;
    std::string m_localId;  // the local player, once the store has him
    std::vector<Answer> m_answers;
};

}  // namespace engine
