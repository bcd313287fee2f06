// The persistent key-value store of the game's settings, saved run and button layout.
//
// Values are typed: 32-bit int, 32-bit float or UTF-8 string. Reads answer from a map loaded
// when the store opens; every write and delete is committed to the SQLite file before it
// returns, so the game never flushes. Writes that belong together (a saved run, a button
// layout) are made under a Batch and committed as one: the file holds all of them or none.
// The file is held open (and locked) for the life of the object: one Prefs per file per
// process, and one process per file.
//
// Failures from outside never reach the caller: a damaged file is moved aside and replaced by
// an empty store, an unusable location leaves the store working in memory only, and a write
// that the file refuses keeps its value in memory and is saved again with the next write that
// the file accepts (or when the store closes). Each of these is logged once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Prefs {
public:
    enum class Kind { Int, Float, String };

    // Opens or creates the store at `path`, creating its parent folders. A file that is not a
    // SQLite database, is corrupt, or holds tables of another layout is renamed to
    // "<path>.damaged-<UTC timestamp>" (never overwritten, never deleted), an Error log line
    // names the new name, and an empty store is created at `path`. If the location cannot be
    // used at all (no permission, file locked by another running copy), the original file is
    // left as it is and the store works in memory only, which the log says. Never throws.
    static std::unique_ptr<Prefs> Open(const std::string& path);
    // A store that lives in memory only; for tests and as the fallback above.
    static std::unique_ptr<Prefs> OpenInMemory();
    // The default file: SDL_GetPrefPath("mousetrail", "mousetrail") + "settings.db", or
    // "$HOME/.local/share/mousetrail/settings.db" (with a warning) when SDL has no answer.
    static std::string DefaultPath();
    // "<dir>/settings.db": the file used for --data-dir DIR.
    static std::string PathInDirectory(const std::string& dir);

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Reads answer `defaultValue` when the key is missing or holds a value of another kind.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    // Writes replace the key's value and kind; they are on disk when they return.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // While a Batch lives, the writes and deletes made through its store are kept back and
    // committed together, as one transaction, when the outermost Batch ends; reads see them at
    // once. A process killed before that leaves the file as it was before the batch. A store
    // of null makes a batch that does nothing (for callers whose store may be unset).
    class Batch {
    public:
        explicit Batch(Prefs* prefs) : m_prefs(prefs) {
            if (m_prefs) m_prefs->BeginBatch();
        }
        ~Batch() {
            if (m_prefs) m_prefs->EndBatch();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Prefs* m_prefs;
    };
    // What a Batch does; every BeginBatch needs its EndBatch, before the store goes.
    void BeginBatch() { ++m_batchDepth; }
    void EndBatch();

    // Tests only: called after each statement of a write to the file, inside its
    // transaction, with the statement's number from 0; a kill there is a kill mid-write.
    using StatementHook = void (*)(int statement);
    static void SetStatementHookForTesting(StatementHook hook);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // Erases every key, also keys this version of the game does not know.
    void DeleteAll();

    std::optional<Kind> KindOf(const std::string& key) const;
    // Every key, in ascending byte order; for the stored-settings editor.
    std::vector<std::string> Keys() const;

    // Changes with every write and delete, and no two stores ever share one: a reader that
    // keeps a value it read may use it as long as the store and its revision are the same.
    std::uint64_t Revision() const { return m_revision; }

    // The file of the store; "" for a store in memory.
    const std::string& Path() const { return m_path; }
    // False when writes only reach memory and will be gone when the game ends.
    bool IsPersistent() const { return !m_path.empty(); }

private:
    using Value = std::variant<int, float, std::string>;

    Prefs() = default;
    // Result of trying to use the file at m_path.
    enum class OpenResult { Ok, Damaged, Unusable };
    OpenResult OpenFile(std::string& reason, bool loadValues);
    OpenResult CheckAndLoad(std::string& reason, bool loadValues);
    bool CreateSchema(std::string& reason);
    bool PrepareStatements(std::string& reason);
    void CloseConnection();

    void Store(const std::string& key, Value value);
    // Writes the pending changes; on failure keeps them pending for the next change.
    void Flush();
    int WritePending(std::string& error);
    void ReportWriteFailure(const std::string& reason);

    std::string m_path;  // "" when the store lives in memory only
    std::map<std::string, Value, std::less<>> m_values;
    sqlite3* m_db = nullptr;  // null in memory, and after a failed write until the next one
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    // Changes not yet in the file: normally only the one being written; more while the file
    // refuses writes (disk full), to be caught up by the next write that succeeds.
    std::set<std::string, std::less<>> m_pending;
    bool m_pendingDeleteAll = false;
    bool m_writeFailing = false;  // the last write failed
    bool m_failureLogged = false;
    bool m_recoveryLogged = false;
    int m_batchDepth = 0;  // open Batch objects; writes wait for the outermost to end
    std::uint64_t m_revision = NextRevision();
    static std::uint64_t NextRevision();

    static StatementHook s_statementHook;
};

}  // namespace engine
