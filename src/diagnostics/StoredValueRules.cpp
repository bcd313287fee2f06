/*
 * Gives the reason a typed value may not be stored under a key, or an empty string when it may:
 * GameStorage is asked first, and only an integer it accepts goes on to the switch check.
 */
#include "diagnostics/StoredValueRules.h"

#include <cmath>

#include "game/state/GameStorage.h"

namespace {

// The log console's own keys: its switches, 1 shown and 0 hidden.
std::string ConsoleRefusal(const std::string& key, double value) {
    // Finding the prefix at position 0 makes this a starts-with test; other keys pass.
    if (key.rfind("Key_Is_Show_", 0) != 0 || value == 0.0 || value == 1.0) return {};
    return "a switch is 0 (hidden) or 1 (shown)";
}

}  // namespace

std::string RefusalOfStoredInt(const std::string& key, int value) {
    std::string why = GameStorage::RefusalOf(key, value);
    return why.empty() ? ConsoleRefusal(key, value) : why;
}

std::string RefusalOfStoredFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) return "the value must be a finite number";
    return GameStorage::RefusalOf(key, value);
}
