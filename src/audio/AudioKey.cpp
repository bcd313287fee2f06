/*
 * Converts audio keys to names and back by searching one table from the front, so both directions
 * agree. A key without a row gives an empty view, and an unknown name gives nullopt.
 */
#include "audio/AudioKey.h"

#include <array>
#include <utility>

namespace {
// The row count is part of the type: a new key needs its row and a larger count, or the table does
// not compile.
constexpr std::array<std::pair<AudioKey, std::string_view>, 13> kNames{{
    {AudioKey::NONE, "NONE"},
    {AudioKey::MUSIC_MENU, "MUSIC_MENU"},
    {AudioKey::SOUND_EAT_PU_BALL, "SOUND_EAT_PU_BALL"},
    {AudioKey::SOUND_EAT_PU_BANANA, "SOUND_EAT_PU_BANANA"},
    {AudioKey::SOUND_EAT_PU_CHERRY, "SOUND_EAT_PU_CHERRY"},
    {AudioKey::SOUND_EAT_PU_ICE_CREAM, "SOUND_EAT_PU_ICE_CREAM"},
    {AudioKey::SOUND_END_LEVEL, "SOUND_END_LEVEL"},
    {AudioKey::SOUND_GAIN_EXTRA_LIFE, "SOUND_GAIN_EXTRA_LIFE"},
    {AudioKey::SOUND_NOMPER_DEAD, "SOUND_NOMPER_DEAD"},
    {AudioKey::SOUND_NOMPER_HIT_WALL, "SOUND_NOMPER_HIT_WALL"},
    {AudioKey::SOUND_NOMPER_MOVE, "SOUND_NOMPER_MOVE"},
    {AudioKey::SOUND_VICTORY, "SOUND_VICTORY"},
    {AudioKey::SOUND_BUTTON_CLICK, "SOUND_BUTTON_CLICK"},
}};
}  // namespace

std::string_view AudioKeyName(AudioKey key) {
    for (auto& [k, n] : kNames)
        if (k == key) return n;
    return {};
}

// The match is exact, including case. "NONE" is a valid name and gives a key, not nullopt.
std::optional<AudioKey> AudioKeyFromName(std::string_view name) {
    for (auto& [k, n] : kNames)
        if (n == name) return k;
    return std::nullopt;
}
