/*
 * Turns configuration files into the level list and difficulty figures of a run, and looks up
 * enemy speeds. Both Read methods fetch each number through the ConfigReader together with its
 * allowed range, so a bad value ends the load instead of reaching play. Rules that span several
 * entries, such as the number of levels and a speed for every enemy kind, are checked here.
 */
#include "game/state/GameplayConfig.h"

#include "engine/log/Log.h"
#include "game/state/ConfigReader.h"

GameplayConfig GameplayConfig::Read(const ConfigReader& file) {
    using namespace config_limits;
    GameplayConfig c;
    c.percentageToWin = file.Int("percentageToWin", 1, 100);
    c.percentageToBonus = file.FloatAbove("percentageToBonus", 0.f, 100.f);
    auto levels = file.Array("levels");
    if (levels.empty()) file.Fail("levels", "a run needs at least one level");
    if (levels.size() > size_t(kMaxLevels))
        file.Fail("levels", "a run has at most " + std::to_string(kMaxLevels) + " levels");
    for (const ConfigReader& l : levels) {
        LevelConfig lc;
        lc.numberBouncerGhosts = l.Int("numberBouncerGhosts", 0, kMaxSpawnCount);
        lc.numberContourerGhosts = l.Int("numberContourerGhosts", 0, kMaxSpawnCount);
        lc.numberDestroyerGhosts = l.Int("numberDestroyerGhosts", 0, kMaxSpawnCount);
        lc.numberIWBGhosts = l.Int("numberIWBGhosts", 0, kMaxSpawnCount);
        lc.numberPowerups = l.Int("numberPowerups", 0, kMaxSpawnCount);
        c.levels.push_back(lc);
    }
    return c;
}

float DifficultyConfig::GetGhostSpeed(GhostName ghostName) const {
    for (const GhostSpeed& s : ghostSpeeds)
        if (s.ghostName == ghostName) return s.speed;
    engine::Log::Error("no speed configured for the enemy kind " +
                       std::to_string(static_cast<int>(ghostName)));
    return 0.f;
}

DifficultyConfig DifficultyConfig::Read(const ConfigReader& file) {
    DifficultyConfig c;
    using namespace config_limits;
    c.initialLives = file.Int("initialLives", 1, kMaxLives);
    c.lifeGainPassLevel = file.Int("lifeGainPassLevel", 0, kMaxLives);
    // Indexed by the enumeration's int value, so the kinds must run from 0 to kGhostNameCount - 1
    // without gaps.
    bool seen[kGhostNameCount] = {};
    for (const ConfigReader& e : file.Array("ghostSpeeds")) {
        std::string name = e.String("ghostName");
        auto kind = GhostNameFromText(name);
        // Fail has to throw here, since kind is dereferenced right after.
        if (!kind) e.Fail("ghostName", "unknown enemy kind \"" + name + "\"");
        c.ghostSpeeds.push_back({*kind, e.FloatAbove("speed", 0.f, kMaxSpeed)});
        seen[static_cast<int>(*kind)] = true;
    }
    // Duplicates pass this check: with entries of 3 and then 5 for one kind both are kept, and
    // GetGhostSpeed answers 3.
    for (int i = 0; i < kGhostNameCount; ++i) {
        if (!seen[i])
            file.Fail("ghostSpeeds", "no speed for the enemy kind \"" +
                                         std::string(GhostNameText(static_cast<GhostName>(i))) +
                                         "\"");
    }
    return c;
}
