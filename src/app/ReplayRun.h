// A run recorded to a replay file, and a replayed run checked against its file: what the file's
// header holds (game version, seed, switches, configuration digests, the stored settings the run
// started from) and the verdict at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"

namespace engine {
class Prefs;
}

struct RunSetup {
    std::uint32_t seed = 0;
    bool testConfig = false;
    bool autoplay = false;
    bool offline = false;
    std::string assetDir;
};

// The header of a recording of a run set up so, starting from `store` (may be null).
engine::ReplayFile NewRecording(const RunSetup& setup, const engine::Prefs* store);
// How a recording's run was set up (its asset folder is `assetDir`).
RunSetup SetupOf(const engine::ReplayFile& replay, const std::string& assetDir);
// A store in memory holding the stored settings the recording started from.
std::unique_ptr<engine::Prefs> StoreOf(const engine::ReplayFile& replay);
// The configuration files of `assetDir` that differ from those the recording was made with,
// and the files it names that are gone.
std::vector<std::string> ChangedConfigFiles(const engine::ReplayFile& replay,
                                            const std::string& assetDir);
