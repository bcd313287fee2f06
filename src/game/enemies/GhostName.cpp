/*
 * Translates enemy kinds to their configuration texts and back through one table indexed by the
 * enum value, so kNames must keep the order of GhostName.
 */
#include "game/enemies/GhostName.h"

namespace {
constexpr std::string_view kNames[kGhostNameCount] = {"Bouncer", "Contourer", "Destroyer",
                                                      "InWallBouncer"};
}

std::string_view GhostNameText(GhostName name) {
    int i = static_cast<int>(name);
    return i >= 0 && i < kGhostNameCount ? kNames[i] : std::string_view{};
}

std::optional<GhostName> GhostNameFromText(std::string_view text) {
    for (int i = 0; i < kGhostNameCount; ++i)
        if (kNames[i] == text) return static_cast<GhostName>(i);
    // Matching is exact, so "bouncer" in lower case ends here.
    return std::nullopt;
}
