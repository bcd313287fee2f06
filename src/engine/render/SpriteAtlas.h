// The game's sprites by name, read from an atlas file (atlas.json beside the SVG files):
//
//   { "format": "mousetrail-atlas-1",
//     "sprites": { "name": { "file": "x.svg", "px": [64, 64], "size": [1.3, 1.3],
//                            "pivot": [0.5, 0.56], "slice": [l, t, r, b] } },
//     "animations": { "name": { "frames": ["a", "b"], "fps": 12, "loop": true } },
//     "sets": { ... free-form groups of names ... } }
//
// `px` is the SVG's own size; `size` the drawn size in world units (without it, px / 100);
// `pivot` is measured from the TOP-left corner in the file (y down) and turned into the
// engine's bottom-left convention here; `slice` the nine-slice insets in px.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    struct Animation {
        std::vector<SpritePtr> frames;
        float fps = 10.f;
        bool loop = true;
    };

    // Reads `folder`/atlas.json. Answers nullptr with a logged reason (file and field) when
    // the file is missing or malformed; a sprite whose own entry is bad is left out (logged)
    // and the rest load.
    static std::shared_ptr<SpriteAtlas> Load(const std::string& folder);
    // Reads an atlas from text; sprite files are looked up in `folder`. `source` names the
    // text in messages.
    static std::shared_ptr<SpriteAtlas> Parse(const std::string& text, const std::string& folder,
                                              const std::string& source = "atlas.json");

    // The sprite with this name, or nullptr; a missing name is logged once.
    SpritePtr Get(const std::string& name) const;
    bool Has(const std::string& name) const { return m_sprites.count(name) > 0; }
    std::vector<std::string> Names() const;
    size_t Count() const { return m_sprites.size(); }

    // The animation with this name, or nullptr (logged once); frames that name no sprite
    // are left out.
    const Animation* GetAnimation(const std::string& name) const;

    // A group from "sets": its list of names, or one entry of it ("sets.cell_tiles.Empty" is
    // SetValue("cell_tiles", "Empty")). Missing answers are empty (logged once).
    std::vector<std::string> SetList(const std::string& set) const;
    std::optional<std::string> SetValue(const std::string& set, const std::string& key) const;
    // The list stored under a key of a set ("arrow_buttons", "Left" -> normal, pressed).
    std::vector<std::string> SetValueList(const std::string& set, const std::string& key) const;

    // What was wrong with the entries left out, each naming the file and the entry; empty
    // for a whole atlas. The game refuses to start on any of them.
    const std::vector<std::string>& Problems() const { return m_problems; }

private:
    void ReportMissing(const std::string& what) const;
    void Problem(const std::string& what);  // logs and keeps it
    const nlohmann::json* FindSet(const std::string& set) const;

    std::string m_folder;
    std::map<std::string, SpritePtr> m_sprites;
    std::map<std::string, Animation> m_animations;
    std::shared_ptr<const nlohmann::json> m_sets;
    mutable std::set<std::string> m_reported;
    std::vector<std::string> m_problems;
};

}  // namespace engine
