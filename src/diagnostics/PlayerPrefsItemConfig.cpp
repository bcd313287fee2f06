/*
 * Turns stored values into editable text and back, and reads the list of entries from
 * configuration. Both directions first ask EffectiveType which kind applies, so a value is shown
 * and written as the same kind. Typed numbers pass two gates before they reach the store: the
 * parser, then the owner's range rule.
 */
#include "diagnostics/PlayerPrefsItemConfig.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

#include "diagnostics/StoredValueRules.h"
#include "diagnostics/Trim.h"
#include "engine/prefs/Prefs.h"
#include "game/state/ConfigReader.h"

using engine::Prefs;

namespace {

// std::from_chars takes neither leading spaces nor a '+', so both are removed first: " +5 " gives
// 5. It stops at the first character that does not fit, so the end is checked too: "12a" stops at
// the 'a' and gives nothing, not 12.
template <typename T>
std::optional<T> ParseWhole(const std::string& text) {
    std::string_view t = TrimmedView(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// Compares with the names PlayerPrefValueTypeName gives, so the spelling is kept in one place.
// Case counts: "float" is no kind.
std::optional<PlayerPrefValueType> TypeFromName(const std::string& name) {
    for (auto t : {PlayerPrefValueType::String, PlayerPrefValueType::Float,
                   PlayerPrefValueType::Integer})
        if (name == PlayerPrefValueTypeName(t)) return t;
    return std::nullopt;
}

}  // namespace

const char* PlayerPrefValueTypeName(PlayerPrefValueType type) {
    switch (type) {
        case PlayerPrefValueType::String: return "String";
        case PlayerPrefValueType::Float: return "Float";
        case PlayerPrefValueType::Integer: return "Integer";
    }
    return "?";
}

// Without a precision, std::to_chars writes the shortest exact form: 0.1f becomes "0.1", not
// "0.100000001". That form fits easily in the buffer.
std::string FloatToText(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::optional<float> ParseFloat(const std::string& text) {
    auto v = ParseWhole<float>(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;  // "inf" and "nan" are no settings
    return v;
}

std::optional<int> ParseInt(const std::string& text) { return ParseWhole<int>(text); }

PlayerPrefValueType PlayerPrefsItemConfig::EffectiveType(const Prefs& store) const {
    // A key that is not stored has no kind; the -1 put in its place falls past the cases to the
    // configured valueType.
    switch (store.KindOf(keyName).value_or(Prefs::Kind(-1))) {
        case Prefs::Kind::Int: return PlayerPrefValueType::Integer;
        case Prefs::Kind::Float: return PlayerPrefValueType::Float;
        case Prefs::Kind::String: return PlayerPrefValueType::String;
    }
    return valueType;
}

// Follows the stored kind, not the configured one: a key configured as Integer but stored as the
// float 2.5 shows "2.5".
std::string PlayerPrefsItemConfig::ToString(const Prefs& store) const {
    switch (EffectiveType(store)) {
        case PlayerPrefValueType::String: return store.GetString(keyName, "");
        case PlayerPrefValueType::Float: return FloatToText(store.GetFloat(keyName, 0.f));
        case PlayerPrefValueType::Integer: return std::to_string(store.GetInt(keyName, 0));
    }
    return "error";
}

std::string PlayerPrefsItemConfig::SetValue(Prefs& store, const std::string& strVal) const {
    switch (EffectiveType(store)) {
        case PlayerPrefValueType::String:
            // Text is stored exactly as typed, with no trimming and no range rule.
            store.SetString(keyName, strVal);
            return {};
        case PlayerPrefValueType::Float: {
            auto v = ParseFloat(strVal);
            if (!v) return "not a number (write it like 12.5)";
            // The rule judges the parsed number, and its reason goes back to the caller before
            // anything is written.
            if (std::string why = RefusalOfStoredFloat(keyName, *v); !why.empty()) return why;
            store.SetFloat(keyName, *v);
            return {};
        }
        case PlayerPrefValueType::Integer: {
            auto v = ParseInt(strVal);
            // Covers overflow as well as bad text: "2147483648" and "12.5" both end here.
            if (!v) return "not a whole number from -2147483648 to 2147483647";
            if (std::string why = RefusalOfStoredInt(keyName, *v); !why.empty()) return why;
            store.SetInt(keyName, *v);
            return {};
        }
    }
    return "unknown kind";
}

PlayerPrefsEditorConfig PlayerPrefsEditorConfig::Read(const ConfigReader& file) {
    PlayerPrefsEditorConfig config;
    std::set<std::string> seen;
    for (const ConfigReader& e : file.Array("itemConfigs")) {
        PlayerPrefsItemConfig item;
        item.keyName = e.String("keyName");
        if (item.keyName.empty()) e.Fail("keyName", "expected a key, not \"\"");
        // The set's insert reports false for a key it already holds, which catches the second
        // entry of the same key.
        if (!seen.insert(item.keyName).second)
            e.Fail("keyName", "\"" + item.keyName + "\" is listed twice");
        std::string type = e.String("valueType");
        auto t = TypeFromName(type);
        if (!t) e.Fail("valueType", "expected \"String\", \"Float\" or \"Integer\", not \"" + type + "\"");
        // Reading *t relies on Fail throwing above when the name is unknown.
        item.valueType = *t;
        item.displayName = e.String("displayName");
        config.itemConfigs.push_back(std::move(item));
    }
    return config;
}
