// The sprite atlas: names, the pivot convention of the file, bad entries, and the game's own
// atlas, whose every sprite must rasterise at the size the file claims. With MT_RENDER_DEMO
// set to a path, the last test also writes a picture of the real art there.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "RenderFixture.h"
#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgRaster.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Tilemap.h"

namespace render_test {
namespace {

// Checks the sprite atlas from its description down to pixels: a small hand-written atlas pins the
// parsing rules, the game's art is compared with the sizes its atlas states, and the SVG size
// reader is held against SDL_image. Two tests collect error lines through a scoped log handler,
// which has to exist before the atlas is loaded, because load errors are counted too. The last
// test puts real sprites, tiles, text and an overlay into one scene, runs it and reads a pixel
// back, so the whole scene must be set up before the frames run.
class LogCapture {
public:
    LogCapture() {
        // The handler captures this, so it must not outlive the object; the id kept here lets the
        // destructor unregister it.
        m_id = Log::AddHandler([this](const std::string& m, const std::string&, LogType t) {
            // Other log types are ignored, so the exact counts in the tests are counts of errors
            // alone.
            if (t == LogType::Error) errors.push_back(m);
        });
    }
    ~LogCapture() { Log::RemoveHandler(m_id); }
    std::vector<std::string> errors;

private:
    std::uint64_t m_id;
};

TEST_F(RenderFixture, AtlasLooksSpritesUpByNameAndReportsBadEntries) {
    WriteSvg("hero", "#FF0000", 64, 32);
    // Two of the four sprites are meant to fail: one names a file that was not written, the other
    // gives a size with one number. The good ones must survive beside them.
    std::string text = R"({
      "sprites": {
        "hero": {"file": "hero.svg", "px": [64, 32], "size": [2, 1], "pivot": [0.25, 0.75]},
        "panel": {"file": "hero.svg", "slice": [4, 5, 6, 7]},
        "gone": {"file": "missing.svg", "px": [8, 8]},
        "bad": {"file": "hero.svg", "size": [1]}
      },
      "animations": {"walk": {"frames": ["hero", "nobody", "hero"], "fps": 12, "loop": false}},
      "sets": {"tiles": {"Empty": "hero"}, "list": ["hero", "panel"]}
    })";
    LogCapture log;
    auto atlas = SpriteAtlas::Parse(text, tmp.Path().string());
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Count(), 2u);
    SpritePtr hero = atlas->Get("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Size(), (Vec2{2, 1}));
    // The y of the pivot is flipped, 1 - 0.75 = 0.25, while x stays 0.25. An unflipped pivot would
    // read 0.75 and fail.
    EXPECT_EQ(hero->Pivot(), (Vec2{0.25f, 0.25f}));  // measured from the top in the file
    SpritePtr panel = atlas->Get("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->SourcePixels(), (Int2{64, 32}));  // read from the file when not given
    // The bottom border is the last of the four slice numbers, so 7 here also pins their order.
    EXPECT_EQ(panel->SliceBorder().bottom, 7.f);
    EXPECT_EQ(log.errors.size(), 3u);  // "gone", "bad" and the frame "nobody"

    // The same missing name is asked for twice, to show that both calls give null but only the
    // first adds an error to the three from parsing.
    EXPECT_EQ(atlas->Get("nope"), nullptr);
    EXPECT_EQ(atlas->Get("nope"), nullptr);
    EXPECT_EQ(log.errors.size(), 4u);  // a missing name is reported once

    const SpriteAtlas::Animation* walk = atlas->GetAnimation("walk");
    ASSERT_NE(walk, nullptr);
    // An unknown frame is dropped without losing the animation, and a repeated name is kept: hero,
    // nobody, hero leaves two frames.
    EXPECT_EQ(walk->frames.size(), 2u);
    EXPECT_FALSE(walk->loop);
    EXPECT_EQ(atlas->SetValue("tiles", "Empty"), "hero");
    EXPECT_EQ(atlas->SetList("list").size(), 2u);

    // Wrongly typed sprites, text that is not JSON and a missing folder each fail as a whole with
    // null, unlike a single bad entry, which is only skipped.
    EXPECT_EQ(SpriteAtlas::Parse("{\"sprites\": 3}", "."), nullptr);
    EXPECT_EQ(SpriteAtlas::Parse("not json", "."), nullptr);
    EXPECT_EQ(SpriteAtlas::Load(tmp.File("nowhere")), nullptr);
}

TEST(GameAtlas, EverySpriteIsAnSvgOfTheSizeItClaims) {
    LogCapture log;
    auto atlas = SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    ASSERT_NE(atlas, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    // Without a lower bound, an atlas that loaded almost nothing would pass the loop below with
    // hardly a check made.
    EXPECT_GT(atlas->Count(), 100u);
    for (const std::string& name : atlas->Names()) {
        SpritePtr s = atlas->Get(name);
        std::string bytes;
        ASSERT_TRUE(render_detail::ReadFileBytes(s->File(), bytes)) << name;
        Int2 natural;
        ASSERT_TRUE(render_detail::SvgNaturalSize(bytes, natural)) << name;
        EXPECT_EQ(natural, s->SourcePixels()) << name;
    }
    // Two lookups per tile: the set turns the state name into a sprite name, and that sprite must
    // exist in the atlas.
    for (const char* tile : {"Empty", "Capturing", "Captured", "Failed"})
        EXPECT_NE(atlas->Get(atlas->SetValue("cell_tiles", tile).value_or("")), nullptr) << tile;
}

// The size read from the opening tag is the size the rasteriser gives the whole document.
TEST(SvgNaturalSize, AgreesWithTheRasteriser) {
    // Gives the size SDL_image itself arrives at, which serves as the expected value, so no sizes
    // are written out by hand below.
    auto rasterised = [](const std::string& bytes) {
        // The stream reads straight from the string's memory without copying it, so bytes must
        // stay alive until the stream is closed.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        // Zero for both width and height asks for the document's natural size. The call does not
        // close the stream, hence the explicit close after it.
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
        SDL_RWclose(rw);
        // The size is copied out before the surface is freed. A document that fails to load gives
        // a default Int2, and freeing a null surface does nothing.
        Int2 size = s ? Int2{s->w, s->h} : Int2{};
        SDL_FreeSurface(s);
        return size;
    };
    // Starts with the > that each tag below leaves open, so tag + shape is a complete document.
    const std::string shape = R"(><rect x="3" y="4" width="50" height="20"/></svg>)";
    // The tags vary what a reader of attributes can trip over: single quotes, fractions, units,
    // percentages, commas in viewBox, spaces round the equals sign, a missing size, and a
    // stroke-width that must not be taken for width.
    const std::string tags[] = {
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32")",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 45")",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-5,-5, 30,70" width="90")",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width='10.5' height='7.25px')",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20mm" height="1in")",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="72pt" height="3pc")",
        R"(<?xml version="1.0"?><svg
             stroke-width="4" xmlns="http://www.w3.org/2000/svg"
             height = "40" width = "30")",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="50%" height="50%")",
        R"(<svg xmlns="http://www.w3.org/2000/svg")",
    };
    for (const std::string& tag : tags) {
        Int2 natural;
        ASSERT_TRUE(render_detail::SvgNaturalSize(tag + shape, natural)) << tag;
        EXPECT_EQ(natural, rasterised(tag + shape)) << tag;
    }
    // Walks the folder rather than the atlas, so an SVG is checked whether or not the atlas names
    // it.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(MT_ASSET_DIR) + "/art")) {
        if (entry.path().extension() != ".svg") continue;
        std::string bytes;
        Int2 natural;
        ASSERT_TRUE(render_detail::ReadFileBytes(entry.path().string(), bytes)) << entry.path();
        ASSERT_TRUE(render_detail::SvgNaturalSize(bytes, natural)) << entry.path();
        EXPECT_EQ(natural, rasterised(bytes)) << entry.path();
    }
}

// A picture rasterised at a long side comes out that many pixels long, its short side in
// proportion, not a pixel more (the rasteriser's float scale would round 1920 / 1600 of 1600
// pixels up to 1921, leaving an all but empty last column), and a full picture stays opaque.
TEST(RasterizeSvg, ComesOutAtTheSizeAskedFor) {
    struct Case {
        Int2 natural;
        int longSide;
        Int2 size;
    };
    // The long side may be the height, as in 900 x 1600 at 1920. At 1367 the short side is 900 *
    // 1367 / 1600 = 768.9, which must round to 769.
    const Case cases[] = {
        {{1600, 900}, 1920, {1920, 1080}}, {{1600, 900}, 1280, {1280, 720}},
        {{1600, 900}, 2560, {2560, 1440}}, {{900, 1600}, 1920, {1080, 1920}},
        {{1600, 900}, 1367, {1367, 769}},  {{32, 32}, 64, {64, 64}},
    };
    for (const Case& c : cases) {
        // The rectangle fills the whole document, so every pixel of the result should be opaque;
        // the corner check below depends on that.
        const std::string doc = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                                std::to_string(c.natural.x) + "\" height=\"" +
                                std::to_string(c.natural.y) + "\"><rect width=\"" +
                                std::to_string(c.natural.x) + "\" height=\"" +
                                std::to_string(c.natural.y) + "\" fill=\"#FF0000\"/></svg>";
        SDL_Surface* s = render_detail::RasterizeSvg(doc, c.natural, c.longSide);
        ASSERT_TRUE(s) << c.longSide;
        EXPECT_EQ(Int2(s->w, s->h), c.size) << c.natural.x << "x" << c.natural.y << " at "
                                            << c.longSide;
        Uint8 r = 0, g = 0, b = 0, a = 0;
        // Rows are pitch bytes apart, which may be more than the width needs, so the last row is
        // found in bytes and only then indexed as 32-bit pixels.
        const auto* row = static_cast<const Uint8*>(s->pixels) + (s->h - 1) * s->pitch;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[s->w - 1], s->format, &r, &g, &b, &a);
        // The bottom right pixel is where a picture scaled slightly too small would leave a partly
        // covered row or column, seen as alpha below 255.
        EXPECT_EQ(a, 255) << "the corner is covered at " << c.longSide;
        SDL_FreeSurface(s);
    }
}

// A picture of the real art: a 40 x 24 board of the real tiles over a background, the hero,
// the cats with their eyes, the power-ups, a world text and interface skins with Vietnamese
// text. Always drawn (it exercises every path on real files); saved only when asked.
TEST_F(RenderFixture, DemoSceneOfTheRealArt) {
    Open(1280, 720);
    renderer.SetClearColor({0.05f, 0.04f, 0.07f, 1});
    auto atlas = SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    ASSERT_NE(atlas, nullptr);
    Camera& cam = MakeCamera(1.f, {}, {0.1f, 0.1f, 0.12f, 1});
    // The 42 x 26 area is the 40 x 24 board with two more units each way, so the board's edge
    // stays in view.
    cam.FitToRect({0.f, -0.5f}, 42.f, 26.f);

    // Everything is placed at z 0, so what covers what is decided by the sorting order: background
    // -100, power-ups 5 and 6, hero 10, cats 20, eyes 21.
    auto place = [&](const std::string& name, Vec2 at, int order, Color tint = Color::White()) {
        GameObject& o = h.rt.CreateObject(name);
        o.transform.SetPosition({at.x, at.y, 0.f});
        return &o.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = atlas->Get(name);
            r.sortingOrder = order;
            r.color = tint;
        });
    };
    SpriteRenderer* bg = place("bg_meadow", cam.transform().Position().XY(), -100);
    Vec2 view = cam.View().VisibleWorld().size;
    // The larger ratio makes the picture cover the view on both axes and spill over on one. For a
    // 40 x 20 view and a 16 x 10 picture the ratios are 2.5 and 2, and 2.5 gives 40 x 25.
    float cover = std::max(view.x / bg->sprite->Size().x, view.y / bg->sprite->Size().y);
    bg->transform().SetLocalScale({cover, cover});

    // The cells hold pointers to these locals, so the tiles must stay alive while the frames below
    // are drawn.
    Tile empty{atlas->Get("tile_empty")}, captured{atlas->Get("tile_captured")},
        trail{atlas->Get("tile_capturing")}, failed{atlas->Get("tile_failed")};
    const int W = 40, H = 24;
    std::vector<const Tile*> cells(size_t(W * H), &empty);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const Tile*& c = cells[size_t(x + y * W)];
            // Captured cells are the outer ring and a 12 x 9 block in the corner. The trail leaves
            // the ring along row 9, turns up column 20 and ends in two failed cells at y 14 and
            // 15, right below the hero at (20, 16).
            if (x == 0 || y == 0 || x == W - 1 || y == H - 1 || (x < 12 && y < 9)) c = &captured;
            if (y == 9 && x >= 1 && x < 20) c = &trail;
            if (x == 20 && y >= 9 && y < 16) c = y > 13 ? &failed : &trail;
        }
    }
    Tilemap& map = h.rt.CreateObject("board").AddComponent<Tilemap>();
    // The map's position is its lower left corner, so half the board's size, (-20, -12), centres
    // it on the origin.
    map.transform().SetPosition({-W / 2.f, -H / 2.f, 0.f});
    map.SetTilesBlock({0, 0, W, H}, cells);

    // Goes through the map's transform, so it gives the right places only after the map has been
    // positioned.
    auto cell = [&](int x, int y) { return map.CellCenterWorld({x, y}); };
    place("mouse_right_1", cell(20, 16), 10);
    const char* kinds[] = {"bouncer", "contourer", "destroyer", "inwall"};
    for (int i = 0; i < 4; ++i) {
        // Staggers the cats over two rows: (26, 14), (29, 10), (32, 14), (35, 10).
        Vec2 at = cell(26 + i * 3, 14 - (i % 2) * 4);
        bool afraid = i == 3;
        place(std::string("cat_") + kinds[i] + (afraid ? "_afraid_0" : "_0"), at, 20,
              afraid ? Color::FromHex("#E6ECFF") : Color::White());
        place(afraid ? "cat_eyes_afraid" : "cat_eyes_center", at, 21);
    }
    const char* powerups[] = {"powerup_cherry", "powerup_banana", "powerup_icecream",
                              "powerup_ball"};
    for (int i = 0; i < 4; ++i) {
        place("powerup_halo", cell(25 + i * 3, 5), 5);
        place(powerups[i], cell(25 + i * 3, 5), 6);
    }
    GameObject& label = h.rt.CreateObject("label");
    label.transform.SetPosition({-13.f, 7.f, 0.f});
    label.AddComponent<TextRenderer>([](TextRenderer& t) {
        t.text = "Trò chơi mới — Đồng Ý";
        t.size = 1.1f;
        t.bold = true;
        t.color = Color::FromHex("#2B1B2E");
        t.anchor = TextAnchor::MiddleCenter;
    });

    SpritePtr pill = atlas->Get("ui_hud_pill"), button = atlas->Get("ui_button_orange"),
              heart = atlas->Get("icon_heart");
    // The overlay captures the sprites by reference and is called while frames run, so they have
    // to outlive the run below.
    renderer.AddOverlay([&](Renderer& r) {
        // Each pixel measure is multiplied by the viewport scale and offset by the viewport's
        // origin, so the layout keeps its proportions at another size.
        float s = r.ViewportScale();
        engine::RectF vp = r.Viewport();
        TextStyle st;
        st.size = 24 * s;
        st.bold = true;
        st.anchor = TextAnchor::MiddleLeft;
        const char* status = "Mạng: 3 · Tiến độ 42%";
        // Measured after size and bold are set, since both change the width. The pill adds 70
        // units: 50 before the text for the heart and 20 after it.
        float textWidth = r.MeasureText(status, st).x;
        engine::RectF hud{vp.x + 16 * s, vp.y + 8 * s, textWidth + 70 * s, 44 * s};
        r.DrawSpriteSlicedScreen(*pill, hud, 0.8f * s);
        r.DrawSpriteScreen(*heart, {hud.x + 10 * s, hud.y + 6 * s, 32 * s, 32 * s});
        r.DrawTextScreen(status, st, {hud.x + 50 * s, hud.y, textWidth, hud.h});
        // Starts 300 units from the right edge and is 280 wide, which leaves a margin of 20.
        engine::RectF btn{vp.x + vp.w - 300 * s, vp.y + 8 * s, 280 * s, 60 * s};
        r.DrawSpriteSlicedScreen(*button, btn, 0.7f * s);
        st.anchor = TextAnchor::MiddleCenter;
        r.DrawTextScreen("Chơi tiếp", st, {btn.x, btn.y - 3 * s, btn.w, btn.h});
        engine::RectF grey{vp.x + vp.w - 300 * s, vp.y + 76 * s, 280 * s, 60 * s};
        r.DrawSpriteSlicedScreen(*button, grey, 0.7f * s, Color::White(), 1.f);
        r.DrawTextScreen("Khó (đã khoá)", st, {grey.x, grey.y - 3 * s, grey.w, grey.h});
    });
    h.Run(2);
    // The board's corner cell shows the captured wash over the picture, not the bare camera
    // background.
    Color corner = Pixel(cam.WorldToScreenPoint(cell(0, 0)));
    // The camera's background sums to 0.1 + 0.1 + 0.12 = 0.32 and the clear colour to 0.16, so a
    // corner where nothing was drawn stays below 0.5.
    EXPECT_GT(corner.r + corner.g + corner.b, 0.5f);

    // The check above does not stop the test, so the picture can still be saved for a look when
    // the corner is wrong.
    if (const char* out = std::getenv("MT_RENDER_DEMO")) {
        EXPECT_TRUE(renderer.SaveScreenshot(out));
    }
}

}  // namespace
}  // namespace render_test
