// The ranges the owners of the game's stored keys accept, for the stored-settings editor:
// a developer may type any number, but a value the game would not accept (a control mode of 2,
// a negative lives count) is refused instead of stored.
#pragma once

#include <string>

// "" when the owner of `key` accepts `value` (keys the game does not own accept anything),
// else why not. The game's settings, saved run and layout answer through GameStorage, which
// reads them with the same ranges; the console's switches are 0 or 1.
std::string RefusalOfStoredInt(const std::string& key, int value);
std::string RefusalOfStoredFloat(const std::string& key, float value);
