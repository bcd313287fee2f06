#include "app/Game.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameConfigs.h"
#include "game/state/GameStorage.h"

using namespace engine;

std::string AssetDirectory() {
    if (const char* env = std::getenv("MOUSETRAIL_ASSETS"); env && *env) return env;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path p = std::filesystem::path(base) / "assets";
        SDL_free(base);
        if (std::filesystem::is_directory(p / "config")) return p.string();
    }
    return MT_ASSET_DIR;
}

int RunGame(const CommandLine& cmd) {
    std::string assets = AssetDirectory();
    GameConfigs configs;
    try {
        configs = GameConfigs::Load(assets + "/config");
    } catch (const ConfigError& e) {
        // Nothing stored has been opened yet, so nothing can be touched.
        std::fprintf(stderr, "mousetrail: configuration error: %s\n", e.what());
        return 2;
    }

    std::string storePath =
        cmd.dataDir.empty() ? Prefs::DefaultPath() : Prefs::PathInDirectory(cmd.dataDir);
    std::unique_ptr<Prefs> prefs = Prefs::Open(storePath);
    GameStorage::UseStore(prefs.get());

    Runtime runtime(cmd.seed.value_or(std::uint32_t(
        std::chrono::steady_clock::now().time_since_epoch().count())));

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (int frame = 0; !runtime.QuitRequested() && (cmd.frames == 0 || frame < cmd.frames);
         ++frame) {
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        runtime.Frame(cmd.headless ? 1.f / 60.f : dt);
    }
    GameStorage::UseStore(nullptr);
    return 0;
}
