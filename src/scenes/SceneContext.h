// What the scenes are assembled from: the asset folder, the configuration records and the
// switches of the command line.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "diagnostics/PlayerPrefsItemConfig.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameConfigs.h"
#include "services/MyAdmob.h"
#include "ui/frontend/GuideConfig.h"
#include "services/MyPlayGameServices.h"

namespace engine {
class Runtime;
class SpriteAtlas;
}  // namespace engine

struct SceneContext {
    std::string assetDir;
    GameConfigs configs;
    bool useTestConfig = false;
    bool autoplay = false;
    // The game service refuses every request (--offline).
    bool offline = false;
    // The game service's file in the data folder; "" keeps its data in memory.
    std::string gameServicePath;
    std::shared_ptr<engine::SpriteAtlas> atlas;
    // The scene files, parsed once at start-up (fields are checked as scenes are built).
    std::optional<ConfigReader> loadingScene;
    std::optional<ConfigReader> playScene;
    std::optional<ConfigReader> menuScene;
    std::optional<ConfigReader> avatars;      // the avatars and their choice dialog
    std::optional<ConfigReader> leaderboard;  // the leaderboard popup
    std::optional<ConfigReader> audio;
    MyAdmob::Config ads;
    MyPlayGameServices::Config gameService;
    std::optional<ConfigReader> diagnostics;  // the log console and the stored-settings editor
    PlayerPrefsEditorConfig prefsEditor;
    // The guide popup's layout and its content with the clips (read at start-up).
    std::optional<ConfigReader> guide;
    std::shared_ptr<const GuideConfig> guideContent;
    // The first main menu opens with its guide popup open (--guide); the menu clears it, so a
    // later return to the menu opens as usual.
    mutable bool openGuide = false;
};

// Reads the scene files of `context.assetDir`; throws ConfigError naming the file.
void LoadSceneFiles(SceneContext& context);
// Everything the scenes are built from, read from `assetDir`: the configuration records, the
// sprite atlas and the scene files. Throws ConfigError naming the file and the field.
SceneContext LoadSceneContext(const std::string& assetDir);
// Builds every scene once on a scratch runtime, so that a bad value in any scene file stops
// start-up (ConfigError naming the file and the field) rather than the scene's first load.
void CheckSceneFiles(const SceneContext& context);

// Registers the game's scenes (loading, main menu, play) with the runtime. The context must
// outlive the runtime's scene loads.
void RegisterScenes(engine::Runtime& runtime, const SceneContext& context);

// The objects every scene relies on and that survive scene loads: the game controller with
// the run statistics, the game service, the audio manager, the language manager and the
// advertising. Created once; copies that come with a later scene remove themselves.
void CreatePersistentObjects(engine::Runtime& runtime, const SceneContext& context);

// The scene the program opens first.
int FirstScene();
