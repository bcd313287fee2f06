/*
 * Builds a table of sprites, animations and free-form named sets from a folder's atlas.json, then
 * answers lookups by name. Loading is tolerant: only an unreadable file, a document that is not an
 * object or a missing "sprites" object yields nullptr, while a bad entry is logged, recorded and
 * left out. Sprites are read before animations, whose frames are resolved against them. Lookups do
 * not change the loaded data; a failed one logs its message once and returns an empty result.
 */
#include "engine/render/SpriteAtlas.h"

#include <SDL.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/render/SvgRaster.h"

namespace engine {

using nlohmann::json;

namespace {

// Bounds of an entry: beyond them a picture cannot be rasterised or drawn sensibly.
constexpr float kMaxPixels = 8192.f;     // an SVG's own size, per side
constexpr float kMaxWorldSize = 1000.f;  // drawn size in world units, per side
constexpr float kMaxPivot = 100.f;       // in fractions of the size
constexpr float kMaxFps = 1000.f;

// Two numbers within [-limit, limit].
bool ReadPair(const json& v, float& a, float& b, float limit) {
    // Both numbers are checked as doubles before `a` and `b` are written, so a failed read leaves
    // them untouched. The negated comparisons also turn away a NaN.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    const double x = v[0].get<double>(), y = v[1].get<double>();
    if (!(std::fabs(x) <= limit) || !(std::fabs(y) <= limit)) return false;
    a = float(x);
    b = float(y);
    return true;
}

// One sprite entry; false with `why` naming the bad field.
bool ReadSprite(const std::string& name, const json& e, const std::string& folder,
                Sprite::Definition& d, std::string& why) {
    // The comma expression sets `why` and then returns false; the caller puts the entry's name in
    // front of the text.
    if (!e.is_object()) return why = "is not an object", false;
    // `e` is const, and operator[] on a const json requires the key to exist, so contains has to
    // be asked first.
    if (!e.contains("file") || !e["file"].is_string() || e["file"].get<std::string>().empty())
        return why = "has no \"file\"", false;
    d.name = name;
    d.file = folder + "/" + e["file"].get<std::string>();
    float a = 0.f, b = 0.f;
    if (e.contains("px")) {
        if (!ReadPair(e["px"], a, b, kMaxPixels) || a < 1.f || b < 1.f)
            return why = "has a bad \"px\" (want two numbers from 1 to 8192)", false;
        // Fractions are cut off, 640.7 becoming 640; the lower bound of 1 keeps a side from
        // becoming 0, which Create takes as "not given". With both sides set, Create does not open
        // the file.
        d.sourcePixels = {int(a), int(b)};
    }
    if (e.contains("size")) {
        if (!ReadPair(e["size"], a, b, kMaxWorldSize) || !(a > 0.f) || !(b > 0.f))
            return why = "has a bad \"size\" (want two numbers above 0, up to 1000)", false;
        d.size = {a, b};
    }
    if (e.contains("pivot")) {
        if (!ReadPair(e["pivot"], a, b, kMaxPivot))
            return why = "has a bad \"pivot\" (want two numbers from -100 to 100)", false;
        // A file pivot of [0.5, 0.25], a quarter of the way down, becomes (0.5, 0.75).
        d.pivot = {a, 1.f - b};  // the file measures from the top, the engine from the bottom
    }
    if (e.contains("slice")) {
        const json& s = e["slice"];
        if (!s.is_array() || s.size() != 4)
            return why = "has a bad \"slice\" (want [left, top, right, bottom])", false;
        for (const json& v : s)
            if (!v.is_number() || !(v.get<double>() >= 0.0 && v.get<double>() <= kMaxPixels))
                return why = "has a bad \"slice\" (want four numbers from 0 to 8192)", false;
        d.border = {s[0].get<float>(), s[1].get<float>(), s[2].get<float>(), s[3].get<float>()};
    }
    return true;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& folder) {
    std::string path = folder + "/atlas.json";
    std::string text;
    if (!render_detail::ReadFileBytes(path, text)) {
        Log::Error("sprite atlas cannot be read: " + path);
        return nullptr;
    }
    return Parse(text, folder, path);
}

// `folder` is put before each sprite's file name, while `source` only names the document in
// messages.
std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(const std::string& text, const std::string& folder,
                                                const std::string& source) {
    // With exceptions turned off, malformed text gives a discarded value, tested on the next line,
    // instead of throwing.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("sprite atlas " + source + " is not a JSON object");
        return nullptr;
    }
    if (!doc.contains("sprites") || !doc["sprites"].is_object()) {
        Log::Error("sprite atlas " + source + " has no \"sprites\" object");
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->m_folder = folder;
    for (auto& [name, entry] : doc["sprites"].items()) {
        Sprite::Definition d;
        std::string why;
        if (!ReadSprite(name, entry, folder, d, why)) {
            atlas->Problem(source + ": sprites." + name + " " + why);
            continue;
        }
        // Opened only to see that it can be: Create reads nothing when "px" is given, so a missing
        // file would otherwise go unnoticed here. This must come before `d` is moved from.
        if (SDL_RWops* rw = SDL_RWFromFile(d.file.c_str(), "rb")) {
            SDL_RWclose(rw);
        } else {
            atlas->Problem(source + ": sprites." + name +
                           " names a file that cannot be read: " + d.file);
            continue;
        }
        // Create logs its own reason when it returns nullptr, and the name is then left out of the
        // atlas.
        if (SpritePtr s = Sprite::Create(std::move(d))) atlas->m_sprites[name] = std::move(s);
    }
    if (doc.contains("animations") && doc["animations"].is_object()) {
        for (auto& [name, entry] : doc["animations"].items()) {
            if (!entry.is_object() || !entry.contains("frames") || !entry["frames"].is_array()) {
                atlas->Problem(source + ": animations." + name + " has no \"frames\" list");
                continue;
            }
            Animation anim;
            for (const json& f : entry["frames"]) {
                // A frame that is not a string takes the same path as an unknown name. Sprites
                // rejected above are unknown here too.
                auto it = f.is_string() ? atlas->m_sprites.find(f.get<std::string>())
                                        : atlas->m_sprites.end();
                if (it == atlas->m_sprites.end()) {
                    atlas->Problem(source + ": animations." + name +
                                   " names a frame that is not a sprite: " + f.dump());
                    // Only this frame is dropped: a list of three with one unknown name gives an
                    // animation of two, and a list of unknown names gives one with no frames.
                    continue;
                }
                anim.frames.push_back(it->second);
            }
            if (entry.contains("fps")) {
                const json& fps = entry["fps"];
                // A value out of range is reported, but the animation is kept with its default
                // rate.
                if (fps.is_number() && fps.get<double>() > 0.0 && fps.get<double>() <= kMaxFps)
                    anim.fps = fps.get<float>();
                else
                    atlas->Problem(source + ": animations." + name +
                                   ".fps: want a number above 0, up to 1000");
            }
            if (entry.contains("loop") && entry["loop"].is_boolean())
                anim.loop = entry["loop"].get<bool>();
            atlas->m_animations[name] = std::move(anim);
        }
    }
    // Copied out of `doc`, which ends with this call. Without usable "sets" an empty object is
    // stored, so FindSet can search without testing for null.
    atlas->m_sets = std::make_shared<const json>(
        doc.contains("sets") && doc["sets"].is_object() ? doc["sets"] : json::object());
    return atlas;
}

// Logs a loading fault and also keeps its text in the atlas. Faults found by later lookups go
// through ReportMissing instead.
void SpriteAtlas::Problem(const std::string& what) {
    Log::Error("sprite atlas " + what);
    m_problems.push_back(what);
}

void SpriteAtlas::ReportMissing(const std::string& what) const {
    // insert answers true in `second` only for a text not seen before, so a lookup repeated every
    // frame logs a single line.
    if (m_reported.insert(what).second) Log::Error("sprite atlas " + m_folder + " has no " + what);
}

// The returned pointer shares ownership, so the sprite remains valid after the atlas is gone.
SpritePtr SpriteAtlas::Get(const std::string& name) const {
    auto it = m_sprites.find(name);
    if (it != m_sprites.end()) return it->second;
    ReportMissing("sprite \"" + name + "\"");
    return nullptr;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    out.reserve(m_sprites.size());
    for (auto& [name, s] : m_sprites) out.push_back(name);
    return out;
}

// Unlike Get, this hands out a pointer into the atlas's own map, which must not be used once the
// atlas is destroyed.
const SpriteAtlas::Animation* SpriteAtlas::GetAnimation(const std::string& name) const {
    auto it = m_animations.find(name);
    if (it != m_animations.end()) return &it->second;
    ReportMissing("animation \"" + name + "\"");
    return nullptr;
}

// The result points into m_sets and has the same lifetime limit. It may be of any JSON type, so
// each caller checks the shape it needs.
const json* SpriteAtlas::FindSet(const std::string& set) const {
    auto it = m_sets->find(set);
    if (it != m_sets->end()) return &*it;
    ReportMissing("set \"" + set + "\"");
    return nullptr;
}

std::vector<std::string> SpriteAtlas::SetList(const std::string& set) const {
    std::vector<std::string> out;
    const json* s = FindSet(set);
    // FindSet has already reported the unknown set, so nothing more is logged.
    if (!s) return out;
    if (!s->is_array()) {
        ReportMissing("list in set \"" + set + "\"");
        return out;
    }
    for (const json& v : *s)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

// A value that is present but not a string is reported just like an absent one. An empty string in
// the file is still a value, distinct from nullopt.
std::optional<std::string> SpriteAtlas::SetValue(const std::string& set,
                                                 const std::string& key) const {
    const json* s = FindSet(set);
    if (s && s->is_object() && s->contains(key) && (*s)[key].is_string())
        return (*s)[key].get<std::string>();
    if (s) ReportMissing("text \"" + key + "\" in set \"" + set + "\"");
    return std::nullopt;
}

std::vector<std::string> SpriteAtlas::SetValueList(const std::string& set,
                                                   const std::string& key) const {
    std::vector<std::string> out;
    const json* s = FindSet(set);
    if (s && s->is_object() && s->contains(key) && (*s)[key].is_array()) {
        // Items that are not strings are skipped silently, so the result can be shorter than the
        // list in the file; an empty list is not reported as missing.
        for (const json& v : (*s)[key])
            if (v.is_string()) out.push_back(v.get<std::string>());
    } else if (s) {
        ReportMissing("list \"" + key + "\" in set \"" + set + "\"");
    }
    return out;
}

}  // namespace engine
