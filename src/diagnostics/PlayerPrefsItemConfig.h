// One entry of the stored-settings editor: a key of the settings store, the kind it is stored
// as and the label its row shows, with the conversions between the stored value and the text
// the row edits.
//
// Text is read and written the same way on every device: decimal integers, and floats with a
// '.' and the shortest digits that read back to the same float, whatever the system's locale.
// An edit never changes a key's stored kind: a key that exists is read and written as the
// kind it is stored as, and the configured kind is used only for a key not stored yet.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Prefs;
}
class ConfigReader;

enum class PlayerPrefValueType : int { String = 0, Float = 1, Integer = 2 };

// The name of a kind as the configuration spells it ("String", "Float", "Integer").
const char* PlayerPrefValueTypeName(PlayerPrefValueType type);

class PlayerPrefsItemConfig {
public:
    std::string keyName;
    PlayerPrefValueType valueType = PlayerPrefValueType::String;
    std::string displayName;

    // The kind edits use: the stored kind of an existing key, else valueType.
    PlayerPrefValueType EffectiveType(const engine::Prefs& store) const;
    // The stored value as text ("" or 0 when the key is missing).
    std::string ToString(const engine::Prefs& store) const;
    // Stores `strVal` under the key when it is a valid value of the key's kind and its owner's
    // range allows it. Answers "" when stored, else what is wrong (the store is unchanged).
    std::string SetValue(engine::Prefs& store, const std::string& strVal) const;
};

// The editor's configuration file: the entries in display order.
class PlayerPrefsEditorConfig {
public:
    std::vector<PlayerPrefsItemConfig> itemConfigs;

    // Reads {"itemConfigs": [{"keyName", "valueType", "displayName"}...]}; throws ConfigError
    // naming the file and field (an unknown kind, a key listed twice, an empty key).
    static PlayerPrefsEditorConfig Read(const ConfigReader& file);
};

// Locale-independent text of numbers; the parsers take the whole text (spaces around it are
// allowed) and answer nothing for anything else, overflow included.
std::string FloatToText(float value);
std::optional<float> ParseFloat(const std::string& text);
std::optional<int> ParseInt(const std::string& text);
