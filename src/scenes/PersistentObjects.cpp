/*
 * Reads the files the scenes are built from, tries them out, and creates the objects that outlive
 * a single scene. LoadSceneContext fills a SceneContext with the records, the atlas and the scene
 * files; CheckSceneFiles then builds the loading, menu and play scenes from a copy of it on a
 * scratch runtime. CreatePersistentObjects runs at the start of each scene builder, so apart from
 * the language manager it makes an object only when no instance is alive.
 */
#include <string>

#include "audio/MyAudioManager.h"
#include "diagnostics/DiagnosticsPrefab.h"
#include "diagnostics/ScreenConsole.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/AdsService.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/EventSystem.h"
#include "game/state/ConfigReader.h"
#include "game/state/DontDestroyObject.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "localization/LanguageManager.h"
#include "scenes/ClipScene.h"
#include "scenes/SceneContext.h"

using namespace engine;

namespace {

// Identifiers of the objects that live across scene loads.
constexpr int kGameControllerObjectId = 1;
constexpr int kGameServicesObjectId = 2;

// Turns audio.json into one object with a music source, a sound source and a table from key to
// clip. ctx.audio is dereferenced unchecked, so LoadSceneFiles must have run.
void CreateAudioManager(Runtime& rt, const SceneContext& ctx) {
    const ConfigReader& file = *ctx.audio;
    ConfigReader musicCfg = file.Object("music");
    ConfigReader soundCfg = file.Object("sound");
    std::vector<AudioConfig> table;
    Audio& audio = rt.Module<Audio>();
    for (const ConfigReader& e : file.Array("audioDic")) {
        std::string name = e.String("key");
        auto key = AudioKeyFromName(name);
        // The lines below dereference key, so they rely on Fail leaving the function. NONE is
        // refused too and never gets a table entry.
        if (!key || *key == AudioKey::NONE) e.Fail("key", "unknown audio key \"" + name + "\"");
        // Just MUSIC_MENU is loaded as music; a further music key has to be added here, or its
        // clip is loaded as a sound.
        bool isMusic = *key == AudioKey::MUSIC_MENU;
        auto clip = audio.LoadClip(ctx.assetDir + "/" + e.String("clip"), isMusic);
        table.push_back({*key, std::move(clip)});  // an unreadable clip is logged and silent
    }
    const float mixLimit = file.FloatAbove("mixLimit", 0.f, 1.f);  // 1: full scale
    GameObject& o = rt.CreateObject("AudioManager");
    auto& music = o.AddComponent<AudioSource>([&](AudioSource& s) {
        s.music = true;
        s.loop = musicCfg.Bool("loop");
        s.volume = musicCfg.Float("volume", 0.f, 1.f);
    });
    auto& sound = o.AddComponent<AudioSource>([&](AudioSource& s) {
        s.loop = soundCfg.Bool("loop");
        s.volume = soundCfg.Float("volume", 0.f, 1.f);
    });
    // Added after the two sources because it keeps their addresses. The table is moved into it and
    // must not be used afterwards.
    o.AddComponent<MyAudioManager>([&](MyAudioManager& m) {
        m.audioDic = std::move(table);
        m.sourceMusic = &music;
        m.sourceSound = &sound;
        m.mixLimit = mixLimit;
    });
}

}  // namespace

// ctx.assetDir must be set before the call. The guide file is read before guideContent, which is
// built from it.
void LoadSceneFiles(SceneContext& ctx) {
    ctx.loadingScene = ConfigReader::FromFile(ctx.assetDir + "/config/scene_loading.json");
    ctx.playScene = ConfigReader::FromFile(ctx.assetDir + "/config/scene_play.json");
    ctx.menuScene = ConfigReader::FromFile(ctx.assetDir + "/config/scene_menu.json");
    ctx.avatars = ConfigReader::FromFile(ctx.assetDir + "/config/avatars.json");
    ctx.leaderboard = ConfigReader::FromFile(ctx.assetDir + "/config/leaderboard.json");
    ctx.audio = ConfigReader::FromFile(ctx.assetDir + "/config/audio.json");
    ctx.ads = MyAdmob::Config::Load(ctx.assetDir + "/config/ads.json");
    ctx.gameService = MyPlayGameServices::Config::Load(ctx.assetDir + "/config/game_service.json");
    ctx.diagnostics = ConfigReader::FromFile(ctx.assetDir + "/config/diagnostics.json");
    ctx.prefsEditor = PlayerPrefsEditorConfig::Read(
        ConfigReader::FromFile(ctx.assetDir + "/config/prefs_editor.json"));
    ctx.guide = ConfigReader::FromFile(ctx.assetDir + "/config/guide.json");
    ctx.guideContent =
        std::make_shared<const GuideConfig>(GuideConfig::Read(*ctx.guide, ctx.assetDir + "/clips"));
    // Every clip must describe the board it is played on.
    const std::vector<ConfigReader> tabs = ctx.guide->Array("guides");
    // tabs and listGuides are walked with the same index, so GuideConfig::Read has to keep the
    // file's order and count. For t = 1 and i = 0, a bad clip is reported through the first item
    // of the second tab, so the error points at its place in guide.json.
    for (size_t t = 0; t < ctx.guideContent->listGuides.size(); ++t) {
        const auto& items = ctx.guideContent->listGuides[t].listItems;
        const std::vector<ConfigReader> itemCfgs = tabs[t].Array("items");
        for (size_t i = 0; i < items.size(); ++i) {
            std::string error;
            if (!ClipScene::Of(*items[i].clip, error)) itemCfgs[i].Fail("clip", error);
        }
    }
}

// The command-line switches and gameServicePath keep their defaults here; the caller has to set
// them on the result.
SceneContext LoadSceneContext(const std::string& assetDir) {
    SceneContext ctx;
    ctx.assetDir = assetDir;
    ctx.configs = GameConfigs::Load(assetDir + "/config");
    ctx.atlas = SpriteAtlas::Load(assetDir + "/art");
    if (!ctx.atlas)
        throw ConfigError(assetDir + "/art/atlas.json: cannot be read, or is not a sprite atlas");
    // Just the first problem is reported, even when the atlas has several.
    if (!ctx.atlas->Problems().empty()) throw ConfigError(ctx.atlas->Problems().front());
    LoadSceneFiles(ctx);
    return ctx;
}

// The order of the locals matters: rt is destroyed first, while the scratch store is still in use,
// then restore puts the game's store back, and scratch is freed last, also when a scene throws.
// check stands before rt because the registered builders hold a reference to it. Call this before
// the real objects exist: a live ScreenConsole, for example, would make CreatePersistentObjects
// skip the console and editor sections and leave them unchecked.
void CheckSceneFiles(const SceneContext& ctx) {
    // Each scene is built once, silently, on a runtime and a store of its own: the game's
    // store is not touched, and nothing of the check outlives it.
    SceneContext check = ctx;
    // Changed on the copy alone: the game service keeps its data in memory and no AutoPlayer is
    // added.
    check.gameServicePath.clear();
    check.autoplay = false;
    std::unique_ptr<Prefs> scratch = Prefs::OpenInMemory();
    Prefs* store = GameStorage::Store();
    GameStorage::UseStore(scratch.get());
    struct Restore {
        Prefs* store;
        ~Restore() { GameStorage::UseStore(store); }
    } restore{store};
    Runtime rt(1);
    rt.Module<Input>();
    rt.Module<Audio>().SetOutput(Audio::Output::None);
    RegisterScenes(rt, check);
    for (int scene : {SceneIdDefine::LOADING_SCENE_ID, SceneIdDefine::MAIN_MENU_SCENE_ID,
                      SceneIdDefine::PLAY_SCENE_ID})
        rt.LoadSceneNow(scene);
}

// The play scene's builder dereferences GameController::Instance right after this returns, so the
// controller must exist by then.
void CreatePersistentObjects(Runtime& rt, const SceneContext& ctx) {
    if (!GameController::Instance.Alive()) {
        GameObject& o = rt.CreateObject("GameController");
        o.AddComponent<DontDestroyObject>(
            [](DontDestroyObject& d) { d.m_instanceID = kGameControllerObjectId; });
        o.AddComponent<GameController>([&](GameController& gc) {
            gc.m_useTestConfig = ctx.useTestConfig;
            gc.m_gameplayConfig = ctx.configs.gameplay;
            gc.m_gameplayConfigTest = ctx.configs.gameplayTest;
            gc.m_difficultyConfigNormal = ctx.configs.normal;
            gc.m_difficultyConfigHeroic = ctx.configs.heroic;
            gc.m_difficultyConfigTest = ctx.configs.test;
        });
    }
    if (!MyPlayGameServices::Instance.Alive()) {
        MyPlayGameServices::SetUpLocalService(rt, ctx.gameService, ctx.gameServicePath,
                                              ctx.offline);
        GameObject& o = rt.CreateObject("PlayGameServices");
        o.AddComponent<DontDestroyObject>(
            [](DontDestroyObject& d) { d.m_instanceID = kGameServicesObjectId; });
        // The flag can only be raised here: false with the test configuration gives true, and true
        // without it stays true.
        o.AddComponent<MyPlayGameServices>([&](MyPlayGameServices& s) {
            s.Configure(ctx.gameService);
            // The test configuration reads made-up leaderboards.
            s.m_useSimulatedSource = s.m_useSimulatedSource || ctx.useTestConfig;
        });
    }
    if (!MyAudioManager::Instance.Alive()) CreateAudioManager(rt, ctx);
    LanguageManager::Create(rt, ctx.assetDir);
    // One check covers both tools: the editor is built along with the console and is not tested
    // for itself.
    if (!ScreenConsole::Instance.Alive()) {  // the developer tools, above every scene
        BuildScreenConsole(rt, ctx.diagnostics->Object("console"), *ctx.atlas);
        BuildPlayerPrefsEditor(rt, ctx.diagnostics->Object("editor"), ctx.prefsEditor, *ctx.atlas);
    }
    if (!MyAdmob::Instance.Alive()) {
        MyAdmob::Create(rt, ctx.ads, ctx.atlas);
        // The interface sees nothing under a full-screen advertisement or the banner.
        AdsService& ads = rt.Module<AdsService>();
        // The lambda keeps a reference to the ads module, which must outlive the blocker. The
        // banner's low edges count as covered and its high edges do not: with x = 0 and w = 320,
        // p.x = 319 is blocked and 320 is not. Without a banner or a full-screen advertisement,
        // nothing is blocked.
        rt.Module<EventSystem>().SetPointerBlocker([&ads](Vec2 p) {
            if (ads.IsShowingFullScreen()) return true;
            auto banner = ads.BannerRect();
            return banner && p.x >= banner->x && p.x < banner->x + banner->w &&
                   p.y >= banner->y && p.y < banner->y + banner->h;
        });
    }
}
