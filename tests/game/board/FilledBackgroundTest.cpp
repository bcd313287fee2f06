// The picture behind the board covers the window whatever its shape.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/FilledBackground.h"
#include "game/hero/MyUtils.h"
#include "support/Harness.h"

using namespace engine;

namespace {

SpritePtr Picture(const std::string& name, Vec2 size) {
    Sprite::Definition d;
    d.name = name;
    d.file = name + ".svg";
    d.sourcePixels = {int(size.x * 100), int(size.y * 100)};  // known: no file is read
    d.size = size;
    return Sprite::Create(d);
}

class FilledBackgroundTest : public ::testing::Test {
protected:
    testing_support::Headless h;
    SpriteRenderer* pic = nullptr;
    FilledBackground* bg = nullptr;

    // The background with its candidates, and a camera 10 units high on a 16:9 screen.
    void Make(std::vector<SpritePtr> assets, SpritePtr shown = nullptr) {
        h.rt.CreateObject("Camera").AddComponent<Camera>();
        GameObject& o = h.rt.CreateObject("Background");
        pic = &o.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.sprite = shown; });
        bg = &o.AddComponent<FilledBackground>([&](FilledBackground& f) {
            f.m_spriteAssets = std::move(assets);
            f.m_spriteObject = pic;
        });
        h.Run(1);  // the first picture is shown before the first frame
    }
};

TEST_F(FilledBackgroundTest, PictureCoversTheWindowWithItsAspectKept) {
    Make({Picture("first", {16.f, 9.f})});
    const Vec2 window = MyUtils::WindowSizeInWorld(h.rt);
    ASSERT_NEAR(window.y, 10.f, 1e-4f);
    ASSERT_NEAR(window.x, 10.f * 16.f / 9.f, 1e-3f);
    EXPECT_NEAR(pic->transform().LocalScale().x, 10.f / 9.f, 1e-4f) << "shown at the start";

    for (Vec2 size : {Vec2{4.f, 8.f}, Vec2{40.f, 5.f}, Vec2{30.f, 30.f}, Vec2{1.f, 0.5f}}) {
        bg->m_spriteAssets = {Picture("p", size)};
        bg->ChangeSprite();
        const Vec2 covered = pic->WorldBounds().size;
        EXPECT_GE(covered.x, window.x - 1e-3f) << size.x << " x " << size.y;
        EXPECT_GE(covered.y, window.y - 1e-3f) << size.x << " x " << size.y;
        EXPECT_NEAR(std::min(covered.x / window.x, covered.y / window.y), 1.f, 1e-4f)
            << "it just covers the window in one direction";
        EXPECT_NEAR(covered.x / covered.y, size.x / size.y, 1e-3f);
        EXPECT_EQ(pic->transform().LocalScale().x, pic->transform().LocalScale().y);
    }
}

TEST_F(FilledBackgroundTest, EachChangePicksOneOfTheCandidates) {
    const std::vector<SpritePtr> assets = {Picture("a", {16.f, 9.f}), Picture("b", {8.f, 8.f}),
                                           Picture("c", {9.f, 16.f})};
    Make(assets);
    std::set<std::string> shown;
    for (int i = 0; i < 60; ++i) {
        bg->ChangeSprite();
        ASSERT_TRUE(pic->sprite);
        shown.insert(pic->sprite->Name());
    }
    EXPECT_EQ(shown, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(FilledBackgroundTest, WithoutCandidatesTheCurrentPictureIsKeptAndScaled) {
    SpritePtr current = Picture("current", {4.f, 8.f});
    Make({}, current);
    pic->transform().SetLocalScale({3.f, 3.f});
    bg->ChangeSprite();
    EXPECT_EQ(pic->sprite, current);
    EXPECT_NEAR(pic->transform().LocalScale().x, 10.f * 16.f / 9.f / 4.f, 1e-3f);

    pic->sprite = nullptr;  // nothing to measure: the scale goes back to 1
    bg->ChangeSprite();
    EXPECT_EQ(pic->transform().LocalScale(), Vec2(1.f, 1.f));
}

// The pictures of the next level are made ahead only while asked for (the level-complete
// dialog), each at the size it will cover the window; once one is picked the others hold
// no memory, and the picked one is drawn without being rasterised on the main thread.
TEST(FilledBackgroundAhead, OthersAreMadeOnlyWhenAskedAndReleasedWhenNotPicked) {
    testing_support::Headless h;
    testing_support::TempDir tmp;
    Renderer& renderer = h.rt.Module<Renderer>();
    RenderOptions o;
    o.headless = true;
    ASSERT_TRUE(renderer.Open(o));  // 1280 x 720
    std::vector<SpritePtr> assets;
    for (const char* name : {"wide", "square", "tall"}) {
        const bool wide = name[0] == 'w', tall = name[0] == 't';
        const int w = tall ? 900 : wide ? 1600 : 1000, hgt = wide ? 900 : tall ? 1600 : 1000;
        Sprite::Definition d;
        d.name = name;
        d.file = tmp.File(std::string(name) + ".svg");
        std::ofstream(d.file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w
                              << "\" height=\"" << hgt << "\"><rect width=\"" << w
                              << "\" height=\"" << hgt << "\" fill=\"#FF0000\"/></svg>";
        d.size = {float(w) / 100.f, float(hgt) / 100.f};
        assets.push_back(Sprite::Create(d));
    }
    h.rt.CreateObject("Camera").AddComponent<Camera>();  // 10 units high
    GameObject& obj = h.rt.CreateObject("Background");
    SpriteRenderer& pic = obj.AddComponent<SpriteRenderer>();
    FilledBackground& bg = obj.AddComponent<FilledBackground>([&](FilledBackground& f) {
        f.m_spriteAssets = assets;
        f.m_spriteObject = &pic;
    });
    auto settle = [&] {
        for (int i = 0; i < 1000 && renderer.SpritePrefetchesPending() > 0; ++i) {
            SDL_Delay(2);
            h.Run(1);
        }
        h.Run(1);
    };
    h.Run(2);
    bg.Cover();  // as after a change of the window
    h.Run(1);
    EXPECT_EQ(renderer.SpritePrefetches(), 0u) << "nothing is made ahead unasked";

    const std::size_t window = 1280u * 720u * 4u;
    for (int level = 0; level < 4; ++level) {
        const SpritePtr shown = pic.sprite;
        const std::uint64_t asked = renderer.SpritePrefetches();
        bg.PrefetchOthers();
        EXPECT_EQ(renderer.SpritePrefetches(), asked + 2) << level;
        settle();
        // Each covers the window just: the wide one 1280 wide, the others 1280 on their short
        // side, so the texture holds at least the window.
        EXPECT_GE(renderer.SpriteTextureBytes(), 3 * window) << level;
        const std::uint64_t rasterised = renderer.SpriteRasterisations();
        bg.ChangeSprite();
        h.Run(1);
        EXPECT_EQ(renderer.SpriteRasterisations(), rasterised) << level;
        if (pic.sprite == shown) continue;
        EXPECT_EQ(renderer.SpriteTextureCount(), 1u) << level << ": the others are released";
        EXPECT_TRUE(renderer.ReadPixel(1270, 710).r > 0.9f) << level;
    }

    // A scene's first frame picks twice (its start, then the level start): the second pick
    // still finds its picture made ahead.
    for (int level = 0; level < 6; ++level) {
        bg.PrefetchOthers();
        settle();
        const std::uint64_t rasterised = renderer.SpriteRasterisations();
        bg.ChangeSprite();
        bg.ChangeSprite();
        h.Run(1);
        EXPECT_EQ(renderer.SpriteRasterisations(), rasterised) << level;
        EXPECT_EQ(renderer.SpriteTextureCount(), 1u) << level;
    }
}

}  // namespace
