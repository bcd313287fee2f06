// What one leaderboard fetch brings: the top page and, when the player is not on it, the page
// around him. The two are not merged: they may overlap or leave a gap in ranks.
#pragma once

#include <optional>
#include <vector>

#include "services/LeaderboardItemModel.h"

struct LeaderboardData {
    std::vector<LeaderboardItemModel> topLeaderboard;  // in the service's order
    // Absent when the player's row is on the top page already.
    std::optional<std::vector<LeaderboardItemModel>> mySegmentLeaderboard;
};
