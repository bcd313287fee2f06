#include "app/Game.h"

#include "app/ReplayRun.h"

#include <SDL.h>

#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UIButton.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameConfigs.h"
#include "game/state/GameStateHash.h"
#include "game/state/GameStorage.h"
#include "scenes/ClipScene.h"
#include "scenes/LoadingScene.h"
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

// Set by SIGTERM and SIGINT. A window turns them into a quit event too, but an off-screen run
// polls no events, so the loop looks here after every frame: the frame in progress ends
// (every store write of it is committed whole) and the game closes as if the player quit.
volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int signal) {
    g_stopSignal = signal;
}

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

// Runs frames until the player quits, --frames runs out, a replay ends, --until has seen its
// object or SIGTERM or SIGINT arrives. Answers the exit code.
int MainLoop(Runtime& runtime, const CommandLine& cmd, InputRecording* recording) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    const bool replaying = recording && recording->CurrentMode() == InputRecording::Mode::Play;
    int shownAfter = 0;  // --until: the frames run when its object was first shown
    int frame = 0;
    for (; !g_stopSignal && !runtime.QuitRequested() && (cmd.frames == 0 || frame < cmd.frames) &&
           !(replaying && recording->PlaybackFinished()) &&
           !(shownAfter > 0 && frame >= shownAfter + cmd.untilExtraFrames);
         ++frame) {
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        // Off-screen runs are driven at an exact 60 frames per second.
        float step = cmd.headless || cmd.noRender ? 1.f / 60.f : dt;
        if (recording) step = recording->FrameTime(step);
        // A replay in a window keeps the pace it was recorded at.
        if (replaying && !cmd.headless && !cmd.noRender && dt < step) {
            SDL_Delay(Uint32((step - dt) * 1000.f));
            now = clock::now();
        }
        last = now;
        try {
            runtime.Frame(step);
        } catch (const ConfigError& e) {
            // A scene loaded later met a bad configuration value.
            std::fprintf(stderr, "mousetrail: configuration error: %s\n", e.what());
            return 2;
        }
        if (frame == 0) {
            // How long the player waited for something to see (the start-up benchmark reads
            // it).
            if (runtime.Module<Renderer>().FramesDrawn() == 1) Log::Info("first frame presented");
            // Not earlier: beside the renderer's start, the thread reading the debug
            // information made it some 40 ms slower; and the closed log console's rows need no
            // names.
            StackTrace::PrepareNames();
        }
        if (!cmd.headless && !cmd.noRender && dt < 0.002f) SDL_Delay(1);  // no vsync
        if (!cmd.untilPath.empty() && shownAfter == 0 &&
            FindActiveObjectAtPath(runtime, cmd.untilPath)) {
            shownAfter = frame + 1;
            std::printf("mousetrail: %s shown after %d frames\n", cmd.untilPath.c_str(),
                        shownAfter);
            std::fflush(stdout);
        }
    }
    if (!cmd.untilPath.empty() && shownAfter == 0) {
        std::fprintf(stderr, "mousetrail: --until %s: no active object at that path in %d frames\n",
                     cmd.untilPath.c_str(), frame);
        return 4;
    }
    return 0;
}

// The end of a recorded or replayed run: the recording is written, or the replay's final state
// compared with the recorded one. Answers the exit code.
int FinishRecording(Runtime& runtime, const CommandLine& cmd, InputRecording& recording,
                    const std::string& assetDir) {
    ReplayFile& file = recording.Recorded();
    if (recording.CurrentMode() == InputRecording::Mode::Record) {
        file.finalHash = GameStateHash(runtime);
        std::string error;
        if (!SaveReplayFile(cmd.record, file, error)) {
            std::fprintf(stderr, "mousetrail: %s\n", error.c_str());
            return 1;
        }
        Log::Info("Recorded " + std::to_string(file.frames.size()) + " frames to " + cmd.record);
        return 0;
    }
    const int total = int(file.frames.size());
    if (!recording.PlaybackFinished()) {
        std::fprintf(stderr, "mousetrail: replay %s stopped at frame %d of %d\n",
                     cmd.replay.c_str(), recording.FramesDone(), total);
        return 0;
    }
    const std::uint64_t hash = GameStateHash(runtime);
    if (hash == file.finalHash) {
        std::printf("mousetrail: replay %s reproduced its %d frames (state %016llx)\n",
                    cmd.replay.c_str(), total, static_cast<unsigned long long>(hash));
        return 0;
    }
    std::string why;
    if (file.gameVersion != MT_VERSION)
        why += " It was recorded by mousetrail " + file.gameVersion + ", this is " MT_VERSION ".";
    std::string changed;
    for (const std::string& f : ChangedConfigFiles(file, assetDir)) changed += " " + f;
    if (!changed.empty()) why += " Configuration changed since:" + changed + ".";
    std::fprintf(stderr,
                 "mousetrail: replay %s ended in another state than recorded after its %d "
                 "frames (state %016llx, recorded %016llx).%s\n",
                 cmd.replay.c_str(), total, static_cast<unsigned long long>(hash),
                 static_cast<unsigned long long>(file.finalHash), why.c_str());
    return 3;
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
        CheckSceneFiles(ctx);
    } catch (const ConfigError& e) {
        // Nothing stored has been opened yet, so nothing can be touched.
        std::fprintf(stderr, "mousetrail: configuration error: %s\n", e.what());
        return 2;
    }
    // Recording the clips plays them in worlds of their own: no window, no store.
    if (!cmd.recordClips.empty()) return RecordClips(ctx, cmd.recordClips, MT_VERSION);

    // A replay brings its seed, switches and stored settings; the player's store is not opened.
    std::optional<ReplayFile> replay;
    if (!cmd.replay.empty()) {
        std::string error;
        replay = LoadReplayFile(cmd.replay, error);
        if (!replay) {
            std::fprintf(stderr, "mousetrail: %s\n", error.c_str());
            return 2;
        }
    }
    RunSetup setup = replay ? SetupOf(*replay, ctx.assetDir) : RunSetup{};
    if (!replay) {
        setup.seed = cmd.seed.value_or(
            std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
        setup.testConfig = cmd.testConfig;
        setup.autoplay = cmd.autoplay;
        setup.offline = cmd.offline;
        setup.assetDir = ctx.assetDir;
    }
    ctx.useTestConfig = setup.testConfig;
    ctx.autoplay = setup.autoplay;
    ctx.openGuide = cmd.guide;

    std::string storePath =
        cmd.dataDir.empty() ? Prefs::DefaultPath() : Prefs::PathInDirectory(cmd.dataDir);
    ctx.offline = setup.offline;
    // The game service keeps its own file beside the settings (a replay keeps it in memory).
    if (!replay)
        ctx.gameServicePath =
            (std::filesystem::path(storePath).parent_path() / ctx.gameService.fileName).string();
    std::unique_ptr<Prefs> prefs = replay ? StoreOf(*replay) : Prefs::Open(storePath);
    GameStorage::UseStore(prefs.get());

    int code = 0;
    {
        Runtime runtime(setup.seed);
        Renderer& renderer = runtime.Module<Renderer>();
        renderer.SetAssetDirectory(ctx.assetDir);
        RenderOptions options;
        options.width = cmd.width;
        options.height = cmd.height;
        options.fullscreen = cmd.fullscreen;
        const bool windowed = !cmd.headless && !cmd.noRender;
        // A window opens as the player left it, unless the command line says otherwise.
        const std::optional<GameStorage::WindowState> stored =
            windowed ? GameStorage::GetWindowState() : std::nullopt;
        const bool useStored = stored.has_value() && !cmd.sizeGiven;
        const GameStorage::WindowState leftWindow =
            useStored ? *stored : GameStorage::WindowState{cmd.width, cmd.height, cmd.fullscreen};
        options.width = leftWindow.width;
        options.height = leftWindow.height;
        options.fullscreen = cmd.fullscreen || leftWindow.fullscreen;
        options.headless = cmd.headless;
        options.noRender = cmd.noRender;
        // The first frame's largest pictures are made while the window opens.
        if (!options.noRender && !options.fullscreen)
            PrefetchLoadingScene(renderer, ctx, {options.width, options.height});
        if (!renderer.Open(options)) {
            std::fprintf(stderr, "mousetrail: cannot open the display (try --headless)\n");
            GameStorage::UseStore(nullptr);
            return 1;
        }
        renderer.SetWindowIcon(ctx.assetDir + "/art/app_icon.svg");
        runtime.Module<Input>();
        Audio& audio = runtime.Module<Audio>();
        if (cmd.headless || cmd.noRender) audio.SetOutput(Audio::Output::Dummy);
        audio.OpenAfterFirstFrame();  // a failing sound device takes a tenth of a second

        InputRecording* recording = nullptr;
        if (!cmd.record.empty()) {
            recording = &runtime.Module<InputRecording>();
            recording->Recorded() = NewRecording(setup, prefs.get());
            recording->StartRecording();
        } else if (replay) {
            runtime.Module<Input>().SetDevicesIgnored(true);
            recording = &runtime.Module<InputRecording>();
            recording->StartPlaying(std::move(*replay), &UIButton::PressAtPath);
        }

        RegisterScenes(runtime, ctx);
        try {
            runtime.LoadSceneNow(FirstScene());
        } catch (const ConfigError& e) {
            std::fprintf(stderr, "mousetrail: configuration error: %s\n", e.what());
            code = 2;
        }
        // After the renderer has started SDL, whose own handlers these replace.
        CatchStopSignals();
        if (code == 0) code = MainLoop(runtime, cmd, recording);
        if (g_stopSignal)
            Log::Info(std::string("Stopped by ") + (g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM"));
        if (code == 0 && recording) code = FinishRecording(runtime, cmd, *recording, ctx.assetDir);
        if (windowed && renderer.Window()) {
            // Fullscreen keeps the windowed size the player had before.
            GameStorage::WindowState left = leftWindow;
            left.fullscreen = renderer.IsFullscreen();
            if (!left.fullscreen) {
                const Int2 size = renderer.WindowSize();
                left.width = size.x;
                left.height = size.y;
            }
            GameStorage::SaveWindowState(left);
        }
        if (code == 0 && !cmd.screenshot.empty() && !renderer.SaveScreenshot(cmd.screenshot)) {
            std::fprintf(stderr, "mousetrail: cannot write the screenshot %s\n",
                         cmd.screenshot.c_str());
            code = 1;
        }
        // The player sees the window go at once; the sound device may take a tenth of a
        // second more to shut down behind it.
        if (renderer.Window()) SDL_HideWindow(renderer.Window());
    }
    GameStorage::UseStore(nullptr);
    return code;
}
