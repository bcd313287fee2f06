// Reads the game's JSON configuration files with messages that name the file and the field.
//
// Every value a scene editor would set lives in assets/config. A missing or malformed file or
// field is a configuration error: it stops start-up with a ConfigError whose text names the
// file and the field ("assets/config/gameplay.json: levels[2].numberPowerups: expected an
// integer from 0 to 64"). The app prints it and exits with code 2.
//
// Every number has a range the game can honour. The plain readers take any int (Int, for
// values such as seeds) or any finite number within +-kMaxMagnitude (Float, Pair); the others
// take the caller's bounds. There is one
// reader for each kind of value (numbers, pairs, sizes, colours, sprites), so the same mistake
// is refused the same way in every file.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteAtlas;
}

// Bounds that several files share.
namespace config_limits {
constexpr int kMaxSpawnCount = 64;         // enemies of a kind, power-ups: per level
constexpr int kMaxLevels = 1000;           // levels of a run
constexpr int kMaxLives = 99;              // start lives, lives per level
constexpr int kMaxBoardSide = 256;         // board cells along a side
constexpr float kMaxWorldUnits = 1000.f;   // world sizes and distances (a cell is one unit)
constexpr float kMaxSpeed = 1000.f;        // world units per second
constexpr float kMaxSeconds = 3600.f;      // durations and delays
constexpr float kMaxScreenUnits = 4096.f;  // interface sizes and places (reference 1280 x 720)
constexpr float kMaxFontSize = 512.f;      // in interface units
constexpr int kMaxSortingOrder = 100000;
}  // namespace config_limits

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One object of a configuration file, with the path of the fields read from it.
class ConfigReader {
public:
    // The bound of any number that has no tighter one: far beyond every sensible position,
    // size, speed or time, still small enough that arithmetic on it stays finite.
    static constexpr int kMaxMagnitude = 1'000'000;

    // Parses the file; throws ConfigError when it is missing or not valid JSON.
    static ConfigReader FromFile(const std::string& path);
    ConfigReader(std::string file, std::string path, const nlohmann::json& value);

    int Int(const std::string& field) const;
    int Int(const std::string& field, int min, int max) const;  // min and max included
    int IntAtLeast(const std::string& field, int min, int max = INT32_MAX) const;
    float Float(const std::string& field) const;
    float Float(const std::string& field, float min, float max) const;  // both included
    float FloatAbove(const std::string& field, float min,               // strictly above min
                     float max = float(kMaxMagnitude)) const;
    float FloatAtLeast(const std::string& field, float min, float max = float(kMaxMagnitude)) const;
    bool Bool(const std::string& field) const;
    std::string String(const std::string& field) const;
    bool Has(const std::string& field) const;

    // [x, y]: two numbers within +-kMaxMagnitude, or within [min, max] each.
    engine::Vec2 Pair(const std::string& field) const;
    engine::Vec2 Pair(const std::string& field, float min, float max) const;
    // [min, max]: two numbers from `lowest` to `highest`, the first not above the second.
    engine::Vec2 Range(const std::string& field, float lowest, float highest) const;
    engine::Int2 IntRange(const std::string& field, int lowest, int highest) const;
    // [width, height]: two numbers above 0, up to `max` each.
    engine::Vec2 Size(const std::string& field, float max) const;
    // "#RRGGBB" or "#RRGGBBAA" in hexadecimal digits.
    engine::Color Colour(const std::string& field) const;
    // The name of a sprite of the atlas.
    engine::SpritePtr Sprite(const std::string& field, const engine::SpriteAtlas& atlas) const;
    // A list of one or more sprite names.
    std::vector<engine::SpritePtr> Sprites(const std::string& field,
                                           const engine::SpriteAtlas& atlas) const;

    // A colour text, or nothing when it is not "#RRGGBB" or "#RRGGBBAA" in hexadecimal digits.
    static std::optional<engine::Color> ParseColour(std::string_view text);

    // A nested object, or the elements of a nested array.
    ConfigReader Object(const std::string& field) const;
    std::vector<ConfigReader> Array(const std::string& field) const;
    // The raw value, for callers that read a shape of their own.
    const nlohmann::json& Raw(const std::string& field) const;
    const nlohmann::json& Json() const { return *m_value; }

    // Throws a ConfigError about `field` of this object.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const;
    const std::string& File() const { return m_file; }

private:
    std::string FieldPath(const std::string& field) const;
    // The number `v`, read as `field`.
    double Number(const std::string& field, const nlohmann::json& v, double min, double max,
                  bool minIncluded, bool integer) const;
    std::shared_ptr<const nlohmann::json> m_root;  // keeps the parsed document alive
    std::string m_file;
    std::string m_path;
    const nlohmann::json* m_value;
};
