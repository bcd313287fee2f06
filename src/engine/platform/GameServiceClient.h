// What the game asks of the phone's game service, and what comes back: sign-in of the local
// user, score reports and score pages of a leaderboard, and user profiles. The desktop build
// answers through LocalGameService; a phone build puts the platform's client behind the same
// interface.
//
// Every completion callback runs later on the main thread, from the frame, never during the
// call that asked for it, and exactly once per request.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The status of a score page, as the phone's service reports it.
enum class ResponseStatus {
    Success = 1,
    SuccessWithStale = 2,  // data from the device's cache: older, still usable
    LicenseCheckFailed = -1,
    InternalError = -2,
    NotAuthorized = -3,  // no user is signed in
    VersionUpdateRequired = -4,
    Timeout = -5,  // the service could not be reached in time
};
// "Success", "SuccessWithStale", "InternalError"...
const char* ResponseStatusName(ResponseStatus status);

// Where a page of scores starts.
enum class ScoreStart { TopScores, PlayerCentered };
// Whose scores a page holds, and over which span of time. The game asks for the public,
// all-time leaderboard; the others exist on phones and are answered like it here.
enum class ScoreCollection { Public, Social };
enum class ScoreTimeSpan { AllTime, Weekly, Daily };

struct Score {
    std::string userId;
    std::int64_t rank = 0;  // 1 is the best
    std::int64_t value = 0;
};

struct ScorePage {
    ResponseStatus status = ResponseStatus::InternalError;
    bool valid = false;
    std::vector<Score> scores;  // best first
};

struct UserProfile {
    std::string id;
    std::string displayName;
};

class GameServiceClient {
public:
    virtual ~GameServiceClient() = default;

    // Makes this client the one the game's calls go to. Call once, before the others.
    virtual void Activate() = 0;
    // Signs the local user in; `done` receives whether that worked.
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    // The signed-in user's display name and id; "" before the first successful sign-in.
    virtual std::string LocalUserName() const = 0;
    virtual std::string LocalUserId() const = 0;
    // Reports `score` for the local user; `done` receives whether the service accepted it.
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> done) = 0;
    // Loads up to `rowCount` scores starting at `start`.
    virtual void LoadScores(const std::string& leaderboardId, ScoreStart start, int rowCount,
                            ScoreCollection collection, ScoreTimeSpan timeSpan,
                            std::function<void(const ScorePage& page)> done) = 0;
    // Loads the profiles of `userIds`; ids the service does not know are left out.
    virtual void LoadUsers(const std::vector<std::string>& userIds,
                           std::function<void(const std::vector<UserProfile>& users)> done) = 0;
};

}  // namespace engine
