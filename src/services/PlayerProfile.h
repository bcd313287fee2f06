// The signed-in player as the menus show him.
#pragma once

#include <string>
#include <utility>

struct PlayerProfile {
    std::string name;  // display name
    explicit PlayerProfile(std::string name) : name(std::move(name)) {}
};
