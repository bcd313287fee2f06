// The configuration records of a run, read once at start-up from assets/config.
#pragma once

#include <memory>
#include <string>

#include "game/state/GameplayConfig.h"

struct GameConfigs {
    std::shared_ptr<const GameplayConfig> gameplay;
    std::shared_ptr<const GameplayConfig> gameplayTest;
    std::shared_ptr<const DifficultyConfig> normal;
    std::shared_ptr<const DifficultyConfig> heroic;
    std::shared_ptr<const DifficultyConfig> test;

    // Reads gameplay.json, gameplay_test.json, difficulty_normal.json, difficulty_heroic.json
    // and difficulty_test.json from `configDir`; throws ConfigError naming the file and field.
    static GameConfigs Load(const std::string& configDir);
};
