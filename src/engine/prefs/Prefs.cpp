// Sections: file layout and durability - small SQLite helpers - opening, checking, moving a
// damaged file aside - reads - writes - default locations.
#include "engine/prefs/Prefs.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/SqliteFiles.h"

namespace engine {
namespace {

using sqlite_files::IsDamage;
using sqlite_files::MoveAside;
using sqlite_files::SideFilesPresent;

// File layout, version 1 (kept in PRAGMA user_version): one row per key. `kind` says which
// value columns are set: 0 int_value; 1 real_value, with the float's bit pattern in int_value
// (SQLite's REAL turns -0 into 0 and NaN into NULL; the bits give back exactly what was
// written, the REAL keeps the file readable in any SQLite tool); 2 text_value. Unused columns
// are NULL. Any other layout in the file is treated as damage and moved aside.
constexpr int kSchemaVersion = 1;
constexpr const char* kTable = "prefs";
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)), "
    "int_value INTEGER, "
    "real_value REAL, "
    "text_value TEXT)";
struct Column {
    const char* name;
    const char* type;
    int pk;
};
constexpr Column kColumns[] = {{"key", "TEXT", 1},
                               {"kind", "INTEGER", 0},
                               {"int_value", "INTEGER", 0},
                               {"real_value", "REAL", 0},
                               {"text_value", "TEXT", 0}};

// Durability. Every write, or every batch of writes, runs as its own transaction and is
// committed to the write-ahead log before Set/Delete (or the batch's end) returns. With journal_mode=WAL and synchronous=NORMAL a commit is written
// to the log file with write(2) but not fsync'ed; the log is synced only at checkpoints.
// - The process being killed (SIGKILL, Android's low-memory killer, a crash) loses nothing:
//   the committed frames are already in the operating system's file cache and the next open
//   replays them from the log.
// - Power loss or an OS crash can lose the last few commits, never the integrity of the file:
//   the store comes back as it was at an earlier commit.
// FULL would also cover power loss, at the price of an fsync per write; a setting toggle or a
// progress save would then stall the frame on slow phone storage. The game can afford to lose
// the last moments before a power cut, not frame hitches, so NORMAL.
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";

constexpr const char* kLockHint = "; is another copy of the game running?";

// Adds the hint when `reason` says the file is held by someone else, whichever step found
// it: a lock or busy answer, or a table that appeared while the store was creating it.
std::string WithLockHint(std::string reason) {
    if (reason.find(kLockHint) != std::string::npos) return reason;
    for (const char* sign : {"locked", "busy", "already exists"})
        if (reason.find(sign) != std::string::npos) return reason + kLockHint;
    return reason;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) s += kLockHint;
    return s;
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
        : m_rc(sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr)) {}
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* Get() const { return m_stmt; }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return m_rc == SQLITE_OK ? sqlite3_step(m_stmt) : m_rc; }
    std::string Text(int column) const {
        const unsigned char* t = sqlite3_column_text(m_stmt, column);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<size_t>(sqlite3_column_bytes(m_stmt, column)))
                 : std::string();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc;
};

// Runs a statement that answers at most one row and returns its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement s(db, sql);
    int rc = s.Step();
    if (rc == SQLITE_ROW) {
        out = s.Text(0);
        return SQLITE_OK;
    }
    out.clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int ClampToInt(sqlite3_int64 v) {
    return static_cast<int>(std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

}  // namespace

// ---- Opening -----------------------------------------------------------------------------

std::unique_ptr<Prefs> Prefs::OpenInMemory() {
    return std::unique_ptr<Prefs>(new Prefs());
}

std::unique_ptr<Prefs> Prefs::Open(const std::string& path) {
    std::unique_ptr<Prefs> prefs(new Prefs());
    const char* inMemory = "; settings of this session are kept in memory only and will be lost.";
    if (path.empty()) {
        Log::Error(std::string("No file given for the settings store") + inMemory);
        return prefs;
    }
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) {
        Log::Error("Cannot create the folder \"" + parent.string() + "\" for the settings (" +
                   ec.message() + ")" + inMemory);
        return prefs;
    }

    prefs->m_path = path;
    std::vector<bool> sideFilesBefore = SideFilesPresent(path);
    std::string reason;
    OpenResult result = prefs->OpenFile(reason, true);
    if (result == OpenResult::Damaged) {
        prefs->CloseConnection();
        prefs->m_values.clear();
        std::string moveError;
        std::string movedTo = MoveAside(path, sideFilesBefore, moveError);
        if (movedTo.empty()) {
            Log::Error("Settings file \"" + path + "\" is damaged (" + reason +
                       ") and could not be moved aside (" + moveError + "); it is left as it is" +
                       inMemory);
            prefs->m_path.clear();
            return prefs;
        }
        Log::Error("Settings file \"" + path + "\" is damaged (" + reason + "); moved it to \"" +
                   movedTo + "\" and started with default settings.");
        result = prefs->OpenFile(reason, true);
    }
    if (result != OpenResult::Ok) {
        prefs->CloseConnection();
        prefs->m_values.clear();
        prefs->m_path.clear();
        Log::Error("Cannot use settings file \"" + path + "\" (" + WithLockHint(reason) + ")" +
                   inMemory);
    }
    return prefs;
}

Prefs::OpenResult Prefs::OpenFile(std::string& reason, bool loadValues) {
    int rc =
        sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = ErrorText(m_db, rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // While the file is only being examined nothing may write to it, not even the checkpoint
    // that closing a WAL database does: a file found damaged is moved aside byte for byte.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another process that holds the file gets a moment to let go (a copy of the game exiting).
    sqlite3_busy_timeout(m_db, 1000);
    // The values live in this process's memory, so a second writer would silently undo our
    // writes: hold the file exclusively. This also keeps the WAL index in heap memory, with no
    // shared-memory file (which not every phone file system supports).
    Exec(m_db, "PRAGMA locking_mode=EXCLUSIVE");

    OpenResult result = CheckAndLoad(reason, loadValues);
    if (result != OpenResult::Ok) return result;
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

Prefs::OpenResult Prefs::CheckAndLoad(std::string& reason, bool loadValues) {
    auto failed = [&](int rc) {
        reason = ErrorText(m_db, rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    };

    // A store is a few pages; checking them all costs nothing and finds a truncated or
    // overwritten file now rather than at some later write.
    std::string text;
    if (int rc = QueryText(m_db, "PRAGMA quick_check", text); rc != SQLITE_OK) return failed(rc);
    if (text != "ok") {
        reason = "integrity check: " + text;
        return OpenResult::Damaged;
    }
    if (int rc = QueryText(m_db, "PRAGMA user_version", text); rc != SQLITE_OK) return failed(rc);
    int version = std::atoi(text.c_str());
    if (int rc = QueryText(
            m_db, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", text);
        rc != SQLITE_OK) {
        return failed(rc);
    }
    bool fresh = version == 0 && text == "0";

    if (!fresh) {
        if (version != kSchemaVersion) {
            reason = "unknown layout version " + std::to_string(version);
            return OpenResult::Damaged;
        }
        Statement info(m_db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
        size_t n = 0;
        bool same = true;
        int rc;
        while ((rc = info.Step()) == SQLITE_ROW) {
            same = same && n < std::size(kColumns) && info.Text(0) == kColumns[n].name &&
                   info.Text(1) == kColumns[n].type &&
                   sqlite3_column_int(info.Get(), 2) == kColumns[n].pk;
            ++n;
        }
        if (rc != SQLITE_DONE) return failed(rc);
        if (!same || n != std::size(kColumns)) {
            reason = std::string("the table \"") + kTable + "\" is missing or has unknown columns";
            return OpenResult::Damaged;
        }

        Statement rows(m_db, "SELECT key, kind, int_value, real_value, text_value FROM prefs");
        int unknownKinds = 0;
        while (loadValues && (rc = rows.Step()) == SQLITE_ROW) {
            sqlite3_stmt* s = rows.Get();
            std::string key = rows.Text(0);
            switch (sqlite3_column_int(s, 1)) {
                case 0:
                    m_values[key] = ClampToInt(sqlite3_column_int64(s, 2));
                    break;
                case 1:
                    m_values[key] = sqlite3_column_type(s, 2) == SQLITE_INTEGER
                                        ? std::bit_cast<float>(static_cast<std::uint32_t>(
                                              sqlite3_column_int64(s, 2)))
                                        : static_cast<float>(sqlite3_column_double(s, 3));
                    break;
                case 2:
                    m_values[key] = rows.Text(4);
                    break;
                default:
                    ++unknownKinds;
                    break;
            }
        }
        if (loadValues && rc != SQLITE_DONE) return failed(rc);
        if (unknownKinds > 0) {
            Log::Warning("Settings file \"" + m_path + "\" holds " + std::to_string(unknownKinds) +
                         " value(s) of an unknown kind; they are ignored and left in the file.");
        }
    }

    if (QueryText(m_db, "PRAGMA journal_mode=WAL", text) != SQLITE_OK || text != "wal") {
        // Still safe, only slower: every commit then goes through a rollback journal.
        Log::Warning("Settings file \"" + m_path + "\" cannot use a write-ahead log (mode " + text +
                     ").");
    }
    Exec(m_db, kSynchronous);
    if (fresh && !CreateSchema(reason)) return OpenResult::Unusable;
    // Take the exclusive lock now rather than at the first write, so that a second copy of the
    // game finds the file busy when it opens it, not when it first saves.
    if (int rc = Exec(m_db, "BEGIN EXCLUSIVE"); rc != SQLITE_OK) return failed(rc);
    if (int rc = Exec(m_db, "COMMIT"); rc != SQLITE_OK) return failed(rc);
    if (!PrepareStatements(reason)) return OpenResult::Unusable;
    return OpenResult::Ok;
}

bool Prefs::CreateSchema(std::string& reason) {
    std::string sql = std::string("BEGIN; ") + kCreateTable +
                      "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        reason = std::string("cannot create the table: ") + (error ? error : "unknown error");
        sqlite3_free(error);
        Exec(m_db, "ROLLBACK");
        return false;
    }
    return true;
}

bool Prefs::PrepareStatements(std::string& reason) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&m_upsert,
         "INSERT OR REPLACE INTO prefs (key, kind, int_value, real_value, text_value) "
         "VALUES (?1, ?2, ?3, ?4, ?5)"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
    };
    for (auto [stmt, sql] : statements) {
        if (sqlite3_prepare_v2(m_db, sql, -1, stmt, nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(m_db);
            return false;
        }
    }
    return true;
}

void Prefs::CloseConnection() {
    for (sqlite3_stmt** stmt : {&m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);  // the handle is also set when sqlite3_open_v2 failed
    m_db = nullptr;
}

Prefs::~Prefs() {
    assert(m_batchDepth == 0 && "Prefs: the store is destroyed inside a Batch of it");
    if (!m_pending.empty() || m_pendingDeleteAll) Flush();  // a last try for refused writes
    CloseConnection();
}

// ---- Reads --------------------------------------------------------------------------------

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = m_values.find(key);
    const int* v = it == m_values.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
    auto it = m_values.find(key);
    const float* v = it == m_values.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = m_values.find(key);
    const std::string* v = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool Prefs::HasKey(const std::string& key) const {
    return m_values.contains(key);
}

std::optional<Prefs::Kind> Prefs::KindOf(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return static_cast<Kind>(it->second.index());  // Value's alternatives follow Kind's order
}

std::vector<std::string> Prefs::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    for (const auto& entry : m_values) keys.push_back(entry.first);
    return keys;
}

// ---- Writes -------------------------------------------------------------------------------

void Prefs::SetInt(const std::string& key, int value) {
    Store(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Store(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Store(key, value);
}

Prefs::StatementHook Prefs::s_statementHook = nullptr;

void Prefs::SetStatementHookForTesting(StatementHook hook) {
    s_statementHook = hook;
}

void Prefs::EndBatch() {
    assert(m_batchDepth > 0 && "Prefs::EndBatch: no batch was begun");
    if (m_batchDepth <= 0) {
        Log::Error("Settings store: a batch was ended that was never begun");
        return;
    }
    if (--m_batchDepth == 0 && (!m_pending.empty() || m_pendingDeleteAll)) Flush();
}

std::uint64_t Prefs::NextRevision() {
    static std::atomic<std::uint64_t> revisions{0};
    return ++revisions;
}

void Prefs::Store(const std::string& key, Value value) {
    m_revision = NextRevision();
    m_values.insert_or_assign(key, std::move(value));
    m_pending.insert(key);
    if (m_batchDepth == 0) Flush();
}

void Prefs::DeleteKey(const std::string& key) {
    m_revision = NextRevision();
    m_values.erase(key);
    m_pending.insert(key);
    if (m_batchDepth == 0) Flush();
}

void Prefs::DeleteAll() {
    m_revision = NextRevision();
    m_values.clear();
    m_pending.clear();
    m_pendingDeleteAll = true;
    if (m_batchDepth == 0) Flush();
}

void Prefs::Flush() {
    if (m_path.empty()) {  // a store in memory keeps nothing to write
        m_pending.clear();
        m_pendingDeleteAll = false;
        return;
    }
    std::string reason;
    // After a failed write the connection was dropped: SQLite may keep it in an error state
    // even once the disk has room again, while a fresh connection recovers the log cleanly.
    if (!m_db && OpenFile(reason, false) != OpenResult::Ok) {
        CloseConnection();
        ReportWriteFailure(reason);
        return;
    }
    if (WritePending(reason) != SQLITE_OK) {
        ReportWriteFailure(reason);
        CloseConnection();
        return;
    }
    m_pending.clear();
    m_pendingDeleteAll = false;
    if (m_writeFailing && !m_recoveryLogged) {
        m_recoveryLogged = true;
        Log::Info("Settings file \"" + m_path + "\" accepts writes again.");
    }
    m_writeFailing = false;
}

int Prefs::WritePending(std::string& error) {
    int statement = 0;
    auto step = [&statement](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (s_statementHook) s_statementHook(statement++);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    // One change, or the changes of a batch; writes refused earlier are caught up with them in
    // the same transaction.
    const bool batch = m_pending.size() + (m_pendingDeleteAll ? 1 : 0) > 1;
    int rc = batch ? Exec(m_db, "BEGIN IMMEDIATE") : SQLITE_OK;
    if (rc == SQLITE_OK && m_pendingDeleteAll) rc = step(m_deleteAll);
    for (auto key = m_pending.begin(); rc == SQLITE_OK && key != m_pending.end(); ++key) {
        // Keys and texts come from outside (the settings editor): they are only ever bound.
        auto it = m_values.find(*key);
        sqlite3_stmt* s = it == m_values.end() ? m_delete : m_upsert;
        sqlite3_bind_text(s, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
        if (it != m_values.end()) {
            const Value& value = it->second;
            sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
            if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(s, 3, *i);
            if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
                sqlite3_bind_double(s, 4, *f);
            }
            if (const std::string* t = std::get_if<std::string>(&value)) {
                sqlite3_bind_text(s, 5, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
            }
        }
        rc = step(s);
    }
    if (batch) {
        if (rc == SQLITE_OK) rc = Exec(m_db, "COMMIT");
    }
    if (rc != SQLITE_OK) {
        error = ErrorText(m_db, rc);
        if (batch) Exec(m_db, "ROLLBACK");
    }
    return rc;
}

void Prefs::ReportWriteFailure(const std::string& reason) {
    m_writeFailing = true;
    // A full disk tends to flap between refusing and accepting: one line says it all.
    if (m_failureLogged) return;
    m_failureLogged = true;
    Log::Error("Could not save settings to \"" + m_path + "\" (" + reason +
               "); values are kept for this session and saved with the next change that the "
               "file accepts. Further failures of this session are not logged.");
}

// ---- Default locations --------------------------------------------------------------------

std::string Prefs::DefaultPath() {
    if (char* dir = SDL_GetPrefPath("mousetrail", "mousetrail")) {
        std::string path = std::string(dir) + "settings.db";
        SDL_free(dir);
        return path;
    }
    const char* home = std::getenv("HOME");
    std::string dir = std::string(home ? home : ".") + "/.local/share/mousetrail/";
    Log::Warning(std::string("SDL could not name a folder for the settings (") + SDL_GetError() +
                 "); using \"" + dir + "\".");
    return dir + "settings.db";
}

std::string Prefs::PathInDirectory(const std::string& dir) {
    return (std::filesystem::path(dir) / "settings.db").string();
}

}  // namespace engine
