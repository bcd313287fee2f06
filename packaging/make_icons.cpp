// Rasterises the game's icon (an SVG of its own art) into the PNG sizes a Linux desktop
// looks for: make_icons ICON.svg OUTDIR SIZE... writes OUTDIR/SIZExSIZE/apps/mousetrail.png.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/SvgRaster.h"

using namespace engine::render_detail;

// Exits with 2 for bad usage or a bad size, and with 1 when the SVG cannot be read or drawn or a
// PNG cannot be written. Sizes are handled one at a time in the order given, so a failure at a
// later size leaves the PNGs of the earlier ones in place.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icons ICON.svg OUTDIR SIZE...\n");
        return 2;
    }
    std::string bytes;
    engine::Int2 natural{};
    if (!ReadFileBytes(argv[1], bytes) || !LooksLikeSvg(bytes) || !SvgNaturalSize(bytes, natural)) {
        std::fprintf(stderr, "make_icons: %s is not a readable SVG document\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // atoi answers 0 for text that does not start with a number, so the range check refuses
        // "abc" just as it refuses "4".
        int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "make_icons: bad icon size '%s' (8 to 1024)\n", argv[i]);
            return 2;
        }
        SDL_Surface* s = RasterizeSvg(bytes, natural, size);
        if (!s) {
            std::fprintf(stderr, "make_icons: cannot rasterise %s at %d pixels\n", argv[1], size);
            return 1;
        }
        std::string dims = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path dir = std::filesystem::path(argv[2]) / dims / "apps";
        // IMG_SavePNG creates no folders, so the path must exist before it; folders left by an
        // earlier run are fine.
        std::filesystem::create_directories(dir);
        std::string out = (dir / "mousetrail.png").string();
        int rc = IMG_SavePNG(s, out.c_str());
        // Freed before the result is looked at, so the failing return does not leak the surface.
        SDL_FreeSurface(s);
        if (rc != 0) {
            std::fprintf(stderr, "make_icons: cannot write %s: %s\n", out.c_str(), IMG_GetError());
            return 1;
        }
    }
    return 0;
}
