/*
 * Turns a run's setup into the header of a replay file and back again. NewRecording writes the
 * seed, the switches, one digest per configuration file and a copy of the stored settings; SetupOf
 * and StoreOf read them back to start a run from the same state. ChangedConfigFiles compares the
 * recorded digests with the asset folder as it is now. The setting names and the kind letters are
 * shared by the writing and the reading side, so a change to one needs the same change in the
 * other.
 */
#include "app/ReplayRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/prefs/Prefs.h"

using namespace engine;

namespace {

// Sets digest entries apart from the switches in the same settings list: a.json is stored as
// config:a.json.
constexpr const char* kConfigPrefix = "config:";

// Digest of every configuration file, by file name.
std::map<std::string, std::string> ConfigDigests(const std::string& assetDir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and so an empty map.
    for (const auto& e : std::filesystem::directory_iterator(assetDir + "/config", ec)) {
        if (e.path().extension() != ".json") continue;
        // Binary mode keeps newlines as they are on disk, so the digest covers the file's exact
        // bytes.
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%016llx",
                      static_cast<unsigned long long>(HashBytes(kHashSeed, s.data(), s.size())));
        out[e.path().filename().string()] = buf;
    }
    return out;
}

}  // namespace

ReplayFile NewRecording(const RunSetup& setup, const Prefs* store) {
    ReplayFile r;
    r.gameVersion = MT_VERSION;
    r.seed = setup.seed;
    r.settings.emplace_back("test-config", setup.testConfig ? "1" : "0");
    r.settings.emplace_back("autoplay", setup.autoplay ? "1" : "0");
    r.settings.emplace_back("offline", setup.offline ? "1" : "0");
    for (const auto& [file, digest] : ConfigDigests(setup.assetDir))
        r.settings.emplace_back(kConfigPrefix + file, digest);
    if (!store) return r;
    for (const std::string& key : store->Keys()) {
        ReplayFile::StoredValue v;
        v.key = key;
        // A key whose kind is not known is recorded as a string.
        switch (store->KindOf(key).value_or(Prefs::Kind::String)) {
            case Prefs::Kind::Int:
                v.kind = 'i';
                v.value = std::to_string(store->GetInt(key));
                break;
            case Prefs::Kind::Float: {
                char buf[64];
                // Hexadecimal notation holds the float exactly, which decimal rounding might not:
                // 0.5 can be written as 0x1p-1, and std::stof in StoreOf reads the same value
                // back.
                std::snprintf(buf, sizeof buf, "%a", double(store->GetFloat(key)));
                v.kind = 'f';
                v.value = buf;
                break;
            }
            case Prefs::Kind::String:
                v.kind = 's';
                v.value = store->GetString(key);
                break;
        }
        r.store.push_back(std::move(v));
    }
    return r;
}

RunSetup SetupOf(const ReplayFile& replay, const std::string& assetDir) {
    RunSetup s;
    s.seed = replay.seed;
    const std::string* test = replay.Setting("test-config");
    s.testConfig = test && *test == "1";
    const std::string* offline = replay.Setting("offline");
    s.offline = offline && *offline == "1";
    s.autoplay = false;  // the recording steers the run
    s.assetDir = assetDir;
    return s;
}

std::unique_ptr<Prefs> StoreOf(const ReplayFile& replay) {
    std::unique_ptr<Prefs> store = Prefs::OpenInMemory();
    for (const ReplayFile::StoredValue& v : replay.store) {
        if (v.kind == 'i') store->SetInt(v.key, std::stoi(v.value));
        else if (v.kind == 'f') store->SetFloat(v.key, std::stof(v.value));
        else store->SetString(v.key, v.value);
    }
    return store;
}

std::vector<std::string> ChangedConfigFiles(const ReplayFile& replay, const std::string& assetDir) {
    const auto now = ConfigDigests(assetDir);
    std::vector<std::string> changed;
    for (const auto& [name, digest] : replay.settings) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that skips the switches.
        if (name.rfind(kConfigPrefix, 0) != 0) continue;
        const std::string file = name.substr(std::string(kConfigPrefix).size());
        auto it = now.find(file);
        if (it == now.end() || it->second != digest) changed.push_back(file);
    }
    // Files added since the recording have no entry to compare, so they are found from the
    // folder's side. A file listed by the first loop has an entry, so it is not listed twice.
    for (const auto& [file, digest] : now)
        if (!replay.Setting(kConfigPrefix + file)) changed.push_back(file);
    std::sort(changed.begin(), changed.end());
    return changed;
}
