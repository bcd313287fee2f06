// The renderer's modes and its life with the scene: nothing breaks without a window, objects
// made before the renderer are drawn, and a window opened on SDL's dummy driver can be saved.
#include <SDL.h>

#include "RenderFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Tilemap.h"

namespace render_test {
namespace {

// The same scene and overlay run first on a renderer never opened, then in NoRender mode, so each
// draw call has to cope with having no target.
TEST_F(RenderFixture, ClosedOrNoRenderDrawsNothingAndNeverFails) {
    SpritePtr s = OneColourSprite("red", "#FF0000");
    Tile tile{s};
    MakeCamera(5.f);
    GameObject& o = h.rt.CreateObject("things");
    o.AddComponent<SpriteRenderer>().sprite = s;
    o.AddComponent<Tilemap>().SetTile({0, 0}, &tile);
    o.AddComponent<TextRenderer>().text = "Xin chào";
    renderer.AddOverlay([&](Renderer& r) {
        r.DrawSpriteScreen(*s, {0, 0, 10, 10});
        r.DrawTextScreen("Xin chào", {}, {0, 0, 100, 20});
        r.FillRectScreen({0, 0, 5, 5}, kRed);
    });
    h.Run(2);
    // Before Open the size is already 1280 x 720, so layout code has something to work with;
    // NoRender later reports the size it was given.
    EXPECT_EQ(renderer.RenderSize(), (Int2{1280, 720}));
    EXPECT_FALSE(renderer.SaveScreenshot(tmp.File("closed.png")));

    RenderOptions noRender;
    noRender.noRender = true;
    noRender.width = 800;
    noRender.height = 600;
    ASSERT_TRUE(renderer.Open(noRender));
    h.Run(2);
    EXPECT_EQ(renderer.GetMode(), Renderer::Mode::NoRender);
    EXPECT_EQ(renderer.RenderSize(), (Int2{800, 600}));
    // The count stays at zero after four frames, two closed and two in NoRender.
    EXPECT_EQ(renderer.FramesDrawn(), 0u);
}

TEST(RendererLifecycle, AdoptsObjectsMadeBeforeItAndForgetsDestroyedOnes) {
    // RenderFixture is not used here because it creates the renderer before the test body runs,
    // and these objects must exist first.
    testing_support::Headless h;
    testing_support::TempDir tmp;
    std::string file = tmp.File("green.svg");
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                           "<rect width=\"8\" height=\"8\" fill=\"#00FF00\"/></svg>";
    GameObject& cam = h.rt.CreateObject("cam");
    cam.AddComponent<Camera>().orthographicSize = 3.6f;
    GameObject& thing = h.rt.CreateObject("thing");
    thing.AddComponent<SpriteRenderer>().sprite = Sprite::FromSvg(file, 8.f);
    GameObject& hidden = h.rt.CreateObject("hidden");
    hidden.AddComponent<SpriteRenderer>().sprite = Sprite::FromSvg(file, 8.f);
    // Made inactive before the renderer exists, it must be left out when the renderer adopts the
    // scene, hence one drawable below.
    hidden.SetActive(false);

    Renderer& r = h.rt.Module<Renderer>();
    RenderOptions o;
    o.headless = true;
    ASSERT_TRUE(r.Open(o));
    h.rt.Frame(1 / 60.f);
    EXPECT_EQ(r.DrawableCount(), 1u);
    EXPECT_TRUE(Near(r.ReadPixel(640, 360), kGreen));

    hidden.SetActive(true);
    // Activation registers the drawable at once, with no frame in between.
    EXPECT_EQ(r.DrawableCount(), 2u);
    h.rt.Destroy(thing);
    h.rt.Destroy(hidden);
    h.rt.Frame(1 / 60.f);
    EXPECT_EQ(r.DrawableCount(), 0u);
    // The count is already zero, so this frame starts with nothing to draw and the pixel read
    // after it cannot be left over from the destroyed sprite.
    h.rt.Frame(1 / 60.f);
    EXPECT_FALSE(Near(r.ReadPixel(640, 360), kGreen));
}

// Leaving headless unset asks for a real window. A machine that cannot open one skips the test
// instead of failing it.
TEST_F(RenderFixture, WindowOnTheDummyDriverRendersAndSaves) {
    RenderOptions o;
    o.width = 640;
    o.height = 480;
    if (!renderer.Open(o)) GTEST_SKIP() << "no video driver here";
    EXPECT_EQ(renderer.GetMode(), Renderer::Mode::Windowed);
    EXPECT_EQ(renderer.RenderSize(), (Int2{640, 480}));
    // At this window size one point is one pixel, so the conversion changes nothing.
    EXPECT_EQ(renderer.PointsToPixels({320, 240}), (Vec2{320, 240}));
    MakeCamera(5.f, {}, kBlue);
    h.Run(1);
    EXPECT_TRUE(renderer.SaveScreenshot(tmp.File("window.png")));

    // The events are built by hand and passed straight in, bypassing SDL's queue; zeroing them
    // first leaves no stray modifier or repeat flags. The result tells whether the renderer took
    // the key: F11 is taken, a plain letter is left for others.
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    EXPECT_TRUE(Renderer::HandleEvent(h.rt, f11));
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(Renderer::HandleEvent(h.rt, other));
}

}  // namespace
}  // namespace render_test
