// The configuration that shapes every level of a run, and of the difficulties.
#pragma once

#include <string>
#include <vector>

#include "game/enemies/GhostName.h"

class ConfigReader;

// One level of a run: how many enemies of each kind and how many power-ups it has.
struct LevelConfig {
    int numberBouncerGhosts = 0;
    int numberContourerGhosts = 0;
    int numberDestroyerGhosts = 0;
    int numberIWBGhosts = 0;  // in-wall enemies that may appear during the level
    int numberPowerups = 0;
};

struct GameplayConfig {
    int percentageToWin = 75;        // captured share of the interior that completes a level
    float percentageToBonus = 25.f;  // share of the free interior one capture needs for a life
    std::vector<LevelConfig> levels;  // the run, in play order

    // Reads a gameplay file; throws ConfigError naming the file and the field.
    static GameplayConfig Read(const ConfigReader& file);
};

struct DifficultyConfig {
    struct GhostSpeed {
        GhostName ghostName = GhostName::Bouncer;
        float speed = 0.f;  // board cells per second
    };

    int initialLives = 3;        // lives at the start of a run and after a revive
    int lifeGainPassLevel = 1;   // lives added for completing a level other than the last
    std::vector<GhostSpeed> ghostSpeeds;

    // The speed of the first entry for that kind. A kind without an entry answers 0 and logs
    // an error; configuration files are checked on load so that this does not happen.
    float GetGhostSpeed(GhostName ghostName) const;

    // Reads a difficulty file; every enemy kind needs a speed entry.
    static DifficultyConfig Read(const ConfigReader& file);
};
