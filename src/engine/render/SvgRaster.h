// Reading image files and rasterising SVG documents (SDL_image's built-in nanosvg).
// Internal to the render layer.
#pragma once

#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine::render_detail {

// Reads a whole file through SDL (which also reaches packaged assets on phones).
bool ReadFileBytes(const std::string& path, std::string& out);
bool LooksLikeSvg(const std::string& bytes);
// The document's own size in pixels (its width and height, or its view box).
bool SvgNaturalSize(const std::string& bytes, Int2& out);
// The size RasterizeSvg makes a document of `natural` pixels at `longSide`.
Int2 SvgRasterSize(Int2 natural, int longSide);
// The part of a picture of `size` pixels kept when only `window` pixels round its centre are
// wanted (the whole of it where `window` is zero or larger).
IntRect CentredWindow(Int2 size, Int2 window);
// Rasterises the document so that its longer side is `longSide` pixels, keeping its aspect;
// with a `window`, keeps only that centred part of it (CentredWindow). Answers an RGBA surface
// with straight (not premultiplied) alpha, or nullptr.
SDL_Surface* RasterizeSvg(const std::string& bytes, Int2 natural, int longSide, Int2 window = {});
// A greyscale copy of a 32-bit surface (luma of each pixel, alpha kept), or nullptr.
SDL_Surface* GreyCopy(SDL_Surface* source);

}  // namespace engine::render_detail
