// Text: the cache renders a label once until it changes, the default font covers the
// Vietnamese texts, and world texts land at their anchor.
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/TextRenderer.h"

namespace render_test {
namespace {

TEST_F(RenderFixture, TextCacheRendersALabelOnceUntilItChanges) {
    Open();
    std::string text = "Điểm: 10";
    TextStyle style;
    style.size = 32.f;
    Color colour = kRed;
    renderer.AddOverlay(
        [&](Renderer& r) { r.DrawTextScreen(text, style, {10, 10, 400, 60}, colour); });
    TextCache& cache = renderer.Texts();

    h.Run(3);
    EXPECT_EQ(cache.RenderedCount(), 1u);
    EXPECT_EQ(cache.Size(), 1u);

    colour = kGreen;  // colours are applied when drawn: no new texture
    h.Run(1);
    EXPECT_EQ(cache.RenderedCount(), 1u);

    text = "Điểm: 11";
    h.Run(2);
    EXPECT_EQ(cache.RenderedCount(), 2u);

    style.size = 40.f;
    h.Run(1);
    EXPECT_EQ(cache.RenderedCount(), 3u);

    // Labels no longer shown are let go after a while; the one on screen stays.
    h.Run(int(TextCache::kKeepFrames) + 40);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.RenderedCount(), 3u);
}

// Measuring keeps no texture (a text fitted to its box is measured at several sizes); the
// size is the drawn one, and the size drawn gets its texture.
TEST_F(RenderFixture, MeasuredTextsHoldNoTextureUntilDrawn) {
    Open();
    TextStyle style;
    TextCache& cache = renderer.Texts();
    Vec2 sizes[3];
    for (int i = 0; i < 3; ++i) {
        style.size = 20.f + 10.f * float(i);
        sizes[i] = renderer.MeasureText("Level 2. Go, Mouse, go!", style, 300.f);
        EXPECT_GT(sizes[i].x, 0.f);
    }
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.Bytes(), 0u);
    renderer.AddOverlay([&](Renderer& r) {
        r.DrawTextScreen("Level 2. Go, Mouse, go!", style, {0, 0, 300, 200}, kRed);
    });
    style.wrap = true;
    h.Run(2);
    EXPECT_EQ(cache.Size(), 3u) << "the measured entry is the one drawn";
    EXPECT_EQ(cache.Bytes(), std::size_t(sizes[2].x * sizes[2].y * 4.f));
    EXPECT_EQ(renderer.MeasureText("Level 2. Go, Mouse, go!", style, 300.f), sizes[2]);
    EXPECT_EQ(cache.RenderedCount(), 4u);

    // Measured at three sizes and drawn at one in the same frame: three renders in all.
    renderer.AddOverlay([&](Renderer& r) {
        TextStyle fit = style;
        for (float size : {50.f, 45.f, 40.f}) {
            fit.size = size;
            r.MeasureText("Fitted", fit, 300.f);
        }
        r.DrawTextScreen("Fitted", fit, {0, 300, 300, 100}, kRed);
    });
    h.Run(1);
    EXPECT_EQ(cache.RenderedCount(), 7u);
}

TEST_F(RenderFixture, DefaultFontCoversVietnamese) {
    Font* font = renderer.DefaultFont();
    Font* bold = renderer.DefaultFont(true);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(bold, nullptr);
    // Every letter of the Vietnamese alphabet with its tone marks, upper and lower case.
    const char32_t letters[] = U"aàáảãạăằắẳẵặâầấẩẫậeèéẻẽẹêềếểễệiìíỉĩịoòóỏõọôồốổỗộơờớởỡợ"
                               U"uùúủũụưừứửữựyỳýỷỹỵđAÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬĐÊỀẾỂỄỆÔỒỐỔỖỘƠỜỚỞỠỢƯỪỨỬỮỰÝ—";
    for (Font* f : {font, bold}) {
        for (char32_t c : letters) {
            if (c == 0) continue;
            EXPECT_TRUE(TTF_GlyphIsProvided32(f->AtSize(24), Uint32(c))) << uint32_t(c);
        }
    }
    // Without a drawing target a text still measures.
    Vec2 size = renderer.MeasureText("Trò chơi mới — Đồng Ý", TextStyle{});
    EXPECT_GT(size.x, 100.f);
    EXPECT_GT(size.y, 20.f);
}

// A font is read whole when loaded: sizes opened later need no file, and a file that is not
// a font, or none, is refused at once.
TEST(FontTest, SizesOpenFromTheBytesReadAtLoad) {
    testing_support::TempDir dir;
    const std::string copy = dir.File("copy.ttf"), junk = dir.File("junk.ttf");
    std::filesystem::copy_file(Font::DefaultPath(false), copy);
    std::ofstream(junk) << "not a font";
    EXPECT_EQ(Font::Load(junk), nullptr);
    EXPECT_EQ(Font::Load(dir.File("missing.ttf")), nullptr);

    std::shared_ptr<Font> font = Font::Load(copy);
    ASSERT_NE(font, nullptr);
    std::filesystem::remove(copy);
    for (int px : {9, 24, 71}) {
        TTF_Font* face = font->AtSize(px);
        ASSERT_NE(face, nullptr) << px;
        int w = 0, h = 0;
        EXPECT_EQ(TTF_SizeUTF8(face, "Điểm", &w, &h), 0);
        EXPECT_GT(w, px) << px;
    }
}

// Past the open sizes' limit the size used longest ago is closed, not those in use: a dialog's
// sizes stay open while best-fit texts elsewhere try others.
TEST(FontTest, TheSizeUsedLongestAgoIsClosedFirst) {
    std::shared_ptr<Font> font = Font::Load(Font::DefaultPath(false));
    ASSERT_NE(font, nullptr);
    const int kept = 20, first = 21;
    font->AtSize(kept);
    const int last = first + int(Font::kMaxOpenSizes) - 1;  // two past the limit
    for (int px = first; px <= last; ++px) {
        font->AtSize(px);
        font->AtSize(kept);  // in use all along
    }
    EXPECT_FALSE(font->IsOpen(16)) << "the size opened at load, never used since";
    EXPECT_FALSE(font->IsOpen(first));
    for (int px : {kept, first + 1, last}) EXPECT_TRUE(font->IsOpen(px)) << px;
    EXPECT_NE(font->AtSize(first), nullptr) << "a closed size opens again";
}

TEST_F(RenderFixture, WorldTextSitsAtItsAnchor) {
    Open();
    MakeCamera(3.6f, {}, kBlack);  // 100 px per unit, origin at (640, 360)
    GameObject& o = h.rt.CreateObject("label");
    TextRenderer& t = o.AddComponent<TextRenderer>([](TextRenderer& r) {
        r.text = "█████";  // a full block: ink fills the glyph box
        r.size = 0.5f;
        r.anchor = TextAnchor::LowerLeft;
        r.color = kGreen;
    });
    h.Run(1);
    Bounds b = t.WorldBounds();
    EXPECT_NEAR(b.Min().x, 0.f, 1e-3);
    EXPECT_NEAR(b.Min().y, 0.f, 1e-3);
    EXPECT_GT(b.size.x, 1.f);
    EXPECT_TRUE(Near(Pixel({660, 345}), kGreen));  // up and right of the anchor
    EXPECT_TRUE(Near(Pixel({620, 375}), kBlack));  // down and left of it
}

}  // namespace
}  // namespace render_test
