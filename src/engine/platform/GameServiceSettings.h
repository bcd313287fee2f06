// How the local game service behaves: how long its answers take, how often and how they fail,
// and which leaderboards it holds. Read from configuration by the game
// (assets/config/game_service.json) and handed to LocalGameService::Configure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct GameServiceSettings {
    // The leaderboards the service holds. A report or a page for another id fails (logged).
    std::vector<std::string> leaderboardIds;
    // Real seconds from a request to its answer, whatever the time scale.
    float answerSeconds = 0.5f;
    // The chance (0..1) that a request fails the way a phone's service can: sign-in refused,
    // report refused, a page with an error status, profiles missing. Drawn when it is made.
    float failureProbability = 0.f;
    // Every request fails as without a network (also switchable at run time), after
    // `offlineAnswerSeconds` of real time: a phone waits for its network to time out.
    bool offline = false;
    float offlineAnswerSeconds = 5.f;
    // Seed of the service's own generator (the game's random sequence is not touched).
    std::uint32_t seed = 1;
};

}  // namespace engine
