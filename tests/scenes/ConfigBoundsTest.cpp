// Every configuration file is read whole at start-up, every number against its range: a value
// at its maximum starts the game, one beyond it (or beyond any double) stops start-up with a
// message that names the file and the field, as does a bad colour or a bad atlas entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/log/Log.h"
#include "game/state/ConfigReader.h"
#include "scenes/SceneContext.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

// Drives a table of single-value edits through the real configuration loader. For each row a
// temporary asset folder is built with one JSON value swapped, then loaded and checked by the same
// two calls, and the outcome is compared with the row's expected refusal. A row passes either by
// loading without an exception when no refusal is given, or by throwing a ConfigError whose text
// holds both the file name and the expected fragment. Each row gets its own folder, so edits never
// add up.
struct Mutation {
    const char* file;     // under the asset folder
    const char* pointer;  // JSON pointer of the value replaced
    const char* value;    // JSON text put there
    const char* refusal;  // part of the message; nullptr when the value is accepted
};

// The shipped assets with one value replaced: the configuration copied, the art linked file
// by file (so that atlas.json can be replaced too), every other folder linked.
class MutatedAssets {
public:
    explicit MutatedAssets(const Mutation& m) {
        const fs::path shipped(MT_ASSET_DIR);
        fs::copy(shipped / "config", m_dir.Path() / "config", fs::copy_options::recursive);
        fs::create_directory(m_dir.Path() / "art");
        // Linking file by file keeps the folder itself real, so removing one entry later drops
        // only a link. Were the whole folder linked, that removal would reach the shipped file.
        for (const auto& e : fs::directory_iterator(shipped / "art"))
            fs::create_symlink(e.path(), m_dir.Path() / "art" / e.path().filename());
        for (const auto& e : fs::directory_iterator(shipped)) {
            const fs::path name = e.path().filename();
            // These two already exist in the temporary folder, and creating a link over an
            // existing path throws.
            if (name != "config" && name != "art")
                fs::create_symlink(e.path(), m_dir.Path() / name);
        }

        const fs::path target = m_dir.Path() / m.file;
        std::ifstream in(shipped / m.file);
        nlohmann::json doc = nlohmann::json::parse(in);
        // A placeholder string goes in first because the value may be text no JSON number can
        // hold, such as 1e309. The pointer must name a value already present: this lookup adds a
        // missing member instead of failing.
        doc[nlohmann::json::json_pointer(m.pointer)] = "@value@";
        std::string text = doc.dump(2);
        // The 9 characters are the 7 of @value@ plus its two quotes, so "@value@" becomes a bare
        // 1e309 or [0, 65] and not a string.
        text.replace(text.find("\"@value@\""), 9, m.value);
        // For the atlas the target is a link, and writing through it would overwrite the shipped
        // file.
        fs::remove(target);
        std::ofstream(target) << text;
    }
    std::string Dir() const { return m_dir.Path().string(); }

private:
    testing_support::TempDir m_dir;
};

TEST(ConfigBoundsTest, EveryFileIsCheckedAtStartUpAgainstItsRanges) {
    // Refusals spell the pointer as a field path: /levels/1/numberBouncerGhosts becomes
    // levels[1].numberBouncerGhosts, where 64 passes and 65 does not. 1e308 still fits a double,
    // so the range check names its field; 1e309 does not, so parsing fails first and no field is
    // expected.
    const Mutation cases[] = {
        {"config/gameplay.json", "/levels/1/numberBouncerGhosts", "64", nullptr},
        {"config/gameplay.json", "/levels/1/numberBouncerGhosts", "65",
         "levels[1].numberBouncerGhosts"},
        {"config/gameplay.json", "/levels/11/numberPowerups", "1000000000",
         "levels[11].numberPowerups"},
        {"config/gameplay.json", "/percentageToBonus", "1e309", "not valid JSON"},
        {"config/gameplay_test.json", "/percentageToWin", "101", "percentageToWin"},
        {"config/difficulty_normal.json", "/initialLives", "99", nullptr},
        {"config/difficulty_normal.json", "/initialLives", "100", "initialLives"},
        {"config/difficulty_heroic.json", "/lifeGainPassLevel", "2147483648", "lifeGainPassLevel"},
        {"config/difficulty_test.json", "/ghostSpeeds/0/speed", "1000", nullptr},
        {"config/difficulty_test.json", "/ghostSpeeds/0/speed", "1e9", "ghostSpeeds[0].speed"},
        {"config/scene_play.json", "/board/width", "256", nullptr},
        {"config/scene_play.json", "/board/width", "1000000000", "board.width"},
        {"config/scene_play.json", "/board/height", "257", "board.height"},
        {"config/scene_play.json", "/hero/colliderSize", "[1e308, 0.7]", "hero.colliderSize[0]"},
        {"config/scene_play.json", "/hero/moveSpeed", "-0.0", "hero.moveSpeed"},
        {"config/scene_play.json", "/camera/backgroundColor", "\"#GG3C47\"",
         "camera.backgroundColor"},
        {"config/scene_play.json", "/controls/joystick/tint", "\"#FFFFFFZZ\"",
         "controls.joystick.tint"},
        {"config/scene_play.json", "/hud/dialogs/titleFontSize", "513",
         "hud.dialogs.titleFontSize"},
        {"config/scene_play.json", "/hud/pauseButton/size", "[80, 1e6]", "hud.pauseButton.size[1]"},
        {"config/scene_play.json", "/ghosts/inWallSpawn/numberContainersRange", "[0, 65]",
         "ghosts.inWallSpawn.numberContainersRange[1]"},
        {"config/scene_play.json", "/powerups/prefabs/0/speedBoostDuration", "3600", nullptr},
        {"config/scene_play.json", "/powerups/prefabs/0/speedBoostDuration", "3601",
         "powerups.prefabs[0].speedBoostDuration"},
        {"config/scene_loading.json", "/spinner/pieces", "361", "spinner.pieces"},
        {"config/scene_loading.json", "/loadingScreen/authenTimeOut", "-1e309", "not valid JSON"},
        {"config/audio.json", "/music/volume", "1.5", "music.volume"},
        {"config/ads.json", "/sdk/failureProbability", "2", "sdk.failureProbability"},
        {"config/game_service.json", "/leaderboardSize", "1000000000", "leaderboardSize"},
        {"art/atlas.json", "/sprites/arrow_down/px", "[1e9, 5]",
         "sprites.arrow_down has a bad \"px\""},
        {"art/atlas.json", "/sprites/arrow_down/size", "[1, 1e309]", "not a sprite atlas"},
    };
    engine::Log::SetEchoToStderr(false);
    for (const Mutation& m : cases) {
        SCOPED_TRACE(std::string(m.file) + " " + m.pointer + " = " + m.value);
        MutatedAssets assets(m);
        try {
            SceneContext ctx = LoadSceneContext(assets.Dir());
            CheckSceneFiles(ctx);
            // Reached only when neither call threw, so a row that expects a refusal fails here.
            EXPECT_EQ(m.refusal, nullptr) << "accepted";
        } catch (const ConfigError& e) {
            const std::string msg = e.what();
            // This has to stop the test, since the search for the refusal below cannot take a null
            // pointer.
            ASSERT_NE(m.refusal, nullptr) << "refused: " << msg;
            // Only the last path component is required, for example gameplay.json without its
            // folder.
            EXPECT_NE(msg.find(fs::path(m.file).filename().string()), std::string::npos) << msg;
            EXPECT_NE(msg.find(m.refusal), std::string::npos) << msg;
        }
    }
    engine::Log::SetEchoToStderr(true);
}

}  // namespace
