/*
 * Records short demonstration games and plays them back. RecordClips reads the scripts, and
 * RecordClip tries seed after seed, each in a fresh ClipWorld, until the scripted input produces
 * the expected figures. The scene is written into the recording's settings, from which
 * PlayClipToEnd restores it, so both directions build the board through BuildClipScene. The game's
 * managers are reached through their Instance, which belongs to a world; code that touches them
 * must therefore run inside a WorldScope on that world's locals.
 */
#include "scenes/ClipScene.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/WorldLocal.h"
#include "engine/input/VirtualInput.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "game/board/MyGrid.h"
#include "game/enemies/BaseGhost.h"
#include "game/enemies/GameLayers.h"
#include "game/enemies/GhostPrefabs.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/HeroPrefab.h"
#include "game/hero/Nomper.h"
#include "game/powerups/PowerUpPrefabs.h"
#include "game/powerups/PowerUpsManager.h"
#include "game/state/GameController.h"
#include "game/state/GameStateHash.h"
#include "game/state/GameStorage.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneParts.h"

using namespace engine;

namespace {

// Recording and playback must offer the same frame length; 60 frames stand for one second.
constexpr float kClipFrame = 1.f / 60.f;

// Releases the cats once the board has started its level (the play scene's start button).
class ReleaseCatsAtStart : public Component {
public:
    // The cats are children of the manager's object. While it has none there is nothing to
    // release, so the test is repeated each frame, and `m_done` then keeps Kickoff to a single
    // call.
    void Update() override {
        GhostsManager* ghosts = GhostsManager::Instance.Get();
        if (m_done || !ghosts || ghosts->gameObject().Children().empty()) return;
        ghosts->Kickoff();
        m_done = true;
    }

private:
    bool m_done = false;
};

// Accepts a string only if all of it is one number: "-1" passes, while "12x", an empty string and
// a null pointer fail. `out` may already be overwritten when it fails, as "12x" stores 12 first.
bool ParseInt(const std::string* s, int& out) {
    if (!s) return false;
    auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), out);
    return ec == std::errc() && p == s->data() + s->size();
}

// What a recorded try achieved, to be compared with the minimums of its script.
struct Figures {
    int collectedPowerUps = 0, killedGhosts = 0, capturedPercent = 0, inWallCats = 0;
    int livesLost = 0;
};

// Reads the managers of the current world, so it needs that world's scope. A manager that does not
// exist leaves its figures at 0.
Figures FiguresOf(int startLives) {
    Figures f;
    if (const GameController* gc = GameController::Instance.Get()) {
        const GameplayStats& s = gc->_GameplayStats();
        f.collectedPowerUps = s.CollectedPowerUps();
        f.killedGhosts = s.KilledGhosts();
        f.livesLost = startLives - s.LeftLives();
    }
    // The cast drops any fraction: 49.9 would count as 49 and miss a minimum of 50.
    if (const MyGrid* grid = MyGrid::Instance.Get()) f.capturedPercent = int(grid->PrevPercentage());
    if (const GhostsManager* g = GhostsManager::Instance.Get())
        for (const BaseGhost* ghost : g->gameObject().GetComponentsInChildren<BaseGhost>())
            if (ghost->m_ghostName == GhostName::InWallBouncer) ++f.inWallCats;
    return f;
}

// A world of its own for a clip: its class-wide state, its store, its runtime.
struct ClipWorld {
    // Members are destroyed in reverse order, so declaring `locals` and `store` before `rt` lets
    // them outlive the runtime that uses them.
    WorldLocals locals;
    std::unique_ptr<Prefs> store = Prefs::OpenInMemory();
    std::unique_ptr<Runtime> rt;
    ClipWorld(const SceneContext& ctx, const ClipScene& scene, std::uint32_t seed,
              const std::function<void(InputRecording&)>& startInput) {
        // Opened first so that the instances set while the scene is built land in this world's
        // locals and not in those of the caller.
        WorldScope scope(locals);
        GameStorage::UseStore(store.get());
        rt = std::make_unique<Runtime>(seed);
        // Recording or playback is switched on before the scene is built and before any frame
        // runs, so no input can be missed.
        startInput(rt->Module<InputRecording>());
        BuildClipScene(*rt, ctx, scene);
    }
    ~ClipWorld() {
        // The runtime is torn down with the world's scope and store still in place, because dying
        // components may reach for either. Only then is the store detached, before its own memory
        // is released.
        WorldScope scope(locals);
        rt.reset();
        GameStorage::UseStore(nullptr);
    }
};

// The direction from the hero to the first power-up or cat on the board, along the axis that is
// further off; `held` while there is none.
std::string Towards(const std::string& target, const std::string& held) {
    const Nomper* hero = Nomper::Instance.Get();
    const GameObject* goal = nullptr;
    if (target == "powerUp") {
        // Children that are inactive or waiting to be destroyed are passed over, so a power-up
        // that is already gone is not chased.
        if (const PowerUpsManager* p = PowerUpsManager::Instance.Get())
            for (const GameObject* c : p->gameObject().Children())
                if (c->ActiveSelf() && !c->IsDestroyRequested()) goal = c;
    } else if (const GhostsManager* g = GhostsManager::Instance.Get()) {
        for (const BaseGhost* ghost : g->gameObject().GetComponentsInChildren<BaseGhost>())
            if (!goal) goal = &ghost->gameObject();
    }
    if (!hero || !goal) return held;
    const Vec3 d = goal->transform.Position() - hero->gameObject().transform.Position();
    // The longer axis wins and a tie goes to the horizontal: an offset of (-1, -4) gives "Down",
    // (3, -3) gives "Right".
    if (std::abs(d.x) >= std::abs(d.y)) return d.x < 0.f ? "Left" : "Right";
    return d.y < 0.f ? "Down" : "Up";
}

}  // namespace

// The names and formats must stay in step with ClipScene::Of, which reads them back. The board is
// one setting, such as "21x12", and the power-up is -1 when there is none.
void ClipScene::WriteTo(ReplayFile& clip) const {
    clip.settings.emplace_back("clip-board", std::to_string(width) + "x" + std::to_string(height));
    clip.settings.emplace_back("clip-bouncers", std::to_string(bouncers));
    clip.settings.emplace_back("clip-contourers", std::to_string(contourers));
    clip.settings.emplace_back("clip-destroyers", std::to_string(destroyers));
    clip.settings.emplace_back("clip-in-wall-cats", std::to_string(inWallCats));
    clip.settings.emplace_back("clip-power-up", std::to_string(powerUpKind));
    clip.settings.emplace_back("clip-win", std::to_string(percentageToWin));
}

// Gives a scene only when every setting is present, numeric and in range; otherwise `error` names
// the first one that is not.
std::optional<ClipScene> ClipScene::Of(const ReplayFile& clip, std::string& error) {
    ClipScene s;
    const std::string* board = clip.Setting("clip-board");
    // Splits at the first 'x': "21x12" gives "21" and "12". In "21x12x3" the second half is
    // "12x3", which ParseInt refuses.
    const size_t x = board ? board->find('x') : std::string::npos;
    if (x == std::string::npos) {
        error = "the setting clip-board is missing or not WIDTHxHEIGHT";
        return std::nullopt;
    }
    // Named variables, because the table below keeps pointers to them.
    const std::string w = board->substr(0, x), h = board->substr(x + 1);
    // One row per number: where its text is, where the value goes, and the limits, both inclusive.
    // `text` is null for an absent setting, which ParseInt reports as a failure.
    struct Field {
        const char* name;
        const std::string* text;
        int* out;
        int min, max;
    } fields[] = {
        {"clip-board", &w, &s.width, 3, 60},
        {"clip-board", &h, &s.height, 3, 40},
        {"clip-bouncers", clip.Setting("clip-bouncers"), &s.bouncers, 0, 9},
        {"clip-contourers", clip.Setting("clip-contourers"), &s.contourers, 0, 9},
        {"clip-destroyers", clip.Setting("clip-destroyers"), &s.destroyers, 0, 9},
        {"clip-in-wall-cats", clip.Setting("clip-in-wall-cats"), &s.inWallCats, 0, 9},
        {"clip-power-up", clip.Setting("clip-power-up"), &s.powerUpKind, -1, 3},
        {"clip-win", clip.Setting("clip-win"), &s.percentageToWin, 1, 100},
    };
    for (Field& f : fields) {
        if (!ParseInt(f.text, *f.out) || *f.out < f.min || *f.out > f.max) {
            error = std::string("the setting ") + f.name + " is missing or out of range";
            return std::nullopt;
        }
    }
    return s;
}

// Assembles the play scene from its own configuration, replacing only the board size, the level
// and the winning percentage. Each manager is configured in its AddComponent callback.
void BuildClipScene(Runtime& rt, const SceneContext& ctx, const ClipScene& clip) {
    const ConfigReader& file = *ctx.playScene;
    const SpriteAtlas& atlas = *ctx.atlas;
    ConfigReader layout = file.Object("layout");
    ConfigReader camera = file.Object("camera");

    // The board's section with the clip's size; the camera fits it with half a cell round it.
    nlohmann::json boardJson = file.Object("board").Json();
    // Changes a local copy of the section, so the play scene's configuration keeps its own size.
    boardJson["width"] = clip.width;
    boardJson["height"] = clip.height;
    ConfigReader board(file.File(), "board", boardJson);
    GameObject& cam = rt.CreateObject("Main Camera");
    cam.AddComponent<Camera>([&](Camera& c) {
        const float aspect = 16.f / 9.f;
        // The orthographic size is half the visible height. A 16x12 board needs 16 / (16/9) = 9
        // units for its width, less than its height of 12, so the size is 12 / 2 + 0.5 = 6.5. A
        // board wider than 16:9 is fitted by its width instead.
        c.orthographicSize = std::max(float(clip.height), float(clip.width) / aspect) / 2.f + 0.5f;
        c.backgroundColor = camera.Colour("backgroundColor");
    });
    // The renderer is optional here, so a clip can also be built in a runtime without one.
    if (Renderer* r = rt.FindModule<Renderer>()) r->SetClearColor(camera.Colour("backgroundColor"));

    // A run of one level with the clip's cats and power-up.
    auto gameplay = std::make_shared<GameplayConfig>(*ctx.configs.gameplay);
    LevelConfig level;
    level.numberBouncerGhosts = clip.bouncers;
    level.numberContourerGhosts = clip.contourers;
    level.numberDestroyerGhosts = clip.destroyers;
    level.numberIWBGhosts = clip.inWallCats;
    level.numberPowerups = clip.powerUpKind >= 0 ? 1 : 0;
    // `gameplay` is a copy of the shared configuration, so replacing its levels does not touch the
    // normal game.
    gameplay->levels = {level};
    gameplay->percentageToWin = clip.percentageToWin;
    rt.CreateObject("GameController").AddComponent<GameController>([&](GameController& gc) {
        // Every slot gets the same configuration, so the clip plays alike whichever one the
        // controller chooses.
        gc.m_gameplayConfig = gc.m_gameplayConfigTest = gameplay;
        gc.m_difficultyConfigNormal = gc.m_difficultyConfigHeroic = gc.m_difficultyConfigTest =
            ctx.configs.normal;
    });
    // Has to follow the block above, which creates the controller behind Instance and gives it its
    // configurations.
    GameController::Instance->ResetStatsData(false);

    BuildBackground(rt, board, layout, atlas, {0.f, 0.f});
    ApplyGameLayerCollisions(rt.Module<PhysicsWorld>());
    GhostPrefabsConfig ghosts = GhostPrefabsConfig::Read(file.Object("ghosts"), atlas);
    rt.CreateObject("GhostsManager").AddComponent<GhostsManager>([&](GhostsManager& m) {
        ConfigureGhostsManager(m, ghosts, ctx.atlas);
    });
    PowerUpPrefabsConfig powerups = PowerUpPrefabsConfig::Read(file.Object("powerups"), atlas);
    // Leaves only the wanted kind, so the level's single power-up can be no other. With -1 no kind
    // matches and the list ends up empty, in line with the count of 0 above.
    std::erase_if(powerups.prefabs, [&](const PowerUpPrefabsConfig::PowerUp& t) {
        return int(t.kind) != clip.powerUpKind;
    });
    rt.CreateObject("PowerUpsManager").AddComponent<PowerUpsManager>([&](PowerUpsManager& m) {
        ConfigurePowerUpsManager(m, powerups);
    });
    ConfigReader heroConfig = file.Object("hero");
    rt.Instantiate([&](GameObject& root) { BuildHero(root, heroConfig, atlas); }, {}, nullptr,
                   "Nomper");
    BuildBoard(rt, board, layout, atlas);
    rt.CreateObject("ReleaseCats").AddComponent<ReleaseCatsAtStart>();
}

// Reads and checks the scripts; RecordClips catches the ConfigError of a bad file. Only lower
// limits are tested here, so values must also be kept within the upper limits of ClipScene::Of,
// which apply when the clip is played.
std::vector<ClipScript> ReadClipScripts(const std::string& assetDir) {
    ConfigReader file = ConfigReader::FromFile(assetDir + "/config/clips.json");
    std::vector<ClipScript> out;
    for (const ConfigReader& c : file.Array("clips")) {
        ClipScript s;
        s.id = c.String("id");
        ConfigReader scene = c.Object("scene");
        s.scene.width = scene.IntAtLeast("width", 3);
        s.scene.height = scene.IntAtLeast("height", 3);
        s.scene.bouncers = scene.IntAtLeast("bouncers", 0);
        s.scene.contourers = scene.IntAtLeast("contourers", 0);
        s.scene.destroyers = scene.IntAtLeast("destroyers", 0);
        s.scene.inWallCats = scene.IntAtLeast("inWallCats", 0);
        s.scene.percentageToWin = scene.IntAtLeast("percentageToWin", 1);
        // Starts as "none" and doubles as the search result: if it is still -1 after a kind was
        // named, that name is unknown.
        s.scene.powerUpKind = -1;
        if (scene.Has("powerUp")) {
            const std::string kind = scene.String("powerUp");
            for (int k = 0; k < 4; ++k)
                if (kind == PowerUpKindName(PowerUpPrefabsConfig::Kind(k))) s.scene.powerUpKind = k;
            if (s.scene.powerUpKind < 0) scene.Fail("powerUp", "no such power-up kind");
        }
        for (const ConfigReader& step : c.Array("steps")) {
            ClipScript::Step st;
            st.frames = step.IntAtLeast("frames", 1);
            // A step either chases or holds. When "chase" is present, "hold" is not read; an empty
            // "hold" means that no direction is pressed.
            if (step.Has("chase")) {
                st.chase = step.String("chase");
                if (st.chase != "powerUp" && st.chase != "cat")
                    step.Fail("chase", "expected \"powerUp\" or \"cat\"");
            } else {
                st.hold = step.String("hold");
                if (st.hold != "" && st.hold != "Left" && st.hold != "Right" && st.hold != "Up" &&
                    st.hold != "Down")
                    step.Fail("hold", "expected \"\", \"Left\", \"Right\", \"Up\" or \"Down\"");
            }
            s.steps.push_back(std::move(st));
        }
        ConfigReader expect = c.Object("expect");
        // An expectation left out keeps the default set in ClipScript.
        if (expect.Has("collectedPowerUps")) s.minCollectedPowerUps = expect.IntAtLeast("collectedPowerUps", 0);
        if (expect.Has("killedGhosts")) s.minKilledGhosts = expect.IntAtLeast("killedGhosts", 0);
        if (expect.Has("capturedPercent")) s.minCapturedPercent = expect.IntAtLeast("capturedPercent", 0);
        if (expect.Has("inWallCats")) s.minInWallCats = expect.IntAtLeast("inWallCats", 0);
        if (expect.Has("heroSurvives")) s.heroSurvives = expect.Bool("heroSurvives");
        if (c.Has("maxSeeds")) s.maxSeeds = c.IntAtLeast("maxSeeds", 1);
        out.push_back(std::move(s));
    }
    return out;
}

// Returns the first seed from 1 to maxSeeds whose game meets the script, so the same script and
// game give the same clip. Nothing is returned when all seeds fail, and `why` then describes the
// last try.
std::optional<ReplayFile> RecordClip(const SceneContext& ctx, const ClipScript& script,
                                     std::string& why) {
    Figures best;
    for (int seed = 1; seed <= script.maxSeeds; ++seed) {
        ClipWorld world(ctx, script.scene, std::uint32_t(seed),
                        [](InputRecording& rec) { rec.StartRecording(); });
        WorldScope scope(world.locals);
        Runtime& rt = *world.rt;
        // Taken before the first frame, as the reference for the lives lost.
        const int startLives = GameController::Instance->_GameplayStats().LeftLives();
        VirtualInput& vi = rt.Module<VirtualInput>();
        InputRecording& rec = rt.Module<InputRecording>();
        std::string held;
        // Sends changes only, and releases the old button before pressing the new one, so two
        // directions are never down together. `held` carries over from step to step.
        auto hold = [&](const std::string& button) {
            if (button == held) return;
            if (!held.empty()) vi.SetButtonUp(held);
            if (!button.empty()) vi.SetButtonDown(button);
            held = button;
        };
        for (const ClipScript::Step& step : script.steps) {
            for (int f = 0; f < step.frames; ++f) {
                // A chase picks its direction anew for every frame from the current positions, and
                // keeps the held one while there is no target.
                hold(step.chase.empty() ? step.hold : Towards(step.chase, held));
                rt.Frame(rec.FrameTime(kClipFrame));
            }
        }
        const Figures got = FiguresOf(startLives);
        // All minimums must be met together; lost lives count only when the script asks for the
        // hero to survive.
        if (got.collectedPowerUps >= script.minCollectedPowerUps &&
            got.killedGhosts >= script.minKilledGhosts &&
            got.capturedPercent >= script.minCapturedPercent &&
            got.inWallCats >= script.minInWallCats && (!script.heroSurvives || got.livesLost == 0)) {
            ReplayFile clip = rec.Recorded();
            // The seed and the scene settings are what PlayClipToEnd needs to rebuild this world.
            // The hash is taken after the last frame, while the world still exists.
            clip.seed = std::uint32_t(seed);
            clip.settings.emplace_back("clip", script.id);
            script.scene.WriteTo(clip);
            clip.finalHash = GameStateHash(rt);
            return clip;
        }
        // Holds the latest try, not the closest one, as the message below says.
        best = got;
    }
    why = "no seed up to " + std::to_string(script.maxSeeds) + " shows it (last try: " +
          std::to_string(best.collectedPowerUps) + " power-ups, " +
          std::to_string(best.killedGhosts) + " cats eaten, " +
          std::to_string(best.capturedPercent) + "% captured, " +
          std::to_string(best.inWallCats) + " in-wall cats, " + std::to_string(best.livesLost) +
          " lives lost)";
    return std::nullopt;
}

// Rebuilds the recorded world, runs it until the input is used up and returns the hash of the
// final state, to be compared with the clip's finalHash. Unusable settings give 0 without running
// a frame.
std::uint64_t PlayClipToEnd(const SceneContext& ctx, const ReplayFile& clip) {
    std::string error;
    auto scene = ClipScene::Of(clip, error);
    if (!scene) return 0;
    ClipWorld world(ctx, *scene, clip.seed,
                    [&](InputRecording& rec) { rec.StartPlaying(clip, nullptr); });
    WorldScope scope(world.locals);
    InputRecording& rec = world.rt->Module<InputRecording>();
    while (!rec.PlaybackFinished()) world.rt->Frame(rec.FrameTime(kClipFrame));
    return GameStateHash(*world.rt);
}

// Returns 0 when every clip was saved, 1 when at least one failed and 2 when the scripts could not
// be read.
int RecordClips(const SceneContext& ctx, const std::string& dir, const std::string& gameVersion) {
    std::vector<ClipScript> scripts;
    try {
        scripts = ReadClipScripts(ctx.assetDir);
    } catch (const ConfigError& e) {
        std::fprintf(stderr, "mousetrail: configuration error: %s\n", e.what());
        return 2;
    }
    std::error_code ec;
    // The form with an error code does not throw, for instance when the directory cannot be made.
    std::filesystem::create_directories(dir, ec);
    int failed = 0;
    for (const ClipScript& s : scripts) {
        std::string why;
        auto clip = RecordClip(ctx, s, why);
        if (!clip) {
            std::fprintf(stderr, "mousetrail: clip %s: %s\n", s.id.c_str(), why.c_str());
            ++failed;
            // One failure does not stop the rest; it only shows in the return value.
            continue;
        }
        clip->gameVersion = gameVersion;
        const std::string path = dir + "/" + s.id + ".replay";
        if (!SaveReplayFile(path, *clip, why)) {
            std::fprintf(stderr, "mousetrail: %s\n", why.c_str());
            ++failed;
            continue;
        }
        std::printf("clip %s: seed %u, %zu frames\n", s.id.c_str(), clip->seed, clip->frames.size());
    }
    return failed ? 1 : 0;
}
