// Kills a change to the settings file at each of its statements in turn, as a phone's memory
// killer may at any moment, and reads what the file holds afterwards.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

namespace testing_support {

// Every key of a store with its kind and value, in one comparable form.
using StoreContent = std::map<std::string, std::string>;

inline StoreContent ContentOf(const engine::Prefs& p) {
    StoreContent c;
    for (const std::string& key : p.Keys()) {
        std::ostringstream v;
        switch (*p.KindOf(key)) {
            case engine::Prefs::Kind::Int: v << "int " << p.GetInt(key); break;
            case engine::Prefs::Kind::Float: v << "float " << p.GetFloat(key); break;
            case engine::Prefs::Kind::String: v << "text " << p.GetString(key); break;
        }
        c[key] = v.str();
    }
    return c;
}

struct KillReport {
    int kills = 0;  // children killed in the middle of the change
    int torn = 0;   // reopened files that held neither the content before nor the one after
    StoreContent before, after;
    std::vector<StoreContent> tornContents;
};

namespace store_kills_detail {
inline int g_statements = 0;
inline int g_killAt = -1;
inline void KillAtStatement(int) {
    if (g_statements++ == g_killAt) ::raise(SIGKILL);
}
}  // namespace store_kills_detail

// `prepare` writes the content before the change into a fresh file; `change` makes the change
// through `store` in a forked child. The child is killed after its first statement, then its
// second, and so on, until a child finishes the change: the content it leaves is the one after.
// Each kill's file is reopened and compared with the contents before and after.
inline KillReport KillAtEveryStatement(const std::string& path,
                                       const std::function<void(engine::Prefs&)>& prepare,
                                       const std::function<void(engine::Prefs& store)>& change) {
    namespace fs = std::filesystem;
    auto reset = [&] {
        for (const char* side : {"", "-wal", "-journal", "-shm"}) fs::remove(path + side);
        auto p = engine::Prefs::Open(path);
        prepare(*p);
        return ContentOf(*p);
    };
    KillReport report;
    report.before = reset();
    std::vector<StoreContent> killed;
    for (int killAt = 0;; ++killAt) {
        if (killAt > 0) reset();
        pid_t child = ::fork();
        if (child == 0) {
            engine::Log::SetEchoToStderr(false);
            auto p = engine::Prefs::Open(path);
            if (!p->IsPersistent()) ::_exit(3);
            store_kills_detail::g_statements = 0;
            store_kills_detail::g_killAt = killAt;
            engine::Prefs::SetStatementHookForTesting(store_kills_detail::KillAtStatement);
            change(*p);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        auto reopened = engine::Prefs::Open(path);
        StoreContent content = ContentOf(*reopened);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++report.kills;
            killed.push_back(content);
            continue;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            report.tornContents.push_back({{"child failed with status", std::to_string(status)}});
            ++report.torn;
        }
        report.after = content;
        break;
    }
    for (const StoreContent& c : killed) {
        if (c != report.before && c != report.after) {
            ++report.torn;
            report.tornContents.push_back(c);
        }
    }
    return report;
}

inline std::string Describe(const StoreContent& c) {
    std::string s;
    for (const auto& [key, value] : c) s += "  " + key + " = " + value + "\n";
    return s;
}

}  // namespace testing_support
