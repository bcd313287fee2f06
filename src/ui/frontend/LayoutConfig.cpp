#include "ui/frontend/LayoutConfig.h"

#include <cctype>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "game/state/ConfigReader.h"

using namespace engine;

namespace layout {

Vec2 Pair(const ConfigReader& c, const std::string& field) {
    const auto& v = c.Raw(field);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        c.Fail(field, "expected [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

Vec2 Size(const ConfigReader& c, const std::string& field) {
    Vec2 s = Pair(c, field);
    if (s.x <= 0.f || s.y <= 0.f) c.Fail(field, "expected a width and a height above 0");
    return s;
}

Color Colour(const ConfigReader& c, const std::string& field) {
    const std::string hex = c.String(field);
    bool ok = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#';
    for (size_t i = 1; ok && i < hex.size(); ++i) ok = std::isxdigit((unsigned char)hex[i]) != 0;
    if (!ok) c.Fail(field, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    return Color::FromHex(hex.c_str());
}

SpritePtr Picture(const ConfigReader& c, const std::string& field, const SpriteAtlas& atlas) {
    const std::string name = c.String(field);
    if (!atlas.Has(name)) c.Fail(field, "no sprite \"" + name + "\" in the atlas");
    return atlas.Get(name);
}

void PlaceBy(RectTransform& rt, const ConfigReader& c, Vec2 defaultSize) {
    const Vec2 anchor = Pair(c, "anchor");
    if (anchor.x < 0.f || anchor.x > 1.f || anchor.y < 0.f || anchor.y > 1.f)
        c.Fail("anchor", "expected fractions of the parent between 0 and 1");
    const bool sized = c.Has("size") || defaultSize.x <= 0.f;
    rt.Place(anchor, Pair(c, "position"), sized ? Size(c, "size") : defaultSize);
}

}  // namespace layout
