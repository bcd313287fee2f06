/*
 * Tells a damaged SQLite database from other failures by its result code, and renames a damaged
 * one out of the way. A caller takes SideFilesPresent before opening the database and later hands
 * that vector to MoveAside, which reads it by index, so both rely on the order of kSideFiles. The
 * main file's rename decides success; trouble with a side file is at most logged.
 */
#include "engine/prefs/SqliteFiles.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "engine/log/Log.h"

namespace engine::sqlite_files {
namespace {

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kSideFiles[] = {"-wal", "-journal", "-shm"};

std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = floor<seconds>(system_clock::now());
    auto day = floor<days>(now);
    year_month_day ymd{day};
    hh_mm_ss hms{now - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

bool Exists(const std::string& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as a taken name.
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

}  // namespace

bool IsDamage(int rc) {
    // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
    // 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::vector<bool> SideFilesPresent(const std::string& path) {
    std::vector<bool> present;
    for (const char* side : kSideFiles) present.push_back(Exists(path + side));
    return present;
}

std::string MoveAside(const std::string& path, const std::vector<bool>& sideFilesBefore,
                      std::string& error) {
    std::string base = path + ".damaged-" + UtcTimestamp();
    std::string target;
    for (int n = 1; n < 1000 && target.empty(); ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = Exists(candidate);
        // The side names must be free too, because a rename can replace an existing file.
        for (const char* side : kSideFiles) taken = taken || Exists(candidate + side);
        if (!taken) target = candidate;
    }
    if (target.empty()) {
        error = "every name for the moved-aside copy is taken";
        return "";
    }
    std::error_code ec;
    // Goes first: if it fails, the side files are still beside the database they belong to.
    std::filesystem::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    for (size_t i = 0; i < std::size(kSideFiles); ++i) {
        std::string side = path + kSideFiles[i];
        if (!Exists(side)) continue;
        // If the size cannot be read, the file is moved, not deleted.
        if (!sideFilesBefore[i] && std::filesystem::file_size(side, ec) == 0 && !ec) {
            std::filesystem::remove(side, ec);
            continue;
        }
        // SQLite finds these files by the database's name plus suffix, so they take the new name
        // too.
        std::filesystem::rename(side, target + kSideFiles[i], ec);
        if (ec) {
            Log::Warning("Could not move \"" + side + "\" beside \"" + target +
                         "\": " + ec.message());
        }
    }
    return target;
}

}  // namespace engine::sqlite_files
