// The tile map: block writes read back cell by cell, and the cells in pixels, through the
// cached map texture (a small map) and cell by cell (a map too large for one texture).
#include "RenderFixture.h"
#include "engine/render/Tilemap.h"

namespace render_test {
namespace {

TEST(TilemapCells, BlockWriteIsRowMajorFromTheBottomRowAndReadsBack) {
    testing_support::Headless h;
    Tilemap& map = h.rt.CreateObject("map").AddComponent<Tilemap>();
    Tile a, b;
    std::vector<const Tile*> tiles;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) tiles.push_back((i + j) % 2 ? &a : (j == 2 ? nullptr : &b));
    map.SetTilesBlock({-1, 2, 4, 3}, tiles);

    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(map.GetTile({-1 + i, 2 + j}), tiles[size_t(i + j * 4)]) << i << "," << j;
    EXPECT_EQ(map.GetTile({3, 2}), nullptr);
    EXPECT_EQ(map.GetTile({-1, 1}), nullptr);
    EXPECT_EQ(map.TileCount(), 10);
    EXPECT_EQ(map.CellBounds(), (IntRect{-1, 2, 4, 3}));

    // Single writes outside the block grow the map and keep what was there.
    map.SetTile({5, -3}, &a);
    EXPECT_EQ(map.GetTile({5, -3}), &a);
    EXPECT_EQ(map.GetTile({0, 2}), &a);
    EXPECT_EQ(map.CellBounds(), (IntRect{-1, -3, 7, 8}));
    map.SetTile({5, -3}, nullptr);
    map.SetTile({0, 2}, nullptr);
    EXPECT_EQ(map.TileCount(), 9);

    map.transform().SetPosition({-2.f, -1.5f, 0.f});
    EXPECT_EQ(map.WorldToCell({-1.5f, -1.2f}), (Int2{0, 0}));
    EXPECT_EQ(map.CellCenterWorld({1, 1}), (Vec2{-0.5f, 0.f}));

    map.ClearAllTiles();
    EXPECT_EQ(map.TileCount(), 0);
    EXPECT_EQ(map.GetTile({1, 2}), nullptr);
}

// 1280 x 720, orthographic size 1.5: 240 pixels per cell, world origin at (640, 360). The map
// sits at (-2, -1.5) so that cell (i, j) is centred on screen at (280 + 240 i, 600 - 240 j).
struct MapCase {
    const char* name;
    int width, height;  // a 4 x 3 map fits one texture; 200 x 200 cells of 240 px do not
};

class TilemapPixels : public RenderFixture, public ::testing::WithParamInterface<MapCase> {};

TEST_P(TilemapPixels, CellsShowTheirTilesAndChangesAppearNextFrame) {
    Open();
    MakeCamera(1.5f, {}, kBlack);
    Tile red{OneColourSprite("red", "#FF0000")}, green{OneColourSprite("green", "#00FF00")};
    Tile halfBlue{OneColourSprite("halfblue", "#0000FF", {1, 1}, {0.5f, 0.5f}, 0.5f)};
    Tilemap& map = h.rt.CreateObject("map").AddComponent<Tilemap>();
    map.transform().SetPosition({-2.f, -1.5f, 0.f});
    int w = GetParam().width, ht = GetParam().height;
    std::vector<const Tile*> tiles(size_t(w * ht), &green);
    tiles[0] = &red;                    // cell (0, 0), bottom-left
    tiles[size_t(3 + 2 * w)] = nullptr; // cell (3, 2), top-right of the view: empty
    tiles[size_t(1 + 1 * w)] = &halfBlue;
    map.SetTilesBlock({0, 0, w, ht}, tiles);
    auto centre = [](int i, int j) { return Vec2{280.f + 240.f * i, 600.f - 240.f * j}; };

    h.Run(1);
    EXPECT_TRUE(Near(Pixel(centre(0, 0)), kRed));
    EXPECT_TRUE(Near(Pixel(centre(1, 0)), kGreen));
    EXPECT_TRUE(Near(Pixel(centre(3, 2)), kBlack));
    EXPECT_TRUE(Near(Pixel(centre(1, 1)), {0, 0, 0.5f, 1}));  // half blue over black
    // Cell edges meet without a gap.
    EXPECT_TRUE(Near(Pixel({400.f, 600.f}), kGreen));
    EXPECT_TRUE(Near(Pixel({399.f, 600.f}), kRed));

    map.SetTile({0, 0}, &green);
    map.SetTile({3, 2}, &red);
    map.color = {1, 1, 1, 1};
    h.Run(1);
    EXPECT_TRUE(Near(Pixel(centre(0, 0)), kGreen));
    EXPECT_TRUE(Near(Pixel(centre(3, 2)), kRed));

    map.ClearAllTiles();
    h.Run(1);
    EXPECT_TRUE(Near(Pixel(centre(3, 2)), kBlack));
}

INSTANTIATE_TEST_SUITE_P(Maps, TilemapPixels,
                         ::testing::Values(MapCase{"CachedTexture", 4, 3},
                                           MapCase{"VisibleCellsOnly", 200, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, MapTextureIsRedrawnOnlyWhenTheViewScaleChanges) {
    Open();
    Camera& cam = MakeCamera(12.f, {}, kBlack);
    Tile green{OneColourSprite("green", "#00FF00")};
    Tilemap& map = h.rt.CreateObject("map").AddComponent<Tilemap>();
    map.transform().SetPosition({-20.f, -12.f, 0.f});
    map.SetTilesBlock({0, 0, 40, 24}, std::vector<const Tile*>(40 * 24, &green));
    h.Run(3);
    map.SetTile({5, 5}, nullptr);  // one cell: patched in place
    h.Run(1);
    EXPECT_EQ(map.CacheRebuilds(), 1u);
    EXPECT_TRUE(Near(Pixel(cam.WorldToScreenPoint(map.CellCenterWorld({5, 5}))), kBlack));
    cam.orthographicSize = 13.f;
    h.Run(2);
    EXPECT_EQ(map.CacheRebuilds(), 2u);
    EXPECT_TRUE(Near(Pixel(cam.WorldToScreenPoint(map.CellCenterWorld({5, 5}))), kBlack));
    EXPECT_TRUE(Near(Pixel(cam.WorldToScreenPoint(map.CellCenterWorld({6, 5}))), kGreen));
}

}  // namespace
}  // namespace render_test
