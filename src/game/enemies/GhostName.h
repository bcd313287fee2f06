// The enemy kinds. Configuration refers to them by these values.
#pragma once

#include <optional>
#include <string_view>

enum class GhostName : int { Bouncer = 0, Contourer = 1, Destroyer = 2, InWallBouncer = 3 };

constexpr int kGhostNameCount = 4;

// "Bouncer", "Contourer", "Destroyer", "InWallBouncer".
std::string_view GhostNameText(GhostName name);
// The kind named by its text (as configuration files write it).
std::optional<GhostName> GhostNameFromText(std::string_view text);
