// Sprites in pixels: placement by pivot and mirroring, sorting, the grey effect, and the
// rasterisation buckets that keep SVG art sharp without huge textures.
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "RenderFixture.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTextures.h"

namespace render_test {
namespace {

// 1280 x 720 with orthographic size 3.6: 100 pixels per world unit, world origin at (640, 360).
class SpriteFixture : public RenderFixture {
protected:
    void SetUp() override {
        Open();
        MakeCamera(3.6f, {}, kBlack);
    }
    SpriteRenderer& Place(SpritePtr sprite, Vec2 at, int order = 0) {
        GameObject& o = h.rt.CreateObject("sprite");
        o.transform.SetPosition({at.x, at.y, 0.f});
        return o.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = sprite;
            r.sortingOrder = order;
        });
    }
    static Vec2 Screen(Vec2 world) { return {640.f + world.x * 100.f, 360.f - world.y * 100.f}; }
};

// A second runtime whose renderer draws in a 320 x 180 window (on SDL's dummy video driver where
// no display is there); the test is skipped where no window can be opened.
class WindowSpriteFixture : public SpriteFixture {
protected:
    Runtime rt{1};
    Renderer& window = rt.Module<Renderer>();
    void SetUp() override {
        SpriteFixture::SetUp();
        RenderOptions o;
        o.width = 320;
        o.height = 180;
        if (!window.Open(o)) GTEST_SKIP() << "no window can be opened here";
    }
};

TEST_F(SpriteFixture, PivotAndMirroringPlaceTheSpriteAroundItsPosition) {
    struct Case {
        Vec2 pivot;
        bool flipX, flipY;
        Vec2 covered;       // a world point the sprite must cover
        bool oppositeBare;  // and the point mirrored through the position stays bare
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, false, false, {0.4f, 0.4f}, false},
        {{0.f, 0.f}, false, false, {0.5f, 0.5f}, true},  // bottom-left pivot: up and right
        {{0.f, 0.f}, true, false, {-0.5f, 0.5f}, true},  // mirrored about the pivot
        {{0.f, 0.f}, false, true, {0.5f, -0.5f}, true},
        {{1.f, 1.f}, false, false, {-0.5f, -0.5f}, true},  // top-right pivot: down and left
    };
    SpriteRenderer& r = Place(OneColourSprite("red", "#FF0000"), {0.f, 0.f});
    for (const Case& c : cases) {
        r.sprite = OneColourSprite("red", "#FF0000", {1, 1}, c.pivot);
        r.flipX = c.flipX;
        r.flipY = c.flipY;
        h.Run(1);
        EXPECT_TRUE(Near(Pixel(Screen(c.covered)), kRed)) << c.pivot.x << "," << c.pivot.y;
        if (c.oppositeBare) {
            EXPECT_TRUE(Near(Pixel(Screen({-c.covered.x, -c.covered.y})), kBlack));
        }
    }
}

TEST_F(SpriteFixture, HigherSortingOrderDrawsOnTopAndEqualOrdersKeepCreationOrder) {
    struct Case {
        int first, second;
        Color top;
    };
    for (Case c : {Case{1, 0, kRed}, Case{0, 1, kGreen}, Case{0, 0, kGreen}, Case{-3, -5, kRed}}) {
        SpriteRenderer& a = Place(OneColourSprite("red", "#FF0000"), {0.f, 0.f}, c.first);
        SpriteRenderer& b = Place(OneColourSprite("green", "#00FF00"), {0.2f, 0.f}, c.second);
        h.Run(1);
        EXPECT_TRUE(Near(Pixel(Screen({0.1f, 0.f})), c.top)) << c.first << " vs " << c.second;
        h.rt.Destroy(a.gameObject());
        h.rt.Destroy(b.gameObject());
        h.Run(1);
    }
}

TEST_F(SpriteFixture, EffectAmountGreysTheSpriteInProportion) {
    auto material = std::make_shared<Material>("grey");
    SpriteRenderer& r = Place(OneColourSprite("red", "#FF0000"), {0.f, 0.f});
    SpriteRenderer& other = Place(OneColourSprite("red", "#FF0000"), {2.f, 0.f});
    r.material = material;
    other.material = material->Clone();  // its own copy: greying one leaves the other red
    const float luma = 76.f / 255.f;     // the grey of pure red
    struct Case {
        float amount;
        Color want;
    };
    for (Case c : {Case{0.f, kRed}, Case{1.f, {luma, luma, luma, 1}},
                   Case{0.5f, {(1.f + luma) / 2, luma / 2, luma / 2, 1}},
                   Case{3.f, {luma, luma, luma, 1}}}) {
        material->SetFloat(Material::kEffectAmount, c.amount);
        h.Run(1);
        EXPECT_TRUE(Near(Pixel(Screen({0.f, 0.f})), c.want, 8.f / 255.f)) << c.amount;
        EXPECT_TRUE(Near(Pixel(Screen({2.f, 0.f})), kRed));
    }
}

TEST(SpriteBuckets, RasterSizeIsThePowerOfTwoAtOrAboveTheDrawnSizeOrExactWhenLarge) {
    using render_detail::SpriteTextures;
    struct Case {
        Int2 natural;
        Vec2 drawn;
        int bucket;
    };
    const Case cases[] = {
        {{64, 64}, {20, 20}, 32},
        {{64, 64}, {64, 64}, 64},
        {{64, 64}, {65, 65}, 128},
        {{64, 64}, {2, 2}, 8},
        {{64, 64}, {9000, 9000}, 4096},
        {{192, 80}, {384, 100}, 512},  // the longer side decides, at the larger scale
        {{64, 64}, {-40, 40}, 64},     // mirrored sizes count by their length
        {{64, 64}, {1024, 1024}, 1024},
        {{1600, 900}, {1280, 720}, 1280},        // a picture filling the window: exact
        {{1600, 900}, {1366.3f, 768.2f}, 1367},  // the long side, rounded up
        {{1600, 900}, {1280.004f, 720.f}, 1280}, // float noise does not add a pixel
        {{1600, 900}, {6000, 3375}, 4096},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteTextures::Bucket(c.natural, c.drawn, 4096), c.bucket)
            << c.drawn.x << "x" << c.drawn.y;
}

TEST_F(SpriteFixture, OneTexturePerBucketWhateverTheSizesInside) {
    SpritePtr s = OneColourSprite("red", "#FF0000");
    renderer.AddOverlay([&](Renderer& r) {
        r.DrawSpriteScreen(*s, {0, 0, 40, 40});
        r.DrawSpriteScreen(*s, {50, 0, 60, 60});
    });
    h.Run(1);
    EXPECT_EQ(renderer.SpriteTextureCount(), 1u);
    renderer.AddOverlay([&](Renderer& r) { r.DrawSpriteScreen(*s, {200, 0, 300, 300}); });
    h.Run(1);
    EXPECT_EQ(renderer.SpriteTextureCount(), 2u);
}

// A picture made ahead on a worker thread is drawn from that raster, whether it was uploaded
// at a frame's end or its first draw came before the worker was done.
TEST_F(SpriteFixture, APrefetchedPictureIsNotRasterisedAgainWhenDrawn) {
    for (bool uploadedFirst : {true, false}) {
        SpritePtr s = DetailedSprite(uploadedFirst ? "early" : "late", "#FF0000", {12.8f, 7.2f});
        std::uint64_t before = renderer.SpriteRasterisations();
        std::uint64_t prefetches = renderer.SpritePrefetches();
        renderer.PrefetchSprite(*s, {12.8f, 7.2f});  // the whole window, 1280 x 720 pixels
        renderer.PrefetchSprite(*s, {12.8f, 7.2f});  // asked twice, made once
        for (int i = 0; uploadedFirst && i < 500 && renderer.SpritePrefetchesPending() > 0; ++i) {
            SDL_Delay(2);
            h.Run(1);
        }
        EXPECT_EQ(renderer.SpritePrefetchesPending(), uploadedFirst ? 0u : 1u);
        SpriteRenderer& shown = Place(s, {0.f, 0.f});
        h.Run(1);
        EXPECT_EQ(renderer.SpritePrefetchesPending(), 0u) << uploadedFirst;
        EXPECT_EQ(renderer.SpriteRasterisations(), before) << uploadedFirst;
        EXPECT_EQ(renderer.SpritePrefetches(), prefetches + 1) << uploadedFirst;
        EXPECT_TRUE(Near(Pixel({1270, 710}), kRed)) << uploadedFirst;
        shown.gameObject().SetActive(false);
    }
}

// A second world drawn into a texture of this one, told to defer its missing pictures, has
// them made on workers until its first frame with every picture, counting no frame before it;
// a picture it first needs after that frame is made at once, as anywhere else, and one wanted
// at a new size shows the size it has until the new one is made on a worker.
TEST_F(SpriteFixture, ASecondWorldDefersItsMissingPicturesOnlyUntilItsFirstWholeFrame) {
    Runtime world(3);
    Renderer& own = world.Module<Renderer>();
    ASSERT_TRUE(own.OpenOnTexture(renderer.SdlRenderer(), {320, 180}));
    own.DeferMissingPictures(true);
    GameObject& cam = world.CreateObject("cam");
    cam.transform.SetPosition({0.f, 0.f, -10.f});
    cam.AddComponent<Camera>().orthographicSize = 1.f;
    GameObject& first = world.CreateObject("first");
    first.AddComponent<SpriteRenderer>().sprite = DetailedSprite("first", "#FF0000");

    world.Frame(1.f / 60.f);
    EXPECT_EQ(own.FramesDrawn(), 0u) << "its picture is still being made";
    EXPECT_EQ(own.SpriteRasterisations(), 0u);
    EXPECT_EQ(own.SpritePrefetches(), 1u);
    for (int i = 0; i < 500 && own.FramesDrawn() == 0; ++i) {
        SDL_Delay(2);
        world.Frame(1.f / 60.f);
    }
    ASSERT_EQ(own.FramesDrawn(), 1u);
    EXPECT_EQ(own.SpriteRasterisations(), 0u);

    GameObject& later = world.CreateObject("later");
    later.transform.SetPosition({0.5f, 0.f, 0.f});
    later.AddComponent<SpriteRenderer>().sprite = DetailedSprite("later", "#00FF00");
    world.Frame(1.f / 60.f);
    EXPECT_EQ(own.SpriteRasterisations(), 1u);
    EXPECT_EQ(own.FramesDrawn(), 2u);

    // Drawn four times larger (a view growing), the first picture shows the size it has while
    // the new one is made on a worker thread.
    first.transform.SetLocalScale({4.f, 4.f});
    world.Frame(1.f / 60.f);
    EXPECT_EQ(own.FramesDrawn(), 3u);
    EXPECT_EQ(own.SpriteRasterisations(), 1u);
    EXPECT_EQ(own.SpritePrefetches(), 2u);
}

// A picture made ahead and then not wanted holds no memory: released once made, or while its
// worker is still at it (its raster is then never uploaded); wanted again before the worker
// is done, it is uploaded after all. A released picture drawn later is made anew, correctly.
TEST_F(SpriteFixture, AReleasedPictureIsDroppedWhetherMadeOrStillBeingMade) {
    const Vec2 window{12.8f, 7.2f};  // 1280 x 720 pixels
    auto settle = [&] {
        for (int i = 0; i < 500 && renderer.SpritePrefetchesPending() > 0; ++i) {
            SDL_Delay(2);
            h.Run(1);
        }
        h.Run(2);  // a finished job left over is freed at a frame's end
    };
    SpritePtr made = DetailedSprite("made", "#FF0000", window);
    renderer.PrefetchSprite(*made, window);
    settle();
    ASSERT_EQ(renderer.SpriteTextureCount(), 1u);
    renderer.ReleaseSprite(*made);
    EXPECT_EQ(renderer.SpriteTextureCount(), 0u);
    EXPECT_EQ(renderer.SpriteTextureBytes(), 0u);

    SpritePtr busy = DetailedSprite("busy", "#00FF00", window);
    SpritePtr again = DetailedSprite("again", "#0000FF", window);
    renderer.PrefetchSprite(*busy, window);
    renderer.PrefetchSprite(*again, window);
    renderer.ReleaseSprite(*busy);  // before either worker can be done
    renderer.ReleaseSprite(*again);
    EXPECT_EQ(renderer.SpritePrefetchesPending(), 0u);
    renderer.PrefetchSprite(*again, window);
    EXPECT_EQ(renderer.SpritePrefetchesPending(), 1u);
    settle();
    EXPECT_EQ(renderer.SpriteTextureCount(), 1u) << "only the one wanted again is uploaded";

    // Asked ahead at another exact size (the window changed): the earlier raster goes. It
    // covers the target: only what falls on it is kept, 1280 x 1280 of the square's 1600 x
    // 1600 stretched to 1600 x 900.
    renderer.PrefetchSprite(*again, window * 1.25f);
    settle();
    EXPECT_EQ(renderer.SpriteTextureCount(), 1u);
    EXPECT_EQ(renderer.SpriteTextureBytes(), 1280u * 1280u * 4u);

    const std::uint64_t before = renderer.SpriteRasterisations();
    Place(made, {0.f, 0.f});
    h.Run(1);
    EXPECT_EQ(renderer.SpriteRasterisations(), before + 1);
    EXPECT_TRUE(Near(Pixel({1270, 710}), kRed));
}

// A picture of one colour (a dim over the screen) is rasterised at the smallest size however
// large it is drawn, and still fills its rectangle edge to edge; one with any detail is made
// at the size drawn.
TEST_F(SpriteFixture, AOneColourPictureDrawnLargeIsMadeSmall) {
    SpritePtr flat = OneColourSprite("flat", "#FF0000");
    SpritePtr detailed = DetailedSprite("detailed", "#00FF00");
    bool both = false;
    renderer.AddOverlay([&](Renderer& r) {
        r.DrawSpriteScreen(*flat, {0, 0, 1280, 720});
        if (both) r.DrawSpriteScreen(*detailed, {0, 0, 640, 720});
    });
    h.Run(1);
    EXPECT_EQ(renderer.SpriteTextureBytes(), 8u * 8u * 4u);
    for (Vec2 p : {Vec2{0, 0}, Vec2{640, 360}, Vec2{1279, 719}}) EXPECT_TRUE(Near(Pixel(p), kRed));
    both = true;
    h.Run(1);
    EXPECT_EQ(renderer.SpriteTextureBytes(), 8u * 8u * 4u + 1024u * 1024u * 4u);
    EXPECT_TRUE(Near(Pixel({320, 360}), kGreen));
    EXPECT_TRUE(Near(Pixel({960, 360}), kRed));
}

// Released while something else still draws it (an ad's backdrop showing the background a
// scene let go), a picture is kept and not rasterised again; released at its last draw, it is
// gone at the end of the next frame.
TEST_F(SpriteFixture, AReleasedPictureStillDrawnIsKept) {
    SpritePtr s = DetailedSprite("backdrop", "#FF0000");
    bool drawn = true;
    renderer.AddOverlay([&](Renderer& r) {
        if (drawn) r.DrawSpriteScreen(*s, {0, 0, 1280, 720});
    });
    h.Run(1);
    ASSERT_EQ(renderer.SpriteRasterisations(), 1u);
    renderer.ReleaseSprite(*s);
    h.Run(3);
    EXPECT_EQ(renderer.SpriteRasterisations(), 1u);
    EXPECT_EQ(renderer.SpriteTextureCount(), 1u);
    EXPECT_TRUE(Near(Pixel({640, 360}), kRed));

    renderer.ReleaseSprite(*s);
    drawn = false;
    h.Run(1);
    EXPECT_EQ(renderer.SpriteTextureCount(), 0u);
    EXPECT_EQ(renderer.SpriteTextureBytes(), 0u);
}

// In a window, what is drawn beneath an overlay that covers the whole screen in this frame (a
// full-screen advertisement) has its missing pictures made on worker threads; the cover's own
// are made at once, and beneath no cover a picture is made at once as anywhere.
TEST_F(WindowSpriteFixture, PicturesBeneathACoveringOverlayAreMadeOnWorkers) {
    SpritePtr scene = DetailedSprite("scene", "#FF0000"), card = DetailedSprite("card", "#00FF00");
    SpritePtr later = DetailedSprite("later", "#0000FF");
    bool covering = true, withLater = false;
    window.AddOverlay([&](Renderer& r) {
        r.DrawSpriteScreen(*scene, {0, 0, 320, 180});
        if (withLater) r.DrawSpriteScreen(*later, {0, 0, 100, 100});
    });
    const int cover = window.AddOverlay(
        [&](Renderer& r) {
            if (covering) r.DrawSpriteScreen(*card, {0, 0, 320, 180});
        },
        10);
    window.SetOverlayCovers(cover, [&] { return covering; });
    rt.RunFrames(1, 1.f / 60.f);
    EXPECT_EQ(window.SpriteRasterisations(), 1u) << "the cover's own picture, at once";
    EXPECT_EQ(window.SpritePrefetches(), 1u) << "the scene's, on a worker";
    for (int i = 0; i < 500 && window.SpritePrefetchesPending() > 0; ++i) {
        SDL_Delay(2);
        rt.RunFrames(1, 1.f / 60.f);
    }
    covering = false;
    withLater = true;
    rt.RunFrames(1, 1.f / 60.f);
    EXPECT_EQ(window.SpriteRasterisations(), 2u) << "only the later one, uncovered, at once";
    EXPECT_EQ(window.SpritePrefetches(), 1u);
}

// Beneath a covering overlay, a backdrop drawn without its picture is drawn whole again once
// that picture is there, and only then: a picture outside the backdrop made late (a cat
// appearing behind an advertisement) does not have the backdrop redrawn. Uncovered, the
// backdrop shows its picture.
TEST_F(WindowSpriteFixture, ABackdropDrawnWithoutItsPictureIsRedrawnOnlyForIt) {
    rt.CreateObject("camera").AddComponent<Camera>([](Camera& c) { c.orthographicSize = 0.9f; });
    SpritePtr ground = DetailedSprite("ground", "#FF0000", {4.f, 2.f});
    rt.CreateObject("ground").AddComponent<SpriteRenderer>([&](SpriteRenderer& s) {
        s.sprite = ground;
        s.backdrop = true;
    });
    SpriteRenderer& cat = rt.CreateObject("cat").AddComponent<SpriteRenderer>(
        [](SpriteRenderer& s) { s.sortingOrder = 10; });
    bool covering = true;
    Uint32 seen = 0;  // read before the frame is presented
    const int cover = window.AddOverlay([&](Renderer& r) {
        if (covering) {
            r.FillRectScreen({0, 0, 320, 180}, kBlack);
        } else {
            const SDL_Rect at{20, 20, 1, 1};
            SDL_RenderReadPixels(r.SdlRenderer(), &at, SDL_PIXELFORMAT_ARGB8888, &seen, 4);
        }
    });
    window.SetOverlayCovers(cover, [&] { return covering; });
    auto settle = [&] {
        for (int i = 0; i < 500 && window.SpritePrefetchesPending() > 0; ++i) {
            SDL_Delay(2);
            rt.RunFrames(1, 1.f / 60.f);
        }
        rt.RunFrames(2, 1.f / 60.f);
    };
    rt.RunFrames(1, 1.f / 60.f);
    EXPECT_EQ(window.SpritePrefetches(), 1u) << "the ground is made on a worker";
    settle();
    const std::uint64_t redraws = window.BackdropRedraws();
    EXPECT_EQ(redraws, 2u) << "drawn without the ground, then once with it";

    cat.sprite = DetailedSprite("cat", "#00FF00", {0.2f, 0.2f});
    settle();
    EXPECT_EQ(window.SpritePrefetches(), 2u) << "the cat is made on a worker";
    EXPECT_EQ(window.BackdropRedraws(), redraws);

    covering = false;
    rt.RunFrames(1, 1.f / 60.f);
    EXPECT_GT((seen >> 16) & 0xff, 0xc0u) << "the ground shows";
    EXPECT_EQ(window.BackdropRedraws(), redraws);
}

// The backdrop's texture made ahead, before any world draws one (the menu before a game), is
// the one the first world with a backdrop then draws into, whole.
TEST_F(SpriteFixture, ABackdropPreparedAheadIsMadeAtTheTargetsSize) {
    renderer.PrepareBackdrop();
    h.Run(1);
    EXPECT_EQ(renderer.BackdropBytes(), 1280u * 720u * 4u);
    EXPECT_EQ(renderer.BackdropRedraws(), 0u);
    Place(DetailedSprite("ground", "#FF0000", {4.f, 2.f}), {0.f, 0.f}).backdrop = true;
    h.Run(1);
    EXPECT_EQ(renderer.BackdropRedraws(), 1u);
    EXPECT_EQ(renderer.BackdropBytes(), 1280u * 720u * 4u);
    EXPECT_TRUE(Near(Pixel(Screen({1.5f, 0.5f})), kRed));
    EXPECT_TRUE(Near(Pixel(Screen({2.5f, 0.5f})), kBlack));
}

// A picture covering a tall target, centred (a background in a portrait window), is made only
// where the target shows it, made ahead or at its draw, stretched or not, and shows the right
// part; one not centred is made whole, and so is one made small enough to be scaled.
TEST(CoveringPictureTest, OnlyTheCentredPartATallTargetShowsIsMade) {
    testing_support::TempDir tmp;
    // Four bands of red, green, blue and red, each a quarter of the picture's width.
    const std::string file = tmp.File("bands.svg");
    std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32">)"
                           R"(<rect width="16" height="32" fill="#FF0000"/>)"
                           R"(<rect x="16" width="16" height="32" fill="#00FF00"/>)"
                           R"(<rect x="32" width="16" height="32" fill="#0000FF"/>)"
                           R"(<rect x="48" width="16" height="32" fill="#FF0000"/>)"
                           R"(<rect width="1" height="1" fill="#FFFFFF" fill-opacity="0.02"/></svg>)";
    enum class Ahead { No, Prefetched, InAClosedView };
    struct Case {
        const char* what;
        Int2 target;
        Ahead ahead;
        RectF dst;
        std::size_t bytes;  // what its texture holds
        struct Seen {
            int x;
            Color colour;
        } seen[4];  // along the target's middle row
    };
    // Drawn 2560 x 1280 centred on 720 x 1280, the target shows the picture's columns 920 to
    // 1640: the green band (640 to 1280) and the blue one.
    const Case cases[] = {
        {"centred, at its draw", {720, 1280}, Ahead::No, {-920.f, 0.f, 2560.f, 1280.f},
         720u * 1280u * 4u, {{4, kGreen}, {355, kGreen}, {365, kBlue}, {715, kBlue}}},
        {"centred, made ahead", {720, 1280}, Ahead::Prefetched, {-920.f, 0.f, 2560.f, 1280.f},
         720u * 1280u * 4u, {{4, kGreen}, {355, kGreen}, {365, kBlue}, {715, kBlue}}},
        {"off centre", {720, 1280}, Ahead::No, {-1280.f, 0.f, 2560.f, 1280.f},
         2560u * 1280u * 4u, {{4, kBlue}, {355, kBlue}, {365, kBlue}, {715, kRed}}},
        // Stretched, 1000 x 700 of a raster 1400 x 700: 1120 of its columns fall on the target.
        {"stretched, in a closed view", {800, 600}, Ahead::InAClosedView,
         {-100.f, -50.f, 1000.f, 700.f}, 1120u * 600u * 4u,
         {{4, kRed}, {300, kGreen}, {500, kBlue}, {795, kRed}}},
        // Drawn 700 x 500, made at 1024 x 512 and scaled: made whole.
        {"scaled, in a closed view", {600, 400}, Ahead::InAClosedView,
         {-50.f, -50.f, 700.f, 500.f}, 1024u * 512u * 4u,
         {{4, kRed}, {200, kGreen}, {400, kBlue}, {595, kRed}}},
    };
    for (const Case& c : cases) {
        testing_support::Headless h;
        Renderer& renderer = h.rt.Module<Renderer>();
        RenderOptions o;
        o.headless = true;
        o.width = c.target.x;
        o.height = c.target.y;
        ASSERT_TRUE(renderer.Open(o));
        Sprite::Definition d;
        d.file = file;
        SpritePtr bands = Sprite::Create(d);
        auto draw = [&](Renderer& r) { r.DrawSpriteScreen(*bands, c.dst); };
        if (c.ahead == Ahead::Prefetched) renderer.PrefetchSpritePixels(*bands, {c.dst.w, c.dst.h});
        if (c.ahead == Ahead::InAClosedView) renderer.PrefetchScreenDraws([&] { draw(renderer); });
        for (int i = 0; i < 500 && renderer.SpritePrefetchesPending() > 0; ++i) {
            SDL_Delay(2);
            h.Run(1);
        }
        renderer.AddOverlay(draw);
        h.Run(1);
        EXPECT_EQ(renderer.SpriteTextureBytes(), c.bytes) << c.what;
        if (c.ahead != Ahead::No) {
            EXPECT_EQ(renderer.SpriteRasterisations(), 0u) << c.what;
        }
        for (const auto& seen : c.seen)
            EXPECT_TRUE(Near(renderer.ReadPixel(seen.x, c.target.y / 2), seen.colour))
                << c.what << " at " << seen.x;
    }
}

// In a window, the texture of a large picture let go is filled again for the next picture of
// its size (the next level's background) instead of a new one being made, and shows that
// picture; a small one is not kept.
TEST_F(WindowSpriteFixture, ALargePictureLetGoLendsItsTextureToTheNextOfItsSize) {
    SpritePtr first = DetailedSprite("first", "#FF0000"), next = DetailedSprite("next", "#0000FF");
    SpritePtr small = DetailedSprite("small", "#00FF00"), shown = first;
    Vec2 size{1024, 1024};
    Uint32 seen = 0;  // read before the frame is presented: a window's buffer is gone after
    window.AddOverlay([&](Renderer& r) {
        if (!shown) return;
        r.DrawSpriteScreen(*shown, {0, 0, size.x, size.y});
        const SDL_Rect at{160, 90, 1, 1};
        SDL_RenderReadPixels(r.SdlRenderer(), &at, SDL_PIXELFORMAT_ARGB8888, &seen, 4);
    });
    auto showThenLetGo = [&](const SpritePtr& sprite) {
        shown = sprite;
        rt.RunFrames(1, 1.f / 60.f);
        shown = nullptr;
        window.ReleaseSprite(*sprite);
        rt.RunFrames(2, 1.f / 60.f);
    };
    showThenLetGo(first);
    shown = next;
    rt.RunFrames(1, 1.f / 60.f);
    EXPECT_EQ(window.SpriteTexturesReused(), 1u);
    EXPECT_GT(seen & 0xff, 0x80u) << "the next picture shows, not the one before";
    EXPECT_LT((seen >> 16) & 0xff, 0x40u);

    size = {256, 256};
    showThenLetGo(small);
    showThenLetGo(small);
    EXPECT_EQ(window.SpriteTexturesReused(), 1u) << "small textures are not kept";
}

TEST_F(SpriteFixture, ALargePictureChangingSizeIsNotRasterisedOnEveryFrame) {
    SpritePtr s = DetailedSprite("red", "#FF0000");
    float size = 1100.f;  // above the power-of-two sizes: rasterised exactly
    renderer.AddOverlay([&](Renderer& r) { r.DrawSpriteScreen(*s, {0, 0, size, size}); });
    h.Run(1);
    EXPECT_EQ(renderer.SpriteRasterisations(), 1u);
    for (int i = 0; i < 30; ++i) {  // a tween: one power-of-two raster serves every size
        size += 3.f;
        h.Run(1);
    }
    EXPECT_EQ(renderer.SpriteRasterisations(), 2u);
    h.Run(int(render_detail::SpriteTextures::kSettleFrames) + 1);  // held still: exact again
    EXPECT_EQ(renderer.SpriteRasterisations(), 3u);
    EXPECT_TRUE(Near(Pixel({1000, 700}), kRed));
}

TEST_F(SpriteFixture, CopiedAtItsRasterSizeItLandsOnWholePixelsAndStillBlends) {
    // A 32-pixel SVG drawn 64 large is rasterised at 64: copied pixel for pixel.
    SpritePtr solid = OneColourSprite("red", "#FF0000");
    SpritePtr glass = OneColourSprite("glass", "#FF0000", {1, 1}, {0.5f, 0.5f}, 0.5f);
    renderer.AddOverlay([&](Renderer& r) {
        r.DrawSpriteScreen(*solid, {100.4f, 100.4f, 64.f, 64.f});
        r.DrawSpriteScreen(*glass, {300.f, 100.f, 64.f, 64.f});
        r.DrawSpriteScreen(*solid, {500.f, 100.f, 64.f, 64.f}, {1.f, 1.f, 1.f, 0.5f});
    });
    h.Run(1);
    EXPECT_TRUE(Near(Pixel({100, 100}), kRed));
    EXPECT_TRUE(Near(Pixel({163, 163}), kRed));
    EXPECT_TRUE(Near(Pixel({99, 120}), kBlack));
    EXPECT_TRUE(Near(Pixel({164, 120}), kBlack));
    const Color half{0.5f, 0.f, 0.f, 1.f};  // half red over the black background
    EXPECT_TRUE(Near(Pixel({330, 130}), half, 8.f / 255.f));
    EXPECT_TRUE(Near(Pixel({530, 130}), half, 8.f / 255.f));
}

TEST_F(SpriteFixture, SlicedSkinsKeepTheirBordersAndPartsShowTheirPart) {
    // 32 x 32: an 8 px red frame round a green middle; the right half of the middle is blue.
    std::string file = tmp.File("frame.svg");
    std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)"
                           R"(<rect width="32" height="32" fill="#FF0000"/>)"
                           R"(<rect x="8" y="8" width="8" height="16" fill="#00FF00"/>)"
                           R"(<rect x="16" y="8" width="8" height="16" fill="#0000FF"/></svg>)";
    Sprite::Definition d;
    d.file = file;
    d.border = {8, 8, 8, 8};
    SpritePtr skin = Sprite::Create(d);
    ASSERT_NE(skin, nullptr);
    renderer.AddOverlay([&](Renderer& r) {
        r.DrawSpriteSlicedScreen(*skin, {100, 100, 400, 100}, 2.f);  // 16 px borders
        r.DrawSpritePartScreen(*skin, {600, 100, 100, 100}, {0.25f, 0.25f, 0.25f, 0.5f});
    });
    h.Run(1);
    EXPECT_TRUE(Near(Pixel({107, 150}), kRed));    // left border, 16 px wide
    EXPECT_TRUE(Near(Pixel({120, 150}), kGreen));  // the middle starts after it
    EXPECT_TRUE(Near(Pixel({492, 150}), kRed));
    EXPECT_TRUE(Near(Pixel({300, 107}), kRed));    // top border
    EXPECT_TRUE(Near(Pixel({200, 150}), kGreen));  // the middle stretched: green left half,
    EXPECT_TRUE(Near(Pixel({400, 150}), kBlue));   // blue right half
    EXPECT_TRUE(Near(Pixel({610, 110}), kGreen));  // the part is the green quarter only
    EXPECT_TRUE(Near(Pixel({690, 190}), kGreen));
}

TEST_F(SpriteFixture, ScreenshotHoldsTheLastFrame) {
    Place(OneColourSprite("green", "#00FF00"), {-3.f, 2.f});
    h.Run(2);
    std::string path = tmp.File("shot.png");
    ASSERT_TRUE(renderer.SaveScreenshot(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(rgba->w, 1280);
    EXPECT_EQ(rgba->h, 720);
    auto at = [&](Vec2 p) {
        Uint32 v = static_cast<Uint32*>(rgba->pixels)[int(p.y) * rgba->pitch / 4 + int(p.x)];
        return Color{float((v >> 16) & 255) / 255, float((v >> 8) & 255) / 255,
                     float(v & 255) / 255, float(v >> 24) / 255};
    };
    EXPECT_TRUE(Near(at(Screen({-3.f, 2.f})), kGreen));
    EXPECT_TRUE(Near(at(Screen({0.f, 0.f})), kBlack));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    EXPECT_FALSE(renderer.SaveScreenshot(tmp.File("no/such/folder/shot.png")));
}

}  // namespace
}  // namespace render_test
