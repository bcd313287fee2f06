#include "app/Game.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameConfigs.h"
#include "game/state/GameStorage.h"
#include "scenes/SceneContext.h"

using namespace engine;

namespace {

bool HoldsAssets(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "config" / "gameplay.json", ec);
}

}  // namespace

std::string AssetDirectory() {
    if (const char* env = std::getenv("MOUSETRAIL_ASSETS"); env && *env) return env;
    std::vector<std::filesystem::path> candidates;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path bin(base);
        SDL_free(base);
        candidates.push_back(bin / "assets");                           // a build tree
        candidates.push_back(bin / ".." / "share" / "mousetrail");       // installed or unpacked
    }
    candidates.push_back(MT_INSTALL_DATA_DIR);                           // the install prefix
    for (const auto& dir : candidates)
        if (HoldsAssets(dir)) return dir.lexically_normal().string();
    return {};
}

namespace {

// A window needs an X or Wayland display; SDL would otherwise fall back to a driver that
// shows nothing (or to the dummy driver a caller asked for) and the game would run unseen.
bool DisplayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) {
        std::string d(driver);
        if (d == "dummy" || d == "offscreen") return false;
        if (d != "x11" && d != "wayland") return true;  // a console driver the user chose
    }
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Runs frames until the player quits or --frames runs out. Answers the exit code.
int MainLoop(Runtime& runtime, const CommandLine& cmd) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (int frame = 0; !runtime.QuitRequested() && (cmd.frames == 0 || frame < cmd.frames);
         ++frame) {
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        try {
            // Off-screen runs are driven at an exact 60 frames per second.
            runtime.Frame(cmd.headless || cmd.noRender ? 1.f / 60.f : dt);
        } catch (const ConfigError& e) {
            // A scene loaded later met a bad configuration value.
            std::fprintf(stderr, "mousetrail: configuration error: %s\n", e.what());
            return 2;
        }
        if (!cmd.headless && !cmd.noRender && dt < 0.002f) SDL_Delay(1);  // no vsync
    }
    return 0;
}

}  // namespace

int RunGame(const CommandLine& cmd) {
    SceneContext ctx;
    std::string assetDir = AssetDirectory();
    if (assetDir.empty()) {
        std::fprintf(stderr,
                     "mousetrail: the game's assets were not found beside the program, in "
                     "../share/mousetrail from it, nor in %s; set MOUSETRAIL_ASSETS to the "
                     "folder that holds config/ and art/\n",
                     MT_INSTALL_DATA_DIR);
        return 2;
    }
    if (!cmd.headless && !cmd.noRender && !DisplayAvailable()) {
        std::fprintf(stderr,
                     "mousetrail: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set); start the game from a desktop session, or run it without a window "
                     "with --headless\n");
        return 2;
    }
    try {
        ctx = LoadSceneContext(assetDir);
    } catch (const ConfigError& e) {
        // Nothing stored has been opened yet, so nothing can be touched.
        std::fprintf(stderr, "mousetrail: configuration error: %s\n", e.what());
        return 2;
    }
    ctx.useTestConfig = cmd.testConfig;
    ctx.autoplay = cmd.autoplay;

    std::string storePath =
        cmd.dataDir.empty() ? Prefs::DefaultPath() : Prefs::PathInDirectory(cmd.dataDir);
    ctx.offline = cmd.offline;
    // The game service keeps its own file beside the settings.
    ctx.gameServicePath =
        (std::filesystem::path(storePath).parent_path() / ctx.gameService.fileName).string();
    std::unique_ptr<Prefs> prefs = Prefs::Open(storePath);
    GameStorage::UseStore(prefs.get());

    int code = 0;
    {
        Runtime runtime(cmd.seed.value_or(std::uint32_t(
            std::chrono::steady_clock::now().time_since_epoch().count())));
        Renderer& renderer = runtime.Module<Renderer>();
        renderer.SetAssetDirectory(ctx.assetDir);
        RenderOptions options;
        options.width = cmd.width;
        options.height = cmd.height;
        options.fullscreen = cmd.fullscreen;
        options.headless = cmd.headless;
        options.noRender = cmd.noRender;
        if (!renderer.Open(options)) {
            std::fprintf(stderr, "mousetrail: cannot open the display (try --headless)\n");
            GameStorage::UseStore(nullptr);
            return 1;
        }
        renderer.SetWindowIcon(ctx.assetDir + "/art/app_icon.svg");
        runtime.Module<Input>();
        Audio& audio = runtime.Module<Audio>();
        if (cmd.headless || cmd.noRender) audio.SetOutput(Audio::Output::Dummy);

        RegisterScenes(runtime, ctx);
        try {
            runtime.LoadSceneNow(FirstScene());
        } catch (const ConfigError& e) {
            std::fprintf(stderr, "mousetrail: configuration error: %s\n", e.what());
            code = 2;
        }
        if (code == 0) code = MainLoop(runtime, cmd);
        if (code == 0 && !cmd.screenshot.empty() && !renderer.SaveScreenshot(cmd.screenshot)) {
            std::fprintf(stderr, "mousetrail: cannot write the screenshot %s\n",
                         cmd.screenshot.c_str());
            code = 1;
        }
    }
    GameStorage::UseStore(nullptr);
    return code;
}
