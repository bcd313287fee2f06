// The local game service's data: players (id, display name) and the leaderboards (each
// player's best score, ties ranked by who reached the score first), in a SQLite file of its
// own beside the game's settings, plus the scores a refused report left to post later.
//
// Every change is committed before it returns (WAL; survives the process being killed). Ranks
// and pages are answered from indices and from counts kept per score and per block of scores,
// so finding a player's rank reads a few hundred index rows at most, however many players the
// leaderboard holds.
//
// Failures from outside are logged and answered with false or empty results: a damaged file
// is moved aside ("<path>.damaged-<UTC timestamp>") and the service starts empty; a file that
// cannot be used at all leaves the service working in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

class GameServiceStore {
public:
    struct Entry {
        std::string playerId;
        std::int64_t rank = 0;  // 1 is the best
        std::int64_t score = 0;
    };
    struct Pending {
        std::string leaderboardId;
        std::int64_t score = 0;
    };

    // Opens or creates the file at `path`, creating its folder. Never fails (see above).
    static std::unique_ptr<GameServiceStore> Open(const std::string& path);
    static std::unique_ptr<GameServiceStore> OpenInMemory();
    ~GameServiceStore();
    GameServiceStore(const GameServiceStore&) = delete;
    GameServiceStore& operator=(const GameServiceStore&) = delete;

    const std::string& Path() const { return m_path; }  // "" in memory
    bool IsPersistent() const { return !m_path.empty(); }

    // --- Players ----------------------------------------------------------------------------
    // The id of this device's player, created on first use with `loginName` as its display
    // name; the name follows `loginName` until the player renames it. "" when the file
    // refuses the write.
    std::string LocalPlayerId(const std::string& loginName);
    // Adds a player or renames one. `renamedByPlayer` stops the name following the login.
    bool SetPlayer(const std::string& id, const std::string& displayName,
                   bool renamedByPlayer = false);
    std::optional<std::string> DisplayName(const std::string& id) const;

    // --- Scores -----------------------------------------------------------------------------
    // Keeps `score` as the player's best on the leaderboard if it beats the one held (a player who
    // equals a best keeps the earlier one, and his place among ties). False when not written.
    bool SubmitScore(const std::string& leaderboardId, const std::string& playerId,
                     std::int64_t score);
    // Submits many scores in one transaction (importing a leaderboard); false when none was
    // written.
    bool SubmitScores(const std::string& leaderboardId,
                      const std::vector<std::pair<std::string, std::int64_t>>& scores);
    // Remembers a refused report to post later; of several, the best is kept.
    bool KeepPending(const std::string& leaderboardId, const std::string& playerId,
                     std::int64_t score);
    std::vector<Pending> PendingScores(const std::string& playerId) const;
    // Submits the player's kept reports and forgets them, in one transaction. Answers how many
    // were posted (0 when the file refused them: they stay kept).
    int PostPending(const std::string& playerId);

    // --- Pages ------------------------------------------------------------------------------
    std::optional<std::int64_t> BestScore(const std::string& leaderboardId,
                                          const std::string& playerId) const;
    // The player's rank; none when he has no score on the leaderboard.
    std::optional<std::int64_t> Rank(const std::string& leaderboardId,
                                     const std::string& playerId) const;
    // The best `count` entries.
    std::vector<Entry> TopPage(const std::string& leaderboardId, int count) const;
    // `count` consecutive entries with the player's in the middle, or as near the middle as
    // the ends of the leaderboard allow; empty when he has no score.
    std::vector<Entry> PageAround(const std::string& leaderboardId, const std::string& playerId,
                                  int count) const;
    std::int64_t EntryCount(const std::string& leaderboardId) const;

    // The connection's prepared statements (kept: the page queries run a dozen of them).
    class StatementCache;

private:
    struct Position {
        std::int64_t score;
        std::int64_t reached;
    };
    GameServiceStore();
    bool OpenFile(const std::string& path, std::string& reason, bool& damaged);
    bool CheckOrCreateSchema(std::string& reason, bool& damaged);
    std::optional<Position> PositionOf(const std::string& leaderboardId,
                                       const std::string& playerId) const;
    std::int64_t CountBetter(const std::string& leaderboardId, Position p) const;
    bool AdjustCounts(const std::string& leaderboardId, Position p, int delta);
    void RepairCounts();
    bool SubmitInTransaction(const std::string& leaderboardId, const std::string& playerId,
                             std::int64_t score);
    bool Exec(const char* sql) const;
    void ReportFailure(const std::string& what) const;

    std::string m_path;
    sqlite3* m_db = nullptr;
    std::unique_ptr<StatementCache> m_statements;
    mutable bool m_failureLogged = false;
};

}  // namespace engine
