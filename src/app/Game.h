// The program around the game: settings store, configuration, runtime and the main loop.
#pragma once

#include "app/CommandLine.h"

// Runs the game until the player quits (or --frames runs out). Answers the exit code:
// 0, or 2 when the configuration is bad (the message names the file and the field).
int RunGame(const CommandLine& cmd);

// The folder of the game's assets: $MOUSETRAIL_ASSETS, else the one next to the program,
// else the source tree's.
std::string AssetDirectory();
