// The guide's clips. A clip is a replay (engine/input/InputRecording.h) of a small prepared
// board: its size, its cats, the one power-up kind that may appear and the share that would win,
// written in the replay's settings ("clip-*"), played by the hero's recorded input. Clips are
// recorded from scripts (assets/config/clips.json) by `mousetrail --record-clips DIR`, which
// tries seeds until the clip shows what its script expects, and played by ClipPlayer in a world
// of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"
#include "scenes/SceneContext.h"

struct ClipScene {
    int width = 16;
    int height = 10;
    int bouncers = 0, contourers = 0, destroyers = 0, inWallCats = 0;
    int powerUpKind = -1;  // a PowerUpPrefabsConfig::Kind, or -1 for none
    int percentageToWin = 100;

    void WriteTo(engine::ReplayFile& clip) const;
    // The scene of a clip file; nullopt (with `error`) when a "clip-*" setting is missing or bad.
    static std::optional<ClipScene> Of(const engine::ReplayFile& clip, std::string& error);
};

// Builds the clip's world: camera fitted to the board, background, cats, power-ups, hero and
// board from the play scene's file, a run of one level on a store of the world's own, and the
// cats released once the level has started. Call inside the clip's world (WorldScope).
void BuildClipScene(engine::Runtime& world, const SceneContext& context, const ClipScene& scene);

// The recipe of one clip.
struct ClipScript {
    std::string id;  // the file name without ".replay"
    ClipScene scene;
    // Steps of the hero's input, each for so many frames of 1/60 s: a button held ("" none),
    // or steering towards the first power-up ("powerUp") or cat ("cat") on the board.
    struct Step {
        std::string hold;
        std::string chase;
        int frames = 0;
    };
    std::vector<Step> steps;
    // What the end state must show: at least these figures.
    int minCollectedPowerUps = 0;
    int minKilledGhosts = 0;
    int minCapturedPercent = 0;
    int minInWallCats = 0;
    bool heroSurvives = true;
    int maxSeeds = 400;  // seeds tried before giving up
};
// Reads assets/config/clips.json; throws ConfigError naming the file and the field.
std::vector<ClipScript> ReadClipScripts(const std::string& assetDir);

// Records `script` (trying seeds 1, 2, ...), or answers nullopt with the reason.
std::optional<engine::ReplayFile> RecordClip(const SceneContext& context, const ClipScript& script,
                                             std::string& why);
// Plays a clip to its end in a world of its own, headless, and answers its final state hash.
std::uint64_t PlayClipToEnd(const SceneContext& context, const engine::ReplayFile& clip);
// The record command: records every script into `dir` as `gameVersion`; answers the exit code.
int RecordClips(const SceneContext& context, const std::string& dir, const std::string& gameVersion);
