// Rectangle maths: anchors, pivot, offsets and scale give the expected screen rectangles, the
// canvas scales the reference layout to every screen shape, and reparenting keeps a widget
// where it is on the screen.
#include <cmath>

#include "UITestSupport.h"

namespace ui_test {
namespace {

// Compares rectangles worked out by hand with those the layout gives, in pixels with y growing
// downwards. The placement tests use the fixture's canvas at 1280 x 720, where one canvas unit is
// one pixel. The scale formula is checked alone first, then through a canvas on a 1024 x 768
// screen. The last test moves widgets to a parent of another scale and back, so an error in either
// conversion shows as a shifted rectangle.
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    engine::RectF want;
};

TEST_F(UIFixture, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // Size is the span between the anchors plus sizeDelta, and the position moves the pivot from
    // its place within that span. "stretched, inset" is 1280 - 40 = 1240 by 720 - 60 = 660 with
    // its pivot at (630, 350), so its left is 630 - 620 = 10 and its top 350 - 330 = 20.
    const RectCase cases[] = {
        {"centred box", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 80}, {540, 320, 200, 80}},
        {"top-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {1170, 10, 100, 50}},
        {"pivot at its bottom-left",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {0, 0},
         {100, 100},
         {640, 260, 100, 100}},
        {"bottom bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100}, {0, 620, 1280, 100}},
        {"stretched, inset",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {-10, -10},
         {-40, -60},
         {10, 20, 1240, 660}},
        {"half width column", {0, 0}, {.5f, 1}, {0, 0}, {20, 0}, {-40, 0}, {20, 0, 600, 720}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = CreateUIObject(canvas.gameObject(), c.name);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.sizeDelta;
        ExpectRect(rt.ScreenRect(), c.want);
        // Screen points and own units convert both ways; the pivot is the own origin.
        Vec2 pivotOnScreen{c.want.x + c.pivot.x * c.want.w, c.want.y + c.pivot.y * c.want.h};
        Vec2 origin = rt.LocalToScreen({0, 0});
        EXPECT_NEAR(origin.x, pivotOnScreen.x, 0.01f);
        EXPECT_NEAR(origin.y, pivotOnScreen.y, 0.01f);
        // Own units count from the pivot, so the top-left of the centred 200 x 80 box converts to
        // (-100, -40).
        Vec2 back = rt.ScreenToLocal({c.want.x, c.want.y});
        EXPECT_NEAR(back.x, rt.Rect().x, 0.01f);
        EXPECT_NEAR(back.y, rt.Rect().y, 0.01f);
    }
}

TEST_F(UIFixture, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    RectTransform& popup = Box("Popup", {640, 360}, {200, 100});
    popup.localScale = {2.f, 2.f};
    ExpectRect(popup.ScreenRect(), {440, 260, 400, 200});
    RectTransform& child = CreateUIObject(popup.gameObject(), "Child");
    child.Place({0, 0}, {10, 10}, {20, 20});
    // The offset doubles along with the size: 440 + 2 * 10 = 460 and 260 + 2 * 10 = 280.
    ExpectRect(child.ScreenRect(), {460, 280, 40, 40});
    EXPECT_FLOAT_EQ(child.LossyScale().x, 2.f);
    // A movement on the screen is half as far in the popup's units.
    EXPECT_FLOAT_EQ(child.ScreenDeltaToParent({100, -40}).x, 50.f);
    EXPECT_FLOAT_EQ(child.ScreenDeltaToParent({100, -40}).y, -20.f);
}

TEST(CanvasScale, FitsTheReferenceLayoutToEveryScreenShape) {
    using Mode = Canvas::ScaleMode;
    const Vec2 ref{1280, 720};
    // Expand takes the smaller of the width and height ratios, Shrink the larger, and match blends
    // from width at 0 to height at 1. For 1024 x 768 the ratios are 0.8 and 1.067; halfway expects
    // their geometric mean, about 0.924, not the average 0.933.
    struct Case {
        const char* name;
        Vec2 screen;
        Mode mode;
        float match;
        float want;
    } cases[] = {
        {"16:9 desktop", {1920, 1080}, Mode::Expand, 0.5f, 1.5f},
        {"16:9 small window", {640, 360}, Mode::MatchWidthOrHeight, 0.5f, 0.5f},
        {"4:3 tablet", {1024, 768}, Mode::Expand, 0.5f, 0.8f},
        {"4:3 matched halfway",
         {1024, 768},
         Mode::MatchWidthOrHeight,
         0.5f,
         std::sqrt(0.8f * (768.f / 720.f))},
        {"4:3 matched on height", {1024, 768}, Mode::MatchWidthOrHeight, 1.f, 768.f / 720.f},
        {"tall phone 9:19.5", {1080, 2340}, Mode::Expand, 0.5f, 1080.f / 1280.f},
        {"tall phone matched on width",
         {1080, 2340},
         Mode::MatchWidthOrHeight,
         0.f,
         1080.f / 1280.f},
        {"tall phone covered", {1080, 2340}, Mode::Shrink, 0.5f, 2340.f / 720.f},
        {"wide phone 19.5:9", {2340, 1080}, Mode::Expand, 0.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float s = Canvas::ComputeScale(c.screen, ref, c.mode, c.match);
        EXPECT_NEAR(s, c.want, 1e-4f);
        // Shrink cannot promise this: on the tall phone it gives 3.25, making the reference 4160
        // pixels wide on a screen of 1080.
        if (c.mode == Mode::Expand) {
            // The reference box always fits on the screen.
            EXPECT_LE(ref.x * s, c.screen.x + 0.01f);
            EXPECT_LE(ref.y * s, c.screen.y + 0.01f);
        }
    }
}

TEST_F(UIFixture, CanvasCoversAFourThirdsScreenAndKeepsTheReferenceBoxOnIt) {
    Renderer& r = h.rt.Module<Renderer>();
    RenderOptions o;
    o.headless = true;
    o.width = 1024;
    o.height = 768;
    ASSERT_TRUE(r.Open(o));
    // No frame runs after opening, so the canvas has to pick up the new screen size without one.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.8f);
    EXPECT_NEAR(canvas.Size().x, 1280.f, 0.01f);
    // Width sets the scale and the spare height becomes extra canvas units: 768 / 0.8 = 960, not
    // 720.
    EXPECT_NEAR(canvas.Size().y, 960.f, 0.01f);
    RectTransform& full = CreateUIObject(canvas.gameObject(), "Dimmer");
    full.Stretch();
    ExpectRect(full.ScreenRect(), {0, 0, 1024, 768});
    RectTransform& dialog = CreateUIObject(canvas.gameObject(), "Dialog");
    dialog.sizeDelta = {1280, 720};
    // With its anchors left alone the dialog is centred: 720 * 0.8 = 576 high, leaving (768 - 576)
    // / 2 = 96 above it.
    ExpectRect(dialog.ScreenRect(), {0, 96, 1024, 576});
}

TEST_F(UIFixture, ReparentingKeepsTheScreenPlace) {
    RectTransform& hud = Box("HUD", {300, 500}, {400, 300});
    RectTransform& editor = Box("Editor", {800, 300}, {300, 200});
    editor.localScale = {2.f, 2.f};
    RectTransform& arrow = CreateUIObject(hud.gameObject(), "Arrow");
    arrow.Place({1, 1}, {-20, -30}, {96, 96});
    RectTransform& bar = CreateUIObject(hud.gameObject(), "Bar");  // stretched: size follows
    bar.Stretch(10, 200, 10, 20);

    for (RectTransform* rt : {&arrow, &bar}) {
        SCOPED_TRACE(rt->gameObject().Name());
        engine::RectF before = rt->ScreenRect();
        Vec2 anchoredBefore = rt->anchoredPosition;
        rt->SetParent(&editor);
        EXPECT_EQ(rt->gameObject().Parent(), &editor.gameObject());
        ExpectRect(rt->ScreenRect(), before, 0.02f);
        // The editor doubles its children, so the widget's own scale has to become 0.5 for the
        // total to stay 1.
        EXPECT_NEAR(rt->LossyScale().x, 1.f, 1e-5f);
        // Moved by 100 screen pixels while under the editor: 50 of its units.
        rt->anchoredPosition += rt->ScreenDeltaToParent({100, 0});
        before.x += 100;
        ExpectRect(rt->ScreenRect(), before, 0.02f);
        rt->SetParent(&hud);
        ExpectRect(rt->ScreenRect(), before, 0.02f);
        // HUD units are pixels here, so the 50 editor units come back as 100.
        EXPECT_NEAR(rt->anchoredPosition.x, anchoredBefore.x + 100, 0.02f);
        EXPECT_NEAR(rt->localScale.x, 1.f, 1e-5f);
    }
    // Without keeping the place the numbers stay and the rectangle follows the new parent.
    Vec2 anchored = arrow.anchoredPosition;
    arrow.SetParent(&editor, false);
    EXPECT_EQ(arrow.anchoredPosition, anchored);
    // The loop left the arrow's own scale at 1, so the editor's 2 now shows: 96 * 2 = 192.
    EXPECT_NEAR(arrow.ScreenRect().w, 192.f, 0.01f);
}

}  // namespace
}  // namespace ui_test
