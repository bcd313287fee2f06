/*
 * Turns one parsed JSON document into checked values, raising a ConfigError that names file and
 * field at the first value that does not fit. FromFile parses the text and makes the root reader;
 * Object and Array make child readers that point into the same document and share its ownership
 * through m_root. Typed readers fetch a value through Raw, check its shape, and pass numbers on to
 * Number, where ranges are enforced. Fail builds the message from the path each reader carries.
 * Because Fail does not return, code after a failed check can rely on what was checked.
 */
#include "game/state/ConfigReader.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/render/SpriteAtlas.h"

using nlohmann::json;

ConfigReader ConfigReader::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConfigError(path + ": cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = std::make_shared<json>();
    try {
        *doc = json::parse(ss.str());
    } catch (const json::exception& e) {  // a syntax error, or a number beyond a double
        throw ConfigError(path + ": not valid JSON (" + e.what() + ")");
    }
    if (!doc->is_object()) throw ConfigError(path + ": expected a JSON object at the top");
    ConfigReader r(path, "", *doc);
    // m_value points into the heap document, not into the reader, so copies and moves stay valid
    // while one of them holds m_root.
    r.m_root = doc;
    return r;
}

ConfigReader::ConfigReader(std::string file, std::string path, const json& value)
    : m_file(std::move(file)), m_path(std::move(path)), m_value(&value) {}

// Joins names with a dot but indices directly: under "levels[2]", "numberPowerups" gives
// "levels[2].numberPowerups" and "[0]" gives "levels[2][0]". At the root the field stands alone.
std::string ConfigReader::FieldPath(const std::string& field) const {
    if (m_path.empty()) return field;
    if (!field.empty() && field[0] == '[') return m_path + field;
    return m_path + "." + field;
}

void ConfigReader::Fail(const std::string& field, const std::string& what) const {
    throw ConfigError(m_file + ": " + FieldPath(field) + ": " + what);
}

// A key whose value is JSON null counts as present; the typed reader then refuses it by kind.
bool ConfigReader::Has(const std::string& field) const {
    return m_value->is_object() && m_value->contains(field);
}

// The object check comes first, since Has is also false for a non-object and the error would
// wrongly say "missing". The reference points into the document, so it must not outlive the
// readers that share it.
const json& ConfigReader::Raw(const std::string& field) const {
    if (!m_value->is_object()) throw ConfigError(m_file + ": " + m_path + ": expected an object");
    if (!Has(field)) Fail(field, "missing");
    return m_value->at(field);
}

namespace {

// Default stream precision keeps six significant digits, so the largest int appears in messages as
// 2.14748e+09.
std::string Shown(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

// Bounds are compared as doubles, which hold every int exactly, so the int casts in the callers
// lose nothing. An integer field needs a JSON integer: 3.0 is refused even where 3 would fit. The
// upper bound is always included; minIncluded only decides about the lower one.
double ConfigReader::Number(const std::string& field, const json& v, double min, double max,
                            bool minIncluded, bool integer) const {
    const bool ok = integer ? v.is_number_integer() : v.is_number();
    const double d = ok ? v.get<double>() : 0.0;
    const bool inRange = ok && std::isfinite(d) && (minIncluded ? d >= min : d > min) && d <= max;
    if (!inRange) {
        std::string what = integer ? "expected an integer " : "expected a number ";
        what += minIncluded ? "from " + Shown(min) + " to " + Shown(max)
                            : "above " + Shown(min) + " up to " + Shown(max);
        // The value is quoted only when its kind was right: 7 for a range of 0 to 5 gives
        // "expected an integer from 0 to 5 (not 7)", while a text gets the expectation alone.
        if (ok) what += " (not " + v.dump() + ")";
        Fail(field, what);
    }
    return d;
}

int ConfigReader::Int(const std::string& field) const {
    return Int(field, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int ConfigReader::Int(const std::string& field, int min, int max) const {
    return int(Number(field, Raw(field), min, max, true, true));
}

int ConfigReader::IntAtLeast(const std::string& field, int min, int max) const {
    return Int(field, min, max);
}

float ConfigReader::Float(const std::string& field) const {
    return Float(field, -float(kMaxMagnitude), float(kMaxMagnitude));
}

float ConfigReader::Float(const std::string& field, float min, float max) const {
    return float(Number(field, Raw(field), min, max, true, false));
}

// Passing false for minIncluded makes the lower bound itself an error: with min 0, a value of 0 is
// refused.
float ConfigReader::FloatAbove(const std::string& field, float min, float max) const {
    return float(Number(field, Raw(field), min, max, false, false));
}

float ConfigReader::FloatAtLeast(const std::string& field, float min, float max) const {
    return Float(field, min, max);
}

engine::Vec2 ConfigReader::Pair(const std::string& field) const {
    return Pair(field, -float(kMaxMagnitude), float(kMaxMagnitude));
}

engine::Vec2 ConfigReader::Pair(const std::string& field, float min, float max) const {
    const json& v = Raw(field);
    // The size must be checked before v[0] and v[1], because indexing a const JSON array past its
    // end is undefined.
    if (!v.is_array() || v.size() != 2) Fail(field, "expected [x, y]");
    return {float(Number(field + "[0]", v[0], min, max, true, false)),
            float(Number(field + "[1]", v[1], min, max, true, false))};
}

engine::Vec2 ConfigReader::Range(const std::string& field, float lowest, float highest) const {
    const json& v = Raw(field);
    if (!v.is_array() || v.size() != 2) Fail(field, "expected [min, max]");
    const engine::Vec2 r{float(Number(field + "[0]", v[0], lowest, highest, true, false)),
                         float(Number(field + "[1]", v[1], lowest, highest, true, false))};
    // Equal ends are allowed: [2, 2] passes as a fixed value, [3, 2] fails.
    if (r.x > r.y) Fail(field, "the minimum is above the maximum");
    return r;
}

engine::Int2 ConfigReader::IntRange(const std::string& field, int lowest, int highest) const {
    const json& v = Raw(field);
    if (!v.is_array() || v.size() != 2) Fail(field, "expected [min, max] as integers");
    const engine::Int2 r{int(Number(field + "[0]", v[0], lowest, highest, true, true)),
                         int(Number(field + "[1]", v[1], lowest, highest, true, true))};
    if (r.x > r.y) Fail(field, "the minimum is above the maximum");
    return r;
}

engine::Vec2 ConfigReader::Size(const std::string& field, float max) const {
    const json& v = Raw(field);
    if (!v.is_array() || v.size() != 2) Fail(field, "expected [width, height]");
    // The lower bound 0 is excluded, so neither side of a size can be zero.
    return {float(Number(field + "[0]", v[0], 0.0, max, false, false)),
            float(Number(field + "[1]", v[1], 0.0, max, false, false))};
}

std::optional<engine::Color> ConfigReader::ParseColour(std::string_view text) {
    // The length includes the '#': 7 characters for RGB, 9 with alpha. Testing it first also keeps
    // text[0] valid for an empty text.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    // FromHex takes a C string, and a string_view need not end in a null, hence the copy.
    return engine::Color::FromHex(std::string(text).c_str());
}

engine::Color ConfigReader::Colour(const std::string& field) const {
    const std::string text = String(field);
    auto c = ParseColour(text);
    if (!c)
        Fail(field, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\" (not \"" + text + "\")");
    return *c;
}

engine::SpritePtr ConfigReader::Sprite(const std::string& field,
                                       const engine::SpriteAtlas& atlas) const {
    const std::string name = String(field);
    // Asking the atlas first lets the error name the configuration field that holds the bad sprite
    // name.
    if (!atlas.Has(name)) Fail(field, "no sprite \"" + name + "\" in the atlas");
    return atlas.Get(name);
}

std::vector<engine::SpritePtr> ConfigReader::Sprites(const std::string& field,
                                                     const engine::SpriteAtlas& atlas) const {
    const json& v = Raw(field);
    if (!v.is_array() || v.empty()) Fail(field, "expected a list of sprite names");
    std::vector<engine::SpritePtr> out;
    for (size_t i = 0; i < v.size(); ++i) {
        // The index goes into the path, so a bad second name in "frames" is reported as
        // "frames[1]".
        const std::string at = field + "[" + std::to_string(i) + "]";
        if (!v[i].is_string()) Fail(at, "expected a sprite name");
        const std::string name = v[i].get<std::string>();
        if (!atlas.Has(name)) Fail(at, "no sprite \"" + name + "\" in the atlas");
        out.push_back(atlas.Get(name));
    }
    return out;
}

bool ConfigReader::Bool(const std::string& field) const {
    const json& v = Raw(field);
    // Only JSON true and false pass; 0, 1 and "true" are refused.
    if (!v.is_boolean()) Fail(field, "expected true or false");
    return v.get<bool>();
}

std::string ConfigReader::String(const std::string& field) const {
    const json& v = Raw(field);
    if (!v.is_string()) Fail(field, "expected a string");
    return v.get<std::string>();
}

ConfigReader ConfigReader::Object(const std::string& field) const {
    const json& v = Raw(field);
    if (!v.is_object()) Fail(field, "expected an object");
    ConfigReader r(m_file, FieldPath(field), v);
    // Sharing the root lets the child outlive the reader it came from.
    r.m_root = m_root;
    return r;
}

// An empty array gives an empty list. Elements are not checked for being objects here; one that is
// not fails when a field is first read from it.
std::vector<ConfigReader> ConfigReader::Array(const std::string& field) const {
    const json& v = Raw(field);
    if (!v.is_array()) Fail(field, "expected an array");
    std::vector<ConfigReader> out;
    for (size_t i = 0; i < v.size(); ++i) {
        ConfigReader r(m_file, FieldPath(field) + "[" + std::to_string(i) + "]", v[i]);
        r.m_root = m_root;
        out.push_back(std::move(r));
    }
    return out;
}
