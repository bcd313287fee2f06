// The backdrop: a scene whose background picture and board are kept in the renderer's
// backdrop must look exactly like the same scene drawn directly, whatever changes.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Backdrop.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"

namespace render_test {
namespace {

// 320 x 180 with orthographic size 9: 10 pixels per world unit.
struct World {
    testing_support::Headless h;
    Renderer& renderer = h.rt.Module<Renderer>();
    Camera* camera = nullptr;
    SpriteRenderer* picture = nullptr;
    Tilemap* map = nullptr;
    SpriteRenderer* cat = nullptr;

    // `window`: in a window with the accelerated renderer (else headless, in software).
    World(bool backdrop, SpritePtr pictureSprite, SpritePtr catSprite, const Tile* tile,
          bool window = false) {
        RenderOptions o;
        o.headless = !window;
        o.width = 320;
        o.height = 180;
        const bool open = renderer.Open(o);
        EXPECT_TRUE(open || window);
        camera = &h.rt.CreateObject("camera").AddComponent<Camera>([](Camera& c) {
            c.orthographicSize = 9.f;
            c.backgroundColor = {0.1f, 0.2f, 0.3f, 1.f};
        });
        picture = &h.rt.CreateObject("picture").AddComponent<SpriteRenderer>(
            [&](SpriteRenderer& s) {
                s.sprite = pictureSprite;
                s.sortingOrder = -100;
                s.backdrop = backdrop;
            });
        map = &h.rt.CreateObject("map").AddComponent<Tilemap>([&](Tilemap& t) {
            t.backdrop = backdrop;
        });
        map->transform().SetPosition({-12.f, -7.f, 0.f});
        map->SetTilesBlock({0, 0, 24, 14}, std::vector<const Tile*>(24 * 14, tile));
        cat = &h.rt.CreateObject("cat").AddComponent<SpriteRenderer>([&](SpriteRenderer& s) {
            s.sprite = catSprite;
            s.sortingOrder = 20;
        });
    }
};

class BackdropFixture : public ::testing::Test {
protected:
    testing_support::TempDir tmp;
    SpritePtr stripes, plain, cat;
    Tile solid, glass;  // an opaque tile and a see-through one

    void SetUp() override {
        // Stripes of four colours, so that a picture drawn out of place shows.
        std::string file = tmp.File("stripes.svg");
        std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32">)"
                               R"(<rect width="16" height="32" fill="#E04040"/>)"
                               R"(<rect x="16" width="16" height="32" fill="#40E040"/>)"
                               R"(<rect x="32" width="16" height="32" fill="#F0F040"/>)"
                               R"(<rect x="48" width="16" height="32" fill="#C040F0"/></svg>)";
        stripes = MakeSprite("stripes", file, {40.f, 20.f});
        plain = MakeSprite("plain", Svg("plain", "#FFFFFF", 1.f), {40.f, 20.f});
        cat = MakeSprite("cat", Svg("cat", "#FF8000", 1.f), {2.f, 2.f});
        // A square inside, so that a cell drawn out of place shows.
        solid.sprite = MakeSprite("solid", Svg("solid", "#204060", 1.f, "#80C0E0"), {1.f, 1.f});
        glass.sprite = MakeSprite("glass", Svg("glass", "#FFFFFF", 0.25f), {1.f, 1.f});
    }

    std::string Svg(const std::string& name, const std::string& fill, float opacity,
                    const std::string& inner = "") {
        std::string path = tmp.File(name + ".svg");
        std::ofstream out(path);
        out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)"
            << "<rect width=\"32\" height=\"32\" fill=\"" << fill << "\" fill-opacity=\"" << opacity
            << "\"/>";
        if (!inner.empty())
            out << "<rect x=\"4\" y=\"10\" width=\"12\" height=\"16\" fill=\"" << inner << "\"/>";
        out << "</svg>";
        return path;
    }
    static SpritePtr MakeSprite(const std::string& name, const std::string& file, Vec2 size) {
        Sprite::Definition d;
        d.name = name;
        d.file = file;
        d.size = size;
        return Sprite::Create(d);
    }

    // What `w` shows now, as its screenshot keeps it (read back from a window too).
    std::vector<Color> Picture(World& w) {
        const std::string file = tmp.File("shot.png");
        std::vector<Color> pixels;
        if (!w.renderer.SaveScreenshot(file)) return pixels;
        SDL_Surface* png = IMG_Load(file.c_str());
        SDL_Surface* s = png ? SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(png);
        if (!s) return pixels;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const Uint32 p = static_cast<const Uint32*>(s->pixels)[x + y * s->pitch / 4];
                pixels.push_back({float((p >> 16) & 0xff) / 255.f, float((p >> 8) & 0xff) / 255.f,
                                  float(p & 0xff) / 255.f, float(p >> 24) / 255.f});
            }
        SDL_FreeSurface(s);
        return pixels;
    }

    // The first pixel where the two worlds differ, or success. A see-through tile drawn
    // through the tile map's own texture is blended twice and may round two steps away.
    ::testing::AssertionResult SamePicture(World& a, World& b) {
        constexpr float kTolerance = 2.5f / 255.f;
        const std::vector<Color> pa = Picture(a), pb = Picture(b);
        if (pa.size() != 320u * 180u || pb.size() != pa.size())
            return ::testing::AssertionFailure() << "no picture to compare";
        for (size_t i = 0; i < pa.size(); ++i)
            if (!Near(pa[i], pb[i], kTolerance))
                return ::testing::AssertionFailure()
                       << "pixel " << i % 320 << "," << i / 320 << ": "
                       << Near(pa[i], pb[i], kTolerance).message();
        return ::testing::AssertionSuccess();
    }
};

// Headless (SDL's software renderer) and in a window with the accelerated one, where a
// board's many cells of one tile are copied from a texture of that tile.
class BackdropChanges : public BackdropFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(BackdropChanges, LooksLikeDirectDrawingThroughEveryChange) {
    const bool window = GetParam();
    World kept(true, stripes, cat, &solid, window), direct(false, stripes, cat, &solid, window);
    if (window)
        for (World* w : {&kept, &direct})
            if (!w->renderer.Accelerated())
                GTEST_SKIP() << "no accelerated renderer here";
    struct Step {
        const char* what;
        std::function<void(World&)> change;
        bool whole;  // the backdrop is redrawn whole, not in part
    };
    std::vector<const Tile*> ring;
    const Step steps[] = {
        {"first frame", [](World&) {}, true},
        {"one cell", [&](World& w) { w.map->SetTile({3, 3}, &glass); }, false},
        {"a cell emptied", [&](World& w) { w.map->SetTile({4, 4}, nullptr); }, false},
        {"a cell back", [&](World& w) { w.map->SetTile({4, 4}, &solid); }, false},
        {"nothing", [](World&) {}, false},
        {"the cat walks over the board",
         [](World& w) { w.cat->transform().SetPosition({1.3f, 0.4f, 0.f}); }, false},
        {"twenty scattered cells",
         [&](World& w) {
             for (int i = 0; i < 20; ++i) w.map->SetTile({i, (i * 7) % 14}, &glass);
         },
         false},
        // Many cells at once redraw only the box round them.
        {"a large block",
         [&](World& w) {
             w.map->SetTilesBlock({0, 0, 20, 10}, std::vector<const Tile*>(200, &glass));
         },
         false},
        {"half the board under the cat",
         [&](World& w) {
             w.map->SetTilesBlock({12, 0, 12, 14}, std::vector<const Tile*>(12 * 14, &solid));
         },
         false},
        {"the whole board see-through",
         [&](World& w) {
             w.map->SetTilesBlock({0, 0, 24, 14}, std::vector<const Tile*>(24 * 14, &glass));
         },
         false},
        {"half of it solid again",
         [&](World& w) {
             w.map->SetTilesBlock({12, 0, 12, 14}, std::vector<const Tile*>(12 * 14, &solid));
         },
         false},
        {"two far corners",
         [&](World& w) {
             for (int i = 0; i < 10; ++i) {
                 w.map->SetTile({i % 3, i / 3}, nullptr);
                 w.map->SetTile({23 - i % 3, 13 - i / 3}, &glass);
             }
         },
         false},
        {"every tile redrawn", [](World& w) { w.map->RefreshAllTiles(); }, false},
        {"a cell outside the map grows it",
         [&](World& w) { w.map->SetTile({25, 2}, &solid); }, true},
        {"the picture moves",
         [](World& w) { w.picture->transform().SetPosition({3.3f, -2.5f, 0.f}); }, true},
        {"another picture", [&](World& w) { w.picture->sprite = plain; }, true},
        {"the picture tinted", [](World& w) { w.picture->color = {1.f, 0.6f, 0.6f, 1.f}; },
         true},
        {"the map tinted", [](World& w) { w.map->color = {0.8f, 1.f, 1.f, 1.f}; }, true},
        {"the camera moves",
         [](World& w) { w.camera->transform().SetPosition({-4.f, 1.f, -10.f}); }, true},
        {"the camera's background",
         [](World& w) { w.camera->backgroundColor = {0.4f, 0.1f, 0.1f, 1.f}; }, true},
        {"the map hidden", [](World& w) { w.map->gameObject().SetActive(false); }, true},
        {"the map shown", [](World& w) { w.map->gameObject().SetActive(true); }, true},
        {"a cell after it came back", [&](World& w) { w.map->SetTile({6, 6}, nullptr); },
         false},
        // Drawn between picture and map, this one stops the backdrop at the picture.
        {"an ordinary sprite under the map",
         [&](World& w) {
             w.h.rt.CreateObject("under").AddComponent<SpriteRenderer>([&](SpriteRenderer& s) {
                 s.sprite = cat;
                 s.sortingOrder = -50;
             });
         },
         true},
        {"a cell with the backdrop cut short",
         [&](World& w) { w.map->SetTile({7, 7}, nullptr); }, false},
        {"the map cleared", [](World& w) { w.map->ClearAllTiles(); }, false},
    };
    for (const Step& s : steps) {
        std::uint64_t before = kept.renderer.BackdropRedraws();
        s.change(kept);
        s.change(direct);
        kept.h.Run(1);
        direct.h.Run(1);
        EXPECT_TRUE(SamePicture(kept, direct)) << s.what;
        EXPECT_EQ(kept.renderer.BackdropRedraws() > before, s.whole) << s.what;
    }
    EXPECT_EQ(direct.renderer.BackdropRedraws(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Renderers, BackdropChanges, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Window" : "Headless"; });

TEST_F(BackdropFixture, KeepsItsPicturesWhileNotRedrawingThem) {
    World kept(true, stripes, cat, &solid), direct(false, stripes, cat, &solid);
    kept.h.Run(1);
    size_t textures = kept.renderer.SpriteTextureCount();
    // Long enough for unused textures to be dropped; the backdrop draws none of its own.
    kept.h.Run(900);
    EXPECT_EQ(kept.renderer.SpriteTextureCount(), textures);
    kept.map->SetTile({2, 2}, &glass);
    direct.map->SetTile({2, 2}, &glass);
    kept.h.Run(1);
    direct.h.Run(1);
    EXPECT_TRUE(SamePicture(kept, direct));
}

// A backdrop drawable that notes the areas it is asked to draw and fills them.
class AreaSpy : public Drawable {
public:
    std::vector<IntRect> areas;
    void Draw(Renderer& renderer, const CameraView&) override {
        if (const IntRect* a = renderer.BackdropArea()) areas.push_back(*a);
        renderer.FillRectScreen({0.f, 0.f, 320.f, 180.f}, {0.9f, 0.1f, 0.1f, 1.f});
    }
    Bounds WorldBounds() const override { return {{0.f, 0.f}, {100.f, 100.f}}; }
    bool TakeBackdropChanges(const CameraView&, std::vector<IntRect>&) override { return true; }
};

// Only where a clipped draw keeps its pixels: not in SDL's software renderer, whose scaled
// copies would show seams if drawn in pieces.
TEST_F(BackdropFixture, DrawsNothingBeneathOpaqueCells) {
    World kept(true, stripes, cat, &solid, true), direct(false, stripes, cat, &solid, true);
    for (World* w : {&kept, &direct})
        if (!w->renderer.Accelerated())
            GTEST_SKIP() << "no accelerated renderer here";
    std::vector<const Tile*> board(24 * 14, &solid);
    for (int i = 5; i < 9; ++i) board[size_t(i + 6 * 24)] = &glass;  // a see-through run
    AreaSpy* spies[2];
    int k = 0;
    for (World* w : {&kept, &direct}) {
        w->picture->gameObject().SetActive(false);  // shown at the end
        w->map->SetTilesBlock({0, 0, 24, 14}, board);
        spies[k++] = &w->h.rt.CreateObject("spy").AddComponent<AreaSpy>([&](AreaSpy& s) {
            s.sortingOrder = -200;
            s.backdrop = w == &kept;
        });
    }
    kept.h.Run(1);
    direct.h.Run(1);
    EXPECT_TRUE(SamePicture(kept, direct));
    // The map covers x 40..280, y 20..160 at 10 pixels a cell; the see-through run is cells
    // 5..8 of the seventh row from the bottom (y 90..100).
    std::vector<int> drawn(320 * 180, 0);
    for (const IntRect& a : spies[0]->areas)
        for (int y = a.y; y < a.y + a.height; ++y)
            for (int x = a.x; x < a.x + a.width; ++x) ++drawn[size_t(x + y * 320)];
    int twice = 0, underSolid = 0, missing = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x) {
            const int n = drawn[size_t(x + y * 320)];
            const bool board = x >= 40 && x < 280 && y >= 20 && y < 160;
            const bool seeThrough = x >= 90 && x < 130 && y >= 90 && y < 100;
            twice += n > 1;
            underSolid += n > 0 && board && !seeThrough;
            missing += n == 0 && (!board || seeThrough);
        }
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(underSolid, 0);
    EXPECT_EQ(missing, 0);
    // A cell turned see-through amid solid ones: only it is drawn beneath.
    spies[0]->areas.clear();
    kept.map->SetTile({20, 2}, &glass);
    kept.h.Run(1);
    for (const IntRect& a : spies[0]->areas) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " " << a.width << "x" << a.height);
        EXPECT_TRUE(a.x >= 240 && a.x + a.width <= 250 && a.y >= 130 && a.y + a.height <= 140);
    }
    EXPECT_EQ(spies[0]->areas.size(), 1u);
    // An opaque picture over the whole target hides it all.
    spies[0]->areas.clear();
    kept.picture->gameObject().SetActive(true);
    kept.h.Run(1);
    EXPECT_TRUE(spies[0]->areas.empty());
}

TEST(UncoveredTest, LeavesExactlyWhatNoHoleCovers) {
    struct Case {
        const char* what;
        IntRect area;
        std::vector<IntRect> holes;
        size_t pieces;  // at most
    };
    const Case cases[] = {
        {"no hole", {0, 0, 40, 30}, {}, 1},
        {"a hole in the middle", {0, 0, 40, 30}, {{10, 10, 20, 10}}, 4},
        {"holes outside and across the edge", {5, 5, 30, 20}, {{0, 0, 5, 5}, {30, 0, 20, 40}}, 1},
        {"everything covered", {0, 0, 40, 30}, {{-5, -5, 50, 20}, {0, 15, 40, 20}}, 0},
        {"overlapping holes", {0, 0, 40, 30}, {{5, 5, 20, 10}, {15, 10, 20, 10}}, 6},
        {"a board's rows", {0, 0, 50, 40},
         {{10, 10, 30, 7}, {10, 17, 30, 6}, {10, 23, 12, 7}, {26, 23, 14, 7}}, 5},
    };
    engine::render_detail::Uncovered uncovered;
    std::vector<IntRect> pieces;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(uncovered.Of(c.area, c.holes, 48, pieces));
        EXPECT_LE(pieces.size(), c.pieces);
        // Every pixel of the area is in one piece exactly when no hole covers it.
        for (int y = c.area.y - 1; y <= c.area.y + c.area.height; ++y)
            for (int x = c.area.x - 1; x <= c.area.x + c.area.width; ++x) {
                bool inArea = c.area.Contains({x, y}), inHole = false;
                for (const IntRect& h : c.holes) inHole = inHole || h.Contains({x, y});
                int in = 0;
                for (const IntRect& p : pieces) in += p.Contains({x, y});
                ASSERT_EQ(in, inArea && !inHole ? 1 : 0) << "pixel " << x << "," << y;
            }
    }
    // A chequerboard would take too many pieces: the whole area is drawn instead.
    std::vector<IntRect> chequer;
    for (int y = 0; y < 20; ++y)
        for (int x = (y % 2); x < 20; x += 2) chequer.push_back({x, y, 1, 1});
    EXPECT_FALSE(uncovered.Of({0, 0, 20, 20}, chequer, 48, pieces));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], (IntRect{0, 0, 20, 20}));
}

}  // namespace
}  // namespace render_test
