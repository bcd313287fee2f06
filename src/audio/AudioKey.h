// The game's music and sound effects by key. Configuration refers to keys by these numbers.
#pragma once

#include <optional>
#include <string_view>

enum class AudioKey : int {
    NONE = -1,  // silence
    MUSIC_MENU = 0,
    SOUND_EAT_PU_BALL = 20,
    SOUND_EAT_PU_BANANA = 21,
    SOUND_EAT_PU_CHERRY = 22,
    SOUND_EAT_PU_ICE_CREAM = 23,
    SOUND_END_LEVEL = 24,
    SOUND_GAIN_EXTRA_LIFE = 25,
    SOUND_NOMPER_DEAD = 26,
    SOUND_NOMPER_HIT_WALL = 27,
    SOUND_NOMPER_MOVE = 28,
    SOUND_VICTORY = 29,
    SOUND_BUTTON_CLICK = 30,
};

// "MUSIC_MENU", "SOUND_END_LEVEL", ... and back; configuration files name keys this way.
std::string_view AudioKeyName(AudioKey key);
std::optional<AudioKey> AudioKeyFromName(std::string_view name);
