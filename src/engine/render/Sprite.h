// A picture to draw: a whole SVG file (rasterised at the size it is drawn) or a region of a
// raster image, with its size in world units, its pivot and, for stretchable interface skins,
// its nine-slice border.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Sprite;
// Sprites are shared: the atlas, sprite renderers and tiles hold them, and a sprite stays
// valid as long as one of them does.
using SpritePtr = std::shared_ptr<const Sprite>;

class Sprite {
public:
    // A pixel rectangle inside a raster image; width 0 means the whole image.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Nine-slice insets in source pixels: the corners keep their size, the edges stretch
    // along, the middle stretches both ways.
    struct Border {
        float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
        bool IsZero() const { return left <= 0.f && top <= 0.f && right <= 0.f && bottom <= 0.f; }
    };
    // Everything a sprite is made from; see Create.
    struct Definition {
        std::string name;
        std::string file;             // an .svg (any file whose text holds "<svg"), or PNG...
        Int2 sourcePixels;            // the source's own size; 0: read from the file
        Vec2 size;                    // world units; 0: sourcePixels / pixelsPerUnit
        float pixelsPerUnit = 100.f;
        Vec2 pivot{0.5f, 0.5f};       // fractions of the size from the BOTTOM-left corner
        Region region;                // raster images only
        Border border;
    };

    // A sprite from its definition. The file is read only when the source size is not given
    // (then it must be readable: nullptr and a logged reason otherwise).
    static SpritePtr Create(Definition definition);
    // An SVG sprite whose world size is its own size divided by `pixelsPerUnit`.
    static SpritePtr FromSvg(const std::string& path, float pixelsPerUnit = 100.f,
                             Vec2 pivot = {0.5f, 0.5f}, std::string name = "");

    const std::string& Name() const { return m_def.name; }
    const std::string& File() const { return m_def.file; }
    bool IsSvg() const { return m_svg; }
    const Region& PixelRegion() const { return m_def.region; }
    // The size at scale 1, in world units.
    Vec2 Size() const { return m_def.size; }
    // The point the sprite is placed and turned about, as a fraction of its size:
    // (0, 0) is its bottom-left corner, (0.5, 0.5) its centre.
    Vec2 Pivot() const { return m_def.pivot; }
    // The source's own size in pixels (the SVG's width and height, or the region's).
    Int2 SourcePixels() const { return m_def.sourcePixels; }
    const Border& SliceBorder() const { return m_def.border; }

private:
    Definition m_def;
    bool m_svg = false;
};

}  // namespace engine
