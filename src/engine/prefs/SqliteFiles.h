// The files of a SQLite store on disk, shared by the engine's stores (the settings, the game
// service's stand-in): telling damage from other failures, and moving a damaged file aside
// with the journal files that belong to it.
#pragma once

#include <string>
#include <vector>

namespace engine::sqlite_files {

// True for SQLite result codes that say the bytes of the file are not a usable database (as
// opposed to a file we may not read, a full disk or a lock held by someone else).
bool IsDamage(int rc);
// Which of the side files (-wal, -journal, -shm) exist beside `path` now; take it before the
// store opens the file, for MoveAside.
std::vector<bool> SideFilesPresent(const std::string& path);
// Renames the damaged file (and the journal files beside it) to "<path>.damaged-<UTC time>",
// or that name with "-2", "-3"... when it is taken. `sideFilesBefore` says which side files
// were there before the store looked at the file: an empty one that appeared since is the
// store's own leftover and is removed instead. Answers the new name, or "" with `error` set
// when the file could not be moved.
std::string MoveAside(const std::string& path, const std::vector<bool>& sideFilesBefore,
                      std::string& error);

}  // namespace engine::sqlite_files
