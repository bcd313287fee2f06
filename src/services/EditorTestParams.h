// How the simulated leaderboard source answers (assets/config/game_service.json).
#pragma once

#include <cstdint>

struct EditorTestParams {
    // Kept with the others for the editor; sign-in always goes to the game service.
    bool isAuthenSuccess = false;
    std::int32_t myLeaderboardRank = 1;  // the simulated player's rank, 1 or more
    bool isGetLeaderboardSuccess = false;
    float timeGetLeaderboard = 0.f;  // seconds of scaled time before the answer
};
