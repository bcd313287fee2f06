// Reads the game's JSON configuration files with messages that name the file and the field.
//
// Every value a scene editor would set lives in assets/config. A missing or malformed file or
// field is a configuration error: it stops start-up with a ConfigError whose text names the
// file and the field ("assets/config/gameplay.json: levels[2].numberPowerups: expected an
// integer >= 0"). The app prints it and exits with code 2.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One object of a configuration file, with the path of the fields read from it.
class ConfigReader {
public:
    // Parses the file; throws ConfigError when it is missing or not valid JSON.
    static ConfigReader FromFile(const std::string& path);
    ConfigReader(std::string file, std::string path, const nlohmann::json& value);

    int Int(const std::string& field) const;
    int IntAtLeast(const std::string& field, int min) const;
    float Float(const std::string& field) const;
    float FloatAbove(const std::string& field, float min) const;  // strictly above
    float FloatAtLeast(const std::string& field, float min) const;
    bool Bool(const std::string& field) const;
    std::string String(const std::string& field) const;
    bool Has(const std::string& field) const;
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
    std::shared_ptr<const nlohmann::json> m_root;  // keeps the parsed document alive
    std::string m_file;
    std::string m_path;
    const nlohmann::json* m_value;
};
