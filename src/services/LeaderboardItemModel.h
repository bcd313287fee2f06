// One row of a leaderboard page.
#pragma once

#include <cstdint>
#include <string>

struct LeaderboardItemModel {
    std::int32_t rank;  // as the service reports it; 1 is the best
    std::string userName;
    bool isMe;  // the signed-in player's row
    std::int32_t score;
};
