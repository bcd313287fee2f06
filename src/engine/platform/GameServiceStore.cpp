// Sections: file layout - statements - opening - players - scores - ranks and pages.
#include "engine/platform/GameServiceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/prefs/SqliteFiles.h"

namespace engine {
namespace {

// --- File layout, version 1 (PRAGMA user_version) ----------------------------------------------
// scores holds each player's best per leaderboard; `reached` orders equal scores (a number
// drawn from meta.next_reached whenever a best is set, so lower means earlier).
// Ranks come from two tables of counts. score_counts level 0 counts the entries of each exact
// score; level L (1..7) counts those whose order key u (the score with its sign bit flipped, so
// that unsigned order is score order) has u >> 8L as its bucket. tie_counts does the same for
// the `reached` numbers of the entries of one score, levels 1..7. The entries ahead of one are
// then found by summing at most 255 sibling buckets per level.
constexpr int kSchemaVersion = 1;
// Run in order on an empty file by CheckOrCreateSchema. The index scores_by_rank has the order
// TopPage and PageAround ask for, so a page is read from it without sorting. The value column of
// meta has no type because it holds both the local player's id (text) and next_reached (a number).
// The key of pending_scores starts with player_id because pending scores are read and deleted per
// player.
constexpr const char* kSchema[] = {
    "CREATE TABLE meta (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
    "CREATE TABLE players (id TEXT PRIMARY KEY NOT NULL, display_name TEXT NOT NULL, "
    "renamed INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID",
    "CREATE TABLE scores (leaderboard TEXT NOT NULL, player_id TEXT NOT NULL, "
    "score INTEGER NOT NULL, reached INTEGER NOT NULL, "
    "PRIMARY KEY (leaderboard, player_id)) WITHOUT ROWID",
    "CREATE INDEX scores_by_rank ON scores (leaderboard, score DESC, reached)",
    "CREATE TABLE score_counts (leaderboard TEXT NOT NULL, level INTEGER NOT NULL, "
    "bucket INTEGER NOT NULL, n INTEGER NOT NULL, "
    "PRIMARY KEY (leaderboard, level, bucket)) WITHOUT ROWID",
    "CREATE TABLE tie_counts (leaderboard TEXT NOT NULL, score INTEGER NOT NULL, "
    "level INTEGER NOT NULL, bucket INTEGER NOT NULL, n INTEGER NOT NULL, "
    "PRIMARY KEY (leaderboard, score, level, bucket)) WITHOUT ROWID",
    "CREATE TABLE pending_scores (leaderboard TEXT NOT NULL, player_id TEXT NOT NULL, "
    "score INTEGER NOT NULL, PRIMARY KEY (player_id, leaderboard)) WITHOUT ROWID",
};
// The tables an existing file must have before it is accepted. The names must match the tables
// created in kSchema: a name listed here but not created there would make every file fail the
// check when it is opened again.
constexpr const char* kTables[] = {"meta",         "players",    "scores",
                                   "score_counts", "tie_counts", "pending_scores"};
// Each level drops 8 more bits of a 64-bit key, so 8 levels cover it completely: at level 7 only
// the top byte is left and there are at most 256 buckets.
constexpr int kLevels = 8;  // score_counts 0..7, tie_counts 1..7

// Flipping the sign bit maps the lowest score to 0, -1 to 0x7fff...ff and 0 to 0x8000...00, so a
// right shift groups neighbouring scores across zero as well.
std::uint64_t OrderKey(std::int64_t score) {
    return static_cast<std::uint64_t>(score) ^ (std::uint64_t(1) << 63);
}
// The inverse of OrderKey: flipping the same bit again gives the score back.
std::int64_t ScoreOfKey(std::uint64_t key) {
    return static_cast<std::int64_t>(key ^ (std::uint64_t(1) << 63));
}
// Level 0 keeps the plain score, because SQLite compares integers as signed and an unshifted key
// above the signed range would sort wrongly. From level 1 on the shifted key is at most 56 bits
// long, so it stays positive and sorts correctly.
std::int64_t ScoreBucket(std::int64_t score, int level) {
    return level == 0 ? score : static_cast<std::int64_t>(OrderKey(score) >> (8 * level));
}

using sqlite_files::IsDamage;

// --- Statements ---------------------------------------------------------------------------------
// Prepared once per connection and kept (the page queries run a dozen statements; preparing
// them each time would cost more than running them).
}  // namespace

// Owns the prepared statements of one connection. They must be finalized before that connection
// closes, since sqlite3_close refuses while statements are left; that is why OpenFile and the
// destructor call Clear first.
class GameServiceStore::StatementCache {
public:
    ~StatementCache() { Clear(); }
    // Returns the statement for this text, preparing it on first use, or null when SQLite rejects
    // it. A failed text is not remembered, so the next call tries again. The cache keeps the
    // ownership; callers must not finalize the result.
    sqlite3_stmt* Get(sqlite3* db, const char* sql) {
        auto it = m_statements.find(sql);
        if (it != m_statements.end()) return it->second;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return nullptr;
        }
        m_statements.emplace(sql, s);
        return s;
    }
    void Clear() {
        for (auto& [sql, s] : m_statements) sqlite3_finalize(s);
        m_statements.clear();
    }

private:
    // The key is the address, not the characters. Only string literals may be passed: text built
    // in a buffer could reuse an address and get the statement of another query.
    std::unordered_map<const char*, sqlite3_stmt*> m_statements;  // keyed by the literal
};

namespace {
using StatementCache = GameServiceStore::StatementCache;

// One run of a cached statement: binds, steps, reads, and resets itself when it goes.
class Query {
public:
    // With no database or a failed prepare the statement is null; binding then does nothing and
    // Step answers SQLITE_ERROR, so callers only need to check the end result. Two live Query
    // objects must not use the same literal, because they would share one statement and its
    // cursor.
    Query(sqlite3* db, StatementCache& cache, const char* sql)
        : m_stmt(db ? cache.Get(db, sql) : nullptr) {}
    ~Query() {
        if (m_stmt) {
            // An unfinished SELECT keeps its read open until it is reset. Several callers put a
            // Query in its own block for this reason, so that it ends before the next statement.
            sqlite3_reset(m_stmt);
            // A reset keeps the bound values; clearing them stops a later run from picking up an
            // old parameter.
            sqlite3_clear_bindings(m_stmt);
        }
    }
    // A copy would reset the statement while the other object is still reading from it.
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& Bind(int i, std::int64_t v) {
        if (m_stmt) sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Query& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string may be gone
        // by the time Step runs. The length is passed explicitly and no terminator is needed.
        if (m_stmt) sqlite3_bind_text(m_stmt, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    // For statements that return no rows. An UPDATE that matches nothing also ends in SQLITE_DONE
    // and counts as a success.
    bool Run() { return Step() == SQLITE_DONE; }
    // Valid only after Step has answered SQLITE_ROW, like Text: there is no check for a null
    // statement here.
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
    // Copies the column, since SQLite's pointer is good only until the next step or reset. NULL
    // becomes an empty string.
    std::string Text(int column) const {
        const unsigned char* t = sqlite3_column_text(m_stmt, column);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               size_t(sqlite3_column_bytes(m_stmt, column)))
                 : std::string();
    }
    // The first column of the one row, or `fallback`.
    std::int64_t Scalar(std::int64_t fallback = 0) {
        // The fallback covers both no row and an error. Callers that must tell a failure from a
        // real 0 pass -1.
        return Step() == SQLITE_ROW ? Int(0) : fallback;
    }

private:
    sqlite3_stmt* m_stmt;
};

// A transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : m_db(db) {
        // IMMEDIATE takes the write lock at the start, so a lock conflict shows in Open() and not
        // halfway through the writes. Transactions do not nest: a BEGIN inside another one fails,
        // which is why the shared work of the submit methods is in SubmitInTransaction, which
        // opens none.
        m_open = db && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction() {
        if (m_open) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool Open() const { return m_open; }
    bool Commit() {
        if (!m_open) return false;
        // Cleared before the COMMIT so that the destructor does not roll back a second time,
        // whatever the outcome.
        m_open = false;
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        // A COMMIT that fails can leave the transaction open, which would make the next BEGIN
        // fail.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

private:
    sqlite3* m_db;
    bool m_open = false;
};

// Makes a random id of "p" and 16 hex digits, 17 characters in all. The clock is mixed into the
// seed because std::random_device may give the same sequence on every run on some platforms.
std::string NewPlayerId() {
    std::random_device device;
    std::mt19937_64 random(
        (std::uint64_t(device()) << 32) ^ device() ^
        std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
    char buf[32];
    std::snprintf(buf, sizeof buf, "p%016llx", static_cast<unsigned long long>(random()));
    return buf;
}

}  // namespace

// --- Opening ------------------------------------------------------------------------------------

GameServiceStore::GameServiceStore() : m_statements(std::make_unique<StatementCache>()) {}

// Never returns null. If even the memory database cannot be opened, the store has no connection
// and its writes answer false.
std::unique_ptr<GameServiceStore> GameServiceStore::OpenInMemory() {
    std::unique_ptr<GameServiceStore> store(new GameServiceStore());
    std::string reason;
    bool damaged = false;
    if (!store->OpenFile(":memory:", reason, damaged))
        Log::Error("game service: cannot create its store in memory (" + reason + ")");
    return store;
}

// Tries the file itself, then, if it is damaged, a fresh file at the same path after moving the
// old one aside, and last a database in memory. Failures that are not damage, such as a locked
// file or a folder that cannot be created, leave the file where it is. m_path is set only when the
// file on disk is the one in use.
std::unique_ptr<GameServiceStore> GameServiceStore::Open(const std::string& path) {
    const char* inMemory = "; its players and scores are kept in memory only this session.";
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, and creating an empty path would report an error.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::unique_ptr<GameServiceStore> store(new GameServiceStore());
    std::string reason;
    bool damaged = false;
    // Noted before SQLite opens the file, because opening can itself create or remove side files;
    // MoveAside is told which ones were there beforehand.
    const std::vector<bool> sideFilesBefore = sqlite_files::SideFilesPresent(path);
    if (!ec && store->OpenFile(path, reason, damaged)) {
        store->m_path = path;
        return store;
    }
    if (ec) reason = "cannot create the folder \"" + parent.string() + "\": " + ec.message();
    if (damaged) {
        std::string moveError;
        const std::string aside = sqlite_files::MoveAside(path, sideFilesBefore, moveError);
        if (!aside.empty()) {
            Log::Error("game service: the file \"" + path + "\" is damaged (" + reason +
                       "); moved it to \"" + aside + "\" and started an empty one.");
            // The same store object is used again: a failed OpenFile closes its connection, so the
            // second attempt starts clean.
            if (store->OpenFile(path, reason, damaged)) {
                store->m_path = path;
                return store;
            }
        } else {
            reason += "; it cannot be moved aside: " + moveError;
        }
    }
    Log::Error("game service: cannot use the file \"" + path + "\" (" + reason + ")" + inMemory);
    store->OpenFile(":memory:", reason, damaged);
    return store;
}

GameServiceStore::~GameServiceStore() {
    if (!m_db) return;
    m_statements->Clear();
    sqlite3_close(m_db);
}

// Opens and checks one database. On failure no connection is left, `reason` holds the cause and
// `damaged` tells Open whether moving the file aside makes sense.
bool GameServiceStore::OpenFile(const std::string& path, std::string& reason, bool& damaged) {
    if (m_db) {
        m_statements->Clear();
        sqlite3_close(m_db);
        // The statements belong to the old connection, so they go before it, and the pointer is
        // cleared in case the new open gives no handle.
        m_db = nullptr;
    }
    int rc =
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // From here on SQLite reports its detailed result codes, which are what IsDamage is given
        // for later errors.
        sqlite3_extended_result_codes(m_db, 1);
        // Waits up to 1000 milliseconds for a lock held by another connection before giving up
        // with a busy error.
        sqlite3_busy_timeout(m_db, 1000);
        // One game per file, as with the settings: hold it, with no shared-memory file.
        Exec("PRAGMA locking_mode=EXCLUSIVE");
        if (CheckOrCreateSchema(reason, damaged)) return true;
    } else {
        reason = sqlite3_errstr(rc);
        damaged = IsDamage(rc);
    }
    // Also reached when sqlite3_open_v2 fails, since it usually hands out a handle even then, and
    // that handle has to be closed.
    m_statements->Clear();
    sqlite3_close(m_db);
    m_db = nullptr;
    return false;
}

// Checks the file's integrity first, then creates the layout in an empty database or verifies an
// existing one, and only then switches the journal and compares the counts. Nothing is written
// before the content has been accepted.
bool GameServiceStore::CheckOrCreateSchema(std::string& reason, bool& damaged) {
    auto failed = [&](int rc) {
        reason = sqlite3_errmsg(m_db);
        damaged = IsDamage(rc);
        return false;
    };
    sqlite3_stmt* s = nullptr;
    std::string check;
    // Prepared directly and not through Query, because the exact result code is needed to tell
    // damage from other errors. One row saying "ok" means no problem was found; otherwise the
    // first row describes one.
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &s, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW)
        check = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return failed(rc);
    if (check != "ok") {
        reason = "integrity check: " + check;
        damaged = true;
        return false;
    }
    int version = int(Query(m_db, *m_statements, "PRAGMA user_version").Scalar(-1));
    std::int64_t objects =
        Query(m_db, *m_statements,
              "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'")
            .Scalar(-1);
    // Both reads fall back to -1, because 0 is a meaningful answer for each: together two zeros
    // mean a new, empty database.
    if (version < 0 || objects < 0) return failed(sqlite3_errcode(m_db));
    if (version == 0 && objects == 0) {
        // The tables and the version number are committed together, so a process killed halfway
        // leaves an empty database and not a partial layout that the next start would reject.
        Transaction t(m_db);
        for (const char* sql : kSchema)
            if (!Exec(sql)) return failed(sqlite3_errcode(m_db));
        Exec("PRAGMA user_version=1");
        if (!t.Commit()) return failed(sqlite3_errcode(m_db));
    } else if (version != kSchemaVersion) {
        // Also reached for version 0 with tables in it, a database some other program made.
        // Setting `damaged` makes Open move the file aside and not write into an unknown layout.
        reason = "unknown layout version " + std::to_string(version);
        damaged = true;
        return false;
    } else {
        for (const char* table : kTables) {
            Query q(m_db, *m_statements,
                    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
            if (q.Bind(1, std::string(table)).Scalar() != 1) {
                reason = std::string("the table \"") + table + "\" is missing";
                damaged = true;
                return false;
            }
        }
    }
    std::string mode;
    {
        Query q(m_db, *m_statements, "PRAGMA journal_mode=WAL");
        if (q.Step() == SQLITE_ROW) mode = q.Text(0);
    }
    if (mode != "wal" && mode != "memory")
        Log::Warning("game service: the file cannot use a write-ahead log (mode " + mode + ")");
    // As the settings store: a commit survives the process being killed, not a power cut.
    Exec("PRAGMA synchronous=NORMAL");
    RepairCounts();
    return true;
}

// Compares level 0 of score_counts with the grouped scores in both directions, since EXCEPT alone
// finds only rows missing on one side. If three entries have the score 500 but the count says 2,
// each direction yields one row and the result is 2. Any difference rebuilds both count tables at
// every level.
void GameServiceStore::RepairCounts() {
    // The counts per score must match the scores (a file edited by hand, or by a tool that
    // knows only the scores table, would otherwise give wrong ranks without a word).
    std::int64_t differences =
        Query(
            m_db, *m_statements,
            "SELECT count(*) FROM ("
            "SELECT * FROM (SELECT leaderboard, score, count(*) FROM scores "
            "GROUP BY leaderboard, score EXCEPT SELECT leaderboard, bucket, n FROM score_counts "
            "WHERE level = 0) UNION ALL "
            "SELECT * FROM (SELECT leaderboard, bucket, n FROM score_counts WHERE level = 0 "
            "EXCEPT SELECT leaderboard, score, count(*) FROM scores GROUP BY leaderboard, score))")
            .Scalar(-1);
    // A comparison that failed gives -1 and therefore also leads to a recount.
    if (differences == 0) return;
    Log::Warning(std::string("game service: the rank counts of \"") +
                 sqlite3_db_filename(m_db, "main") +
                 "\" do not match its scores; they are counted again");
    Transaction t(m_db);
    // Deleting and counting again share one transaction, so an interrupted rebuild leaves the old
    // counts in place for the next start to compare.
    bool ok = t.Open() && Exec("DELETE FROM score_counts") && Exec("DELETE FROM tie_counts");
    // The entries are read into memory first, so that the SELECT is finished before AdjustCounts
    // starts writing.
    std::vector<std::pair<std::string, Position>> entries;
    {
        Query all(m_db, *m_statements, "SELECT leaderboard, score, reached FROM scores");
        while (ok && all.Step() == SQLITE_ROW)
            entries.push_back({all.Text(0), {all.Int(1), all.Int(2)}});
    }
    for (const auto& [lb, p] : entries) ok = ok && AdjustCounts(lb, p, +1);
    if (!ok || !t.Commit()) ReportFailure("counting the ranks again");
}

// For statements whose rows do not matter. Answers false when there is no connection.
bool GameServiceStore::Exec(const char* sql) const {
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Logs only the first failure of this store, so a full disk does not flood the log. The text is
// SQLite's latest error, so call it before running another statement.
void GameServiceStore::ReportFailure(const std::string& what) const {
    if (m_failureLogged) return;
    m_failureLogged = true;
    Log::Error("game service: " + what + " failed (" +
               (m_db ? std::string(sqlite3_errmsg(m_db)) : std::string("no store")) +
               "); later failures of the store are not logged");
}

// --- Players ------------------------------------------------------------------------------------

std::string GameServiceStore::LocalPlayerId(const std::string& loginName) {
    std::string id;
    {
        Query q(m_db, *m_statements, "SELECT value FROM meta WHERE key = 'local_player'");
        if (q.Step() == SQLITE_ROW) id = q.Text(0);
    }
    // The id stays the same for good; only the name follows the login name, and only until the
    // player has chosen one (renamed = 1). A failed update is logged but does not cost the player
    // the id.
    if (!id.empty()) {
        Query follow(m_db, *m_statements,
                     "UPDATE players SET display_name = ?2 WHERE id = ?1 AND renamed = 0 AND "
                     "display_name <> ?2");
        if (!follow.Bind(1, id).Bind(2, loginName).Run()) ReportFailure("renaming the player");
        return id;
    }
    // The player row and the meta row that points to it are written together or not at all. The
    // plain INSERT fails if a local player is already recorded, so an existing one is never
    // replaced; the caller then gets "".
    id = NewPlayerId();
    Transaction t(m_db);
    Query player(m_db, *m_statements, "INSERT INTO players (id, display_name) VALUES (?1, ?2)");
    Query meta(m_db, *m_statements, "INSERT INTO meta (key, value) VALUES ('local_player', ?1)");
    if (!t.Open() || !player.Bind(1, id).Bind(2, loginName).Run() || !meta.Bind(1, id).Run() ||
        !t.Commit()) {
        ReportFailure("creating the local player");
        return "";
    }
    return id;
}

// Adds or renames a player. The renamed flag can only go up: after a call with true, a later call
// with false still changes the name but leaves the flag at 1, and LocalPlayerId keeps its hands
// off the name.
bool GameServiceStore::SetPlayer(const std::string& id, const std::string& displayName,
                                 bool renamedByPlayer) {
    Query q(m_db, *m_statements,
            "INSERT INTO players (id, display_name, renamed) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (id) DO UPDATE SET display_name = ?2, renamed = max(renamed, ?3)");
    if (q.Bind(1, id).Bind(2, displayName).Bind(3, renamedByPlayer ? 1 : 0).Run()) return true;
    ReportFailure("storing a player");
    return false;
}

// Empty for an unknown id, and also when the read fails.
std::optional<std::string> GameServiceStore::DisplayName(const std::string& id) const {
    Query q(m_db, *m_statements, "SELECT display_name FROM players WHERE id = ?1");
    if (q.Bind(1, id).Step() != SQLITE_ROW) return std::nullopt;
    return q.Text(0);
}

// --- Scores -------------------------------------------------------------------------------------

bool GameServiceStore::AdjustCounts(const std::string& lb, Position p, int delta) {
    for (int level = 0; level < kLevels; ++level) {
        Query q(m_db, *m_statements,
                "INSERT INTO score_counts (leaderboard, level, bucket, n) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT DO UPDATE SET n = n + ?4");
        if (!q.Bind(1, lb).Bind(2, level).Bind(3, ScoreBucket(p.score, level)).Bind(4, delta).Run())
            return false;
    }
    for (int level = 1; level < kLevels; ++level) {
        Query q(m_db, *m_statements,
                "INSERT INTO tie_counts (leaderboard, score, level, bucket, n) "
                "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT DO UPDATE SET n = n + ?5");
        if (!q.Bind(1, lb)
                 .Bind(2, p.score)
                 .Bind(3, level)
                 .Bind(4, p.reached >> (8 * level))
                 .Bind(5, delta)
                 .Run())
            return false;
    }
    // Emptied level 0 rows must go: RepairCounts would find a row with n = 0 that no score matches
    // and count everything again at each start. Emptied rows of the higher levels add 0 to a sum
    // and may stay.
    if (delta < 0) {
        Query a(m_db, *m_statements,
                "DELETE FROM score_counts WHERE leaderboard = ?1 AND n <= 0 AND level = 0 "
                "AND bucket = ?2");
        Query b(m_db, *m_statements,
                "DELETE FROM tie_counts WHERE leaderboard = ?1 AND score = ?2 AND n <= 0");
        if (!a.Bind(1, lb).Bind(2, p.score).Run() || !b.Bind(1, lb).Bind(2, p.score).Run())
            return false;
    }
    return true;
}

// Stores a score if it beats the player's best, and keeps counts and scores in step. The caller
// must hold an open transaction and drop it when this answers false, since some of the writes may
// already be done.
bool GameServiceStore::SubmitInTransaction(const std::string& lb, const std::string& playerId,
                                           std::int64_t score) {
    std::optional<Position> old = PositionOf(lb, playerId);
    // A score that is not better is still a success. An equal one changes nothing, so the player
    // keeps the earlier `reached` and the better place in the tie.
    if (old && old->score >= score) return true;
    std::int64_t reached =
        Query(m_db, *m_statements, "SELECT value FROM meta WHERE key = 'next_reached'").Scalar(1);
    Query next(m_db, *m_statements,
               "INSERT INTO meta (key, value) VALUES ('next_reached', ?1) "
               "ON CONFLICT (key) DO UPDATE SET value = ?1");
    Query put(m_db, *m_statements,
              "INSERT INTO scores (leaderboard, player_id, score, reached) "
              "VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO UPDATE SET score = ?3, reached = ?4");
    // The old position leaves the counts before the new one enters. With a best of 100, a new
    // score of 150 and next_reached at 7, the entry at 100 is counted out, (150, 7) is stored and
    // counted in, and next_reached becomes 8.
    if (old && !AdjustCounts(lb, *old, -1)) return false;
    return next.Bind(1, reached + 1).Run() &&
           put.Bind(1, lb).Bind(2, playerId).Bind(3, score).Bind(4, reached).Run() &&
           AdjustCounts(lb, {score, reached}, +1);
}

bool GameServiceStore::SubmitScore(const std::string& lb, const std::string& playerId,
                                   std::int64_t score) {
    Transaction t(m_db);
    if (t.Open() && SubmitInTransaction(lb, playerId, score) && t.Commit()) return true;
    ReportFailure("storing a score");
    return false;
}

// All or nothing: after the first failure the remaining scores are skipped and those already
// stored are rolled back. One transaction for the whole list also saves a commit per score.
bool GameServiceStore::SubmitScores(
    const std::string& lb, const std::vector<std::pair<std::string, std::int64_t>>& scores) {
    Transaction t(m_db);
    bool ok = t.Open();
    for (const auto& [playerId, score] : scores)
        ok = ok && SubmitInTransaction(lb, playerId, score);
    if (ok && t.Commit()) return true;
    ReportFailure("storing scores");
    return false;
}

// Holds a score back without touching the leaderboard or its ranks. Only the highest one per
// player and leaderboard is kept: 80 after 120 leaves 120.
bool GameServiceStore::KeepPending(const std::string& lb, const std::string& playerId,
                                   std::int64_t score) {
    Query q(m_db, *m_statements,
            "INSERT INTO pending_scores (leaderboard, player_id, score) VALUES (?1, ?2, ?3) "
            "ON CONFLICT DO UPDATE SET score = max(score, ?3)");
    if (q.Bind(1, lb).Bind(2, playerId).Bind(3, score).Run()) return true;
    ReportFailure("keeping a refused score");
    return false;
}

std::vector<GameServiceStore::Pending> GameServiceStore::PendingScores(
    const std::string& playerId) const {
    std::vector<Pending> out;
    Query q(m_db, *m_statements,
            "SELECT leaderboard, score FROM pending_scores WHERE player_id = ?1 "
            "ORDER BY leaderboard");
    q.Bind(1, playerId);
    while (q.Step() == SQLITE_ROW) out.push_back({q.Text(0), q.Int(1)});
    return out;
}

// Submits the kept scores and forgets them in one transaction, so a failure keeps them for another
// try. The answer counts the scores handled, including those that did not beat the player's best;
// 0 means nothing was waiting or it failed.
int GameServiceStore::PostPending(const std::string& playerId) {
    std::vector<Pending> pending = PendingScores(playerId);
    if (pending.empty()) return 0;
    Transaction t(m_db);
    bool ok = t.Open();
    for (const Pending& p : pending)
        ok = ok && SubmitInTransaction(p.leaderboardId, playerId, p.score);
    Query forget(m_db, *m_statements, "DELETE FROM pending_scores WHERE player_id = ?1");
    if (ok && forget.Bind(1, playerId).Run() && t.Commit()) return int(pending.size());
    ReportFailure("posting the kept scores");
    return 0;
}

// --- Ranks and pages ----------------------------------------------------------------------------

std::optional<GameServiceStore::Position> GameServiceStore::PositionOf(
    const std::string& lb, const std::string& playerId) const {
    Query q(m_db, *m_statements,
            "SELECT score, reached FROM scores WHERE leaderboard = ?1 AND player_id = ?2");
    if (q.Bind(1, lb).Bind(2, playerId).Step() != SQLITE_ROW) return std::nullopt;
    return Position{q.Int(0), q.Int(1)};
}

std::optional<std::int64_t> GameServiceStore::BestScore(const std::string& lb,
                                                        const std::string& playerId) const {
    auto p = PositionOf(lb, playerId);
    if (!p) return std::nullopt;
    return p->score;
}

// Counts the entries ahead of a position without walking through them. For a score of 1000, level
// 0 covers 1001 to 1023, level 1 covers 1024 to 65535, level 2 goes on from 65536, and so on; the
// ranges meet without overlapping, so no entry is counted twice.
std::int64_t GameServiceStore::CountBetter(const std::string& lb, Position p) const {
    std::int64_t n = 0;
    // Higher scores: the buckets above this one among its siblings, level by level.
    const std::uint64_t key = OrderKey(p.score);
    // The upper limit is the last sibling under the same parent bucket, found by setting the low 8
    // bits. At level 0 this is done on the key and turned back into a score, so that it also holds
    // for negative scores.
    for (int level = 0; level < kLevels; ++level) {
        std::int64_t bucket = ScoreBucket(p.score, level);
        std::int64_t last = level == 0 ? ScoreOfKey(key | 0xff) : (bucket | 0xff);
        Query q(
            m_db, *m_statements,
            "SELECT coalesce(sum(n), 0) FROM score_counts WHERE leaderboard = ?1 AND level = ?2 "
            "AND bucket > ?3 AND bucket <= ?4");
        n += q.Bind(1, lb).Bind(2, level).Bind(3, bucket).Bind(4, last).Scalar();
    }
    // The same score reached earlier: the entries of this block, then the blocks before it.
    {
        Query q(m_db, *m_statements,
                "SELECT count(*) FROM scores WHERE leaderboard = ?1 AND score = ?2 "
                "AND reached >= ?3 AND reached < ?4");
        // tie_counts has no level 0, so this block is counted from the scores themselves. With
        // reached = 600 it covers 512 to 599; level 1 below then adds buckets 0 and 1, which are 0
        // to 511.
        n += q.Bind(1, lb)
                 .Bind(2, p.score)
                 .Bind(3, p.reached & ~std::int64_t(0xff))
                 .Bind(4, p.reached)
                 .Scalar();
    }
    for (int level = 1; level < kLevels; ++level) {
        std::int64_t bucket = p.reached >> (8 * level);
        Query q(m_db, *m_statements,
                "SELECT coalesce(sum(n), 0) FROM tie_counts WHERE leaderboard = ?1 AND score = ?2 "
                "AND level = ?3 AND bucket >= ?4 AND bucket < ?5");
        n += q.Bind(1, lb)
                 .Bind(2, p.score)
                 .Bind(3, level)
                 .Bind(4, bucket & ~std::int64_t(0xff))
                 .Bind(5, bucket)
                 .Scalar();
    }
    return n;
}

// One more than the number of entries ahead, so the best entry has rank 1. Equal scores get
// different ranks, the earlier one first.
std::optional<std::int64_t> GameServiceStore::Rank(const std::string& lb,
                                                   const std::string& playerId) const {
    auto p = PositionOf(lb, playerId);
    if (!p) return std::nullopt;
    return CountBetter(lb, *p) + 1;
}

// Each entry is counted once per level, so any level gives the total; the top one is used because
// it has the fewest rows, at most 256.
std::int64_t GameServiceStore::EntryCount(const std::string& lb) const {
    Query q(m_db, *m_statements,
            "SELECT coalesce(sum(n), 0) FROM score_counts WHERE leaderboard = ?1 AND level = ?2");
    return q.Bind(1, lb).Bind(2, kLevels - 1).Scalar();
}

std::vector<GameServiceStore::Entry> GameServiceStore::TopPage(const std::string& lb,
                                                               int count) const {
    std::vector<Entry> out;
    Query q(m_db, *m_statements,
            "SELECT player_id, score FROM scores WHERE leaderboard = ?1 "
            "ORDER BY score DESC, reached LIMIT ?2");
    // SQLite takes a negative LIMIT as no limit at all, so a negative count is raised to 0.
    q.Bind(1, lb).Bind(2, std::max(0, count));
    // The rows arrive in rank order, so the rank is simply the number already collected plus one.
    while (q.Step() == SQLITE_ROW)
        out.push_back({q.Text(0), std::int64_t(out.size()) + 1, q.Int(1)});
    return out;
}

// Returns up to `count` entries in rank order with the player near the middle, or nothing when the
// player has no score there. Both sides are read as far as the whole page could need, then cut to
// fit.
std::vector<GameServiceStore::Entry> GameServiceStore::PageAround(const std::string& lb,
                                                                  const std::string& playerId,
                                                                  int count) const {
    auto p = PositionOf(lb, playerId);
    if (!p || count <= 0) return {};
    const std::int64_t limit = count - 1;
    // Up to count - 1 neighbours on each side, nearest first: equal scores, then the others.
    auto collect = [&](const char* ties, const char* others) {
        std::vector<Entry> side;
        Query t(m_db, *m_statements, ties);
        t.Bind(1, lb).Bind(2, p->score).Bind(3, p->reached).Bind(4, limit);
        while (t.Step() == SQLITE_ROW) side.push_back({t.Text(0), 0, t.Int(1)});
        Query o(m_db, *m_statements, others);
        // The second query only fills what the ties left open; the first one may already have used
        // up the limit, and then the loop below does not step it.
        o.Bind(1, lb).Bind(2, p->score).Bind(3, limit - std::int64_t(side.size()));
        while (std::int64_t(side.size()) < limit && o.Step() == SQLITE_ROW)
            side.push_back({o.Text(0), 0, o.Int(1)});
        return side;
    };
    std::vector<Entry> before = collect(
        "SELECT player_id, score FROM scores WHERE leaderboard = ?1 AND score = ?2 "
        "AND reached < ?3 ORDER BY reached DESC LIMIT ?4",
        "SELECT player_id, score FROM scores WHERE leaderboard = ?1 AND score > ?2 "
        "ORDER BY score, reached DESC LIMIT ?3");
    std::vector<Entry> after = collect(
        "SELECT player_id, score FROM scores WHERE leaderboard = ?1 AND score = ?2 "
        "AND reached > ?3 ORDER BY reached LIMIT ?4",
        "SELECT player_id, score FROM scores WHERE leaderboard = ?1 AND score < ?2 "
        "ORDER BY score DESC, reached LIMIT ?3");
    // The player in the middle; where one side runs short the other fills the page.
    std::int64_t nBefore = std::min<std::int64_t>(
        std::int64_t(before.size()),
        std::max<std::int64_t>(limit / 2, limit - std::int64_t(after.size())));
    // With count = 10 the limit is 9. Given 9 neighbours on both sides, 4 go before and 5 after.
    // At rank 12 of 14 only 2 follow, so 7 go before and the page shows ranks 5 to 14.
    std::int64_t nAfter = std::min<std::int64_t>(std::int64_t(after.size()), limit - nBefore);
    std::int64_t rank = CountBetter(lb, *p) + 1;
    std::vector<Entry> page;
    page.reserve(size_t(nBefore + 1 + nAfter));
    // `before` was collected nearest first, so it is added backwards to put the best entry at the
    // top.
    for (std::int64_t i = nBefore - 1; i >= 0; --i) page.push_back(before[size_t(i)]);
    page.push_back({playerId, 0, p->score});
    for (std::int64_t i = 0; i < nAfter; ++i) page.push_back(after[size_t(i)]);
    // Only the player's rank is computed; the others follow from their place in the page,
    // replacing the 0 they were collected with. With rank 12 and 7 entries before, the first gets
    // 5.
    for (size_t i = 0; i < page.size(); ++i) page[i].rank = rank - nBefore + std::int64_t(i);
    return page;
}

}  // namespace engine
