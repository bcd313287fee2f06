#include "game/state/GameplayConfig.h"

#include "engine/log/Log.h"
#include "game/state/ConfigReader.h"

GameplayConfig GameplayConfig::Read(const ConfigReader& file) {
    GameplayConfig c;
    c.percentageToWin = file.IntAtLeast("percentageToWin", 1);
    if (c.percentageToWin > 100) file.Fail("percentageToWin", "expected a percentage up to 100");
    c.percentageToBonus = file.FloatAbove("percentageToBonus", 0.f);
    if (c.percentageToBonus > 100.f)
        file.Fail("percentageToBonus", "expected a percentage up to 100");
    auto levels = file.Array("levels");
    if (levels.empty()) file.Fail("levels", "a run needs at least one level");
    for (const ConfigReader& l : levels) {
        LevelConfig lc;
        lc.numberBouncerGhosts = l.IntAtLeast("numberBouncerGhosts", 0);
        lc.numberContourerGhosts = l.IntAtLeast("numberContourerGhosts", 0);
        lc.numberDestroyerGhosts = l.IntAtLeast("numberDestroyerGhosts", 0);
        lc.numberIWBGhosts = l.IntAtLeast("numberIWBGhosts", 0);
        lc.numberPowerups = l.IntAtLeast("numberPowerups", 0);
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
    c.initialLives = file.IntAtLeast("initialLives", 1);
    c.lifeGainPassLevel = file.IntAtLeast("lifeGainPassLevel", 0);
    bool seen[kGhostNameCount] = {};
    for (const ConfigReader& e : file.Array("ghostSpeeds")) {
        std::string name = e.String("ghostName");
        auto kind = GhostNameFromText(name);
        if (!kind) e.Fail("ghostName", "unknown enemy kind \"" + name + "\"");
        c.ghostSpeeds.push_back({*kind, e.FloatAbove("speed", 0.f)});
        seen[static_cast<int>(*kind)] = true;
    }
    for (int i = 0; i < kGhostNameCount; ++i) {
        if (!seen[i])
            file.Fail("ghostSpeeds", "no speed for the enemy kind \"" +
                                         std::string(GhostNameText(static_cast<GhostName>(i))) +
                                         "\"");
    }
    return c;
}
