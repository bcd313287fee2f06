#include "game/state/ConfigReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

using nlohmann::json;

ConfigReader ConfigReader::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConfigError(path + ": cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = std::make_shared<json>();
    try {
        *doc = json::parse(ss.str());
    } catch (const json::parse_error& e) {
        throw ConfigError(path + ": not valid JSON (" + e.what() + ")");
    }
    if (!doc->is_object()) throw ConfigError(path + ": expected a JSON object at the top");
    ConfigReader r(path, "", *doc);
    r.m_root = doc;
    return r;
}

ConfigReader::ConfigReader(std::string file, std::string path, const json& value)
    : m_file(std::move(file)), m_path(std::move(path)), m_value(&value) {}

std::string ConfigReader::FieldPath(const std::string& field) const {
    if (m_path.empty()) return field;
    if (!field.empty() && field[0] == '[') return m_path + field;
    return m_path + "." + field;
}

void ConfigReader::Fail(const std::string& field, const std::string& what) const {
    throw ConfigError(m_file + ": " + FieldPath(field) + ": " + what);
}

bool ConfigReader::Has(const std::string& field) const {
    return m_value->is_object() && m_value->contains(field);
}

const json& ConfigReader::Raw(const std::string& field) const {
    if (!m_value->is_object()) throw ConfigError(m_file + ": " + m_path + ": expected an object");
    if (!Has(field)) Fail(field, "missing");
    return m_value->at(field);
}

int ConfigReader::Int(const std::string& field) const {
    const json& v = Raw(field);
    if (!v.is_number_integer()) Fail(field, "expected an integer");
    long long n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) Fail(field, "integer out of range");
    return int(n);
}

int ConfigReader::IntAtLeast(const std::string& field, int min) const {
    int v = Int(field);
    if (v < min) Fail(field, "expected an integer >= " + std::to_string(min));
    return v;
}

float ConfigReader::Float(const std::string& field) const {
    const json& v = Raw(field);
    if (!v.is_number()) Fail(field, "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) Fail(field, "number out of range");
    return float(d);
}

float ConfigReader::FloatAbove(const std::string& field, float min) const {
    float v = Float(field);
    if (!(v > min)) {
        std::ostringstream s;
        s << "expected a number above " << min;
        Fail(field, s.str());
    }
    return v;
}

float ConfigReader::FloatAtLeast(const std::string& field, float min) const {
    float v = Float(field);
    if (!(v >= min)) {
        std::ostringstream s;
        s << "expected a number >= " << min;
        Fail(field, s.str());
    }
    return v;
}

bool ConfigReader::Bool(const std::string& field) const {
    const json& v = Raw(field);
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
    r.m_root = m_root;
    return r;
}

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
