/*
 * Loads the five configuration records from one directory as shared, read-only objects; an error
 * in any of them leaves Load as an exception, so no partly filled set is returned.
 */
#include "game/state/GameConfigs.h"

#include "game/state/ConfigReader.h"

GameConfigs GameConfigs::Load(const std::string& configDir) {
    // The slash is added here, so configDir needs none at its end.
    auto gameplay = [&](const char* name) {
        return std::make_shared<const GameplayConfig>(
            GameplayConfig::Read(ConfigReader::FromFile(configDir + "/" + name)));
    };
    auto difficulty = [&](const char* name) {
        return std::make_shared<const DifficultyConfig>(
            DifficultyConfig::Read(ConfigReader::FromFile(configDir + "/" + name)));
    };
    GameConfigs c;
    c.gameplay = gameplay("gameplay.json");
    c.gameplayTest = gameplay("gameplay_test.json");
    c.normal = difficulty("difficulty_normal.json");
    c.heroic = difficulty("difficulty_heroic.json");
    c.test = difficulty("difficulty_test.json");
    return c;
}
