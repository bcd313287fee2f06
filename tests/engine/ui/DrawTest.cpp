// Drawing: a dialog made of the game's skins (dimmer, popup panel with its title, a list of
// fifty Vietnamese rows, a switch and a button) draws where its rectangles are, the dimmer
// darkens what is behind, and the list shows its rows only inside its viewport. The frame is
// saved as ui_demo.png in the build folder for a look. A world view made again keeps the
// pictures of the world before.
#include <string>

#include "UITestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIModalBlocker.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIToggle.h"
#include "engine/ui/UIWorldView.h"

namespace ui_test {
namespace {

constexpr Color kInk{0.169f, 0.106f, 0.180f, 1.f};    // #2B1B2E
constexpr Color kCream = {1.f, 0.953f, 0.839f, 1.f};  // #FFF3D6
constexpr Color kBlack{0.f, 0.f, 0.f, 1.f};

bool Near(Color a, Color b, float tolerance = 10.f / 255.f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
float Brightness(Color c) {
    return c.r + c.g + c.b;
}

class DrawTest : public UIFixture {
protected:
    Renderer& renderer = h.rt.Module<Renderer>();
    std::shared_ptr<SpriteAtlas> atlas;

    void SetUp() override {
        renderer.SetAssetDirectory(MT_ASSET_DIR);
        RenderOptions o;
        o.headless = true;
        ASSERT_TRUE(renderer.Open(o));
        atlas = SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
        ASSERT_TRUE(atlas);
    }
    SpritePtr Sprite(const char* name) { return atlas->Get(name); }
    Color Pixel(int x, int y) { return renderer.ReadPixel(x, y); }
};

TEST_F(DrawTest, ADialogOfTheGameSkinsDrawsWhereItsRectanglesAre) {
    GameObject& root = canvas.gameObject();
    CreateImage(root, "Background", Sprite("bg_meadow")).rectTransform().Stretch();
    UIText& hud = CreateText(root, "Score", "Điểm: 1250", 36);
    hud.rectTransform().Place({0, 0}, {24, 16}, {400, 60});
    hud.alignment = TextAnchor::MiddleLeft;
    hud.shadowColor = kInk;

    RectTransform& dialog = CreateUIObject(root, "Dialog");
    dialog.Stretch();
    AddModalBlocker(dialog.gameObject());
    UIImage& panel = CreateImage(dialog.gameObject(), "Panel", Sprite("ui_popup"), true);
    panel.rectTransform().sizeDelta = {720, 600};  // (280, 60) .. (1000, 660) on the screen
    GameObject& p = panel.gameObject();

    UIText& title = CreateText(p, "Title", "Bảng xếp hạng", 36);
    title.bold = true;
    title.shadowColor = kInk;
    title.rectTransform().anchorMin = {0, 0};
    title.rectTransform().anchorMax = {1, 0};
    title.rectTransform().pivot = {0.5f, 0};
    title.rectTransform().sizeDelta = {-80, 58};
    title.rectTransform().anchoredPosition = {0, 4};

    RectTransform& listRect = CreateUIObject(p, "List");
    listRect.Stretch(36, 84, 36, 130);  // (316, 144) .. (964, 530)
    std::vector<std::string> rows;
    const char* names[] = {"Chuột Nhắt", "Mèo Mướp", "Thỏ Bông", "Gấu Nâu", "Cáo Đỏ"};
    for (int i = 0; i < 50; ++i)
        rows.push_back("#" + std::to_string(i + 1) + "  " + names[i % 5] + " — " +
                       std::to_string(9800 - i * 137) + " điểm");
    SpritePtr rowSkin = Sprite("ui_row");
    auto& list = listRect.gameObject().AddComponent<RecyclingListView>([&](RecyclingListView& l) {
        l.defaultItemSize = 64.f;
        l.spacing = 8.f;
        l.itemPrefab = [&, rowSkin](GameObject& row) {
            row.AddComponent<RectTransform>();
            row.AddComponent<UIImage>([&](UIImage& i) {
                i.sprite = rowSkin;
                i.type = UIImage::Type::Sliced;
            });
            UIText& t = CreateText(row, "Text", "", 26);
            t.alignment = TextAnchor::MiddleLeft;
            t.color = kInk;
            t.rectTransform().Stretch(20, 0, 20, 0);
        };
        l.onUpdateViewsHolder = [&](ViewsHolder& vh, int index) {
            vh.Root()->GetComponent<UIImage>()->color =
                index % 2 ? Color{1.f, 0.97f, 0.9f, 1.f} : Color{1.f, 0.88f, 0.7f, 1.f};
            vh.Root()->GetComponentInChildren<UIText>()->text = rows[size_t(index)];
        };
    });
    list.ResetItems(50);
    list.SetScrollPosition(24);  // a row cut by the top edge

    UIToggle& toggle =
        CreateToggle(p, "Sound", Sprite("ui_toggle_on"), Sprite("ui_toggle_off"), true);
    toggle.rectTransform().Place({0, 1}, {40, -40}, {116, 60});
    UIText& soundLabel = CreateText(p, "SoundLabel", "Âm thanh", 30);
    soundLabel.rectTransform().Place({0, 1}, {170, -40}, {200, 60});
    soundLabel.alignment = TextAnchor::MiddleLeft;
    soundLabel.color = kInk;
    UIButton& play = CreateButton(p, "Play", Sprite("ui_button_green"),
                                  Sprite("ui_button_green_pressed"), "Chơi tiếp");
    play.rectTransform().Place({1, 1}, {-40, -34}, {260, 80});
    play.pressedContentOffset = {0, 5};
    play.gameObject().GetComponentInChildren<UIText>()->shadowColor = kInk;
    UIImage& close = CreateImage(p, "Close", Sprite("ui_close"));
    close.rectTransform().Place({1, 0}, {12, -12}, {72, 72});

    dialog.gameObject().SetActive(false);
    h.Run(2);
    Color behindOpen = Pixel(60, 400);
    dialog.gameObject().SetActive(true);
    h.Run(2);
    ASSERT_TRUE(renderer.SaveScreenshot(std::string(MT_BINARY_DIR) + "/ui_demo.png"));

    // The dimmer darkens what is behind the dialog.
    EXPECT_LT(Brightness(Pixel(60, 400)), Brightness(behindOpen) * 0.6f);
    // The panel's cream body between the list and the buttons.
    EXPECT_TRUE(Near(Pixel(640, 545), kCream));
    // The switch is on (its green track) and the button shows its green face.
    EXPECT_TRUE(Near(Pixel(375, 600), {0.365f, 0.733f, 0.388f, 1}));
    EXPECT_TRUE(Near(Pixel(735, 600), {0.365f, 0.733f, 0.388f, 1}));
    // Rows only inside the viewport: the top row is cut at the list's top edge, and the panel
    // shows unchanged just above it.
    EXPECT_TRUE(Near(Pixel(640, 146), {1.f, 0.88f, 0.7f, 1}));
    EXPECT_TRUE(Near(Pixel(640, 140), kCream));
    EXPECT_EQ(list.VisibleHolders().front()->ItemIndex(), 0);
    // Text is drawn: the title has white letters on the orange band.
    int white = 0;
    for (int x = 480; x < 800; ++x) white += Near(Pixel(x, 90), Color::White(), 0.1f);
    EXPECT_GT(white, 10);
}

// What the canvas draws follows the interface from frame to frame: a fading group and a box
// moved between two frames.
TEST_F(DrawTest, EveryFrameShowsTheFadesAndPlacesOfNow) {
    renderer.SetClearColor(kBlack);
    RectTransform& box = Box("Box", {300, 300}, {100, 100});
    box.gameObject().AddComponent<UIImage>().color = Color::White();
    CanvasGroup& group = box.gameObject().AddComponent<CanvasGroup>();
    h.Run(1);
    EXPECT_TRUE(Near(Pixel(300, 300), Color::White()));
    group.alpha = 0.5f;
    h.Run(1);
    EXPECT_TRUE(Near(Pixel(300, 300), {0.5f, 0.5f, 0.5f, 1.f}));
    group.alpha = 0.f;
    h.Run(1);
    EXPECT_TRUE(Near(Pixel(300, 300), kBlack));
    group.alpha = 1.f;
    box.anchoredPosition = {600, 300};
    h.Run(1);
    EXPECT_TRUE(Near(Pixel(300, 300), kBlack));
    EXPECT_TRUE(Near(Pixel(600, 300), Color::White()));
}

// A world view made again (a clip that starts over) draws with the pictures the worlds before
// it rasterised: the loop costs its rasterising once, and the picture is the same.
TEST_F(DrawTest, AWorldMadeAgainDrawsWithThePicturesOfTheWorldBefore) {
    UIWorldView& view =
        Box("Clip", {640, 360}, {480, 270}).gameObject().AddComponent<UIWorldView>();
    SpritePtr meadow = Sprite("bg_meadow"), cat = Sprite("cat_bouncer_0");
    bool withCat = true;
    auto setUp = [&](Runtime& world) {
        world.CreateObject("Camera").AddComponent<Camera>().orthographicSize = 1.f;
        world.CreateObject("Meadow").AddComponent<SpriteRenderer>().sprite = meadow;
        if (withCat) {
            GameObject& o = world.CreateObject("Cat");
            o.transform.SetPosition({1.f, 0.f, 0.f});
            o.AddComponent<SpriteRenderer>().sprite = cat;
        }
    };
    auto show = [&](std::uint32_t seed) {
        view.NewWorld(seed, setUp);
        view.StepWorld(1.f / 60.f);
        h.Run(1);
        return view.World()->Module<Renderer>().SpriteRasterisations();
    };
    h.Run(1);  // the view learns its size in pixels
    const std::uint64_t both = show(1);
    EXPECT_GE(both, 2u);
    const Color meadowPixel = Pixel(560, 360);
    EXPECT_GT(Brightness(meadowPixel), 0.3f);  // the meadow, not an empty view

    withCat = false;
    EXPECT_EQ(show(2), both);  // nothing rasterised again
    EXPECT_TRUE(Near(Pixel(560, 360), meadowPixel));
}

// A canvas drawn for the first time (a scene's first frame) has the pictures it shows made on
// worker threads side by side, and waits for them: none is rasterised on the main thread, and
// the frame shows them all.
TEST_F(DrawTest, ACanvasDrawnFirstHasItsPicturesMadeSideBySide) {
    renderer.SetClearColor(kBlack);
    const char* names[] = {"ui_button_green", "ui_button_red", "ui_popup", "icon_play"};
    for (int i = 0; i < 4; ++i)
        Box("Picture" + std::to_string(i), {160.f + 300.f * float(i), 360.f}, {200, 200})
            .gameObject()
            .AddComponent<UIImage>()
            .sprite = Sprite(names[i]);
    const std::uint64_t rasterised = renderer.SpriteRasterisations();
    h.Run(1);
    EXPECT_EQ(renderer.SpriteRasterisations(), rasterised);
    EXPECT_GE(renderer.SpritePrefetches(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(Brightness(Pixel(160 + 300 * i, 360)), 0.2f) << names[i] << " is drawn";
}

// A label in a view that grows open renders no text while its scale changes: the texture of
// the last still scale is drawn scaled, as large as the label is now. Once the scale holds
// still the label is rendered once, crisp at its new size.
TEST_F(DrawTest, AGrowingLabelIsRenderedOnlyOnceItHoldsStill) {
    renderer.SetClearColor(kBlack);
    RectTransform& layer = Box("Layer", {640, 360}, {1280, 720});
    UIText& label = CreateText(layer.gameObject(), "Label", "\u2588\u2588\u2588\u2588", 60);
    label.rectTransform().Place({0.5f, 0.5f}, {0, 0}, {600, 100});
    label.color = Color::White();
    layer.localScale = {0.5f, 0.5f};
    h.Run(2);
    // Half the block's width at full size, and points left and right of the centre.
    TextStyle style;
    style.size = 60.f;
    const float half = renderer.MeasureText(label.text, style).x / 2.f;
    ASSERT_GT(half, 40.f);
    TextCache& texts = renderer.Texts();
    const std::uint64_t rendered = texts.RenderedCount();
    auto inkAt = [&](float fraction) {
        return Brightness(Pixel(640 + int(fraction * half), 360)) > 1.5f;
    };
    EXPECT_TRUE(inkAt(0.4f));
    EXPECT_FALSE(inkAt(0.7f));
    for (float scale : {0.6f, 0.75f, 0.9f, 1.f}) {
        layer.localScale = {scale, scale};
        h.Run(1);
        EXPECT_EQ(texts.RenderedCount(), rendered) << "at " << scale;
    }
    EXPECT_TRUE(inkAt(0.7f)) << "drawn at the size of now";
    h.Run(2);
    EXPECT_EQ(texts.RenderedCount(), rendered + 1) << "crisp once still";
    EXPECT_TRUE(inkAt(0.7f));
    EXPECT_FALSE(inkAt(1.2f));
}

// A world view that grows open goes on drawing its world at its last still size (the one it
// was prepared at, here) until its size holds still: each size would make its pictures anew.
TEST_F(DrawTest, AGrowingWorldViewDrawsAtItsLastStillSize) {
    RectTransform& layer = Box("Layer", {640, 360}, {1280, 720});
    RectTransform& rect = Box(layer.gameObject(), "Clip", {640, 360}, {480, 270});
    UIWorldView& view = rect.gameObject().AddComponent<UIWorldView>();
    h.Run(1);
    canvas.PrepareHidden(rect.gameObject(), renderer);  // laid out at its full size
    view.NewWorld(1, [](Runtime& world) { world.CreateObject("Camera").AddComponent<Camera>(); });
    auto drawnAt = [&](float scale) {
        layer.localScale = {scale, scale};
        h.Run(1);
        view.StepWorld(1.f / 60.f);
        return view.World()->Module<Renderer>().RenderSize();
    };
    for (float scale : {0.5f, 0.7f, 0.9f, 1.1f})
        EXPECT_EQ(drawnAt(scale), (Int2{480, 270})) << "at " << scale;
    EXPECT_EQ(drawnAt(1.1f), (Int2{528, 297})) << "held still";
}

// A closed popup, under a moved and scaled layer, prepared while the screen is idle: its pictures
// are made on worker threads at the sizes it will draw them, its texts are rendered and kept until
// it opens, nothing of it shows meanwhile, and the frame that opens it rasterises nothing and
// renders no text.
TEST_F(DrawTest, AClosedPopupPreparedAheadOpensWithItsPicturesMade) {
    RectTransform& layer = Box("Layer", {700, 380}, {900, 500});
    layer.localScale = {0.5f, 0.5f};  // the popup is drawn half as large as laid out
    RectTransform& popup = Box(layer.gameObject(), "Popup", {450, 250}, {600, 400});
    UIImage& panel = popup.gameObject().AddComponent<UIImage>();
    panel.sprite = Sprite("ui_popup");
    panel.type = UIImage::Type::Sliced;
    RectTransform& button = Box(popup.gameObject(), "Button", {300, 300}, {260, 100});
    button.gameObject().AddComponent<UIImage>().sprite = Sprite("ui_button_green");
    CreateImage(button.gameObject(), "Icon", Sprite("icon_play")).rectTransform().Place(
        {0.5f, 0.5f}, {0, 0}, {48, 48});
    CreateText(popup.gameObject(), "Title", "Chọn độ khó", 40)
        .rectTransform()
        .Place({0.5f, 0.f}, {0, 20}, {500, 60});
    popup.gameObject().SetActive(false);
    h.Run(1);
    const Color before = Pixel(700, 380);

    canvas.PrepareHidden(popup.gameObject(), renderer);
    EXPECT_GE(renderer.SpritePrefetchesPending(), 3u);
    for (int i = 0; i < 500 && renderer.SpritePrefetchesPending() > 0; ++i) {
        SDL_Delay(2);
        h.Run(1);
    }
    h.Run(1);
    EXPECT_TRUE(Near(Pixel(700, 380), before)) << "nothing of the closed popup is drawn";

    h.Run(int(TextCache::kKeepFrames) + 60);  // the player looks at the screen a while

    const std::uint64_t rasterised = renderer.SpriteRasterisations();
    const std::uint64_t rendered = renderer.Texts().RenderedCount();
    popup.gameObject().SetActive(true);
    h.Run(1);
    EXPECT_EQ(renderer.SpriteRasterisations(), rasterised);
    EXPECT_EQ(renderer.Texts().RenderedCount(), rendered);
    EXPECT_FALSE(Near(Pixel(700, 380), before)) << "the popup shows";
}

}  // namespace
}  // namespace ui_test
