// The board's coordinates, cell writes and level start.
#include <cmath>
#include <functional>
#include <limits>

#include "BoardScene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/FilledBackground.h"

namespace board_test {
namespace {

struct Geometry {
    int width, height;
    Vec2 initial;      // centre of cell (0, 0)
    Vec2 lastCell;     // centre of cell (width - 1, height - 1)
    Vec3 mapPosition;  // where the tile map stands
};

class BoardGeometry : public BoardScene, public ::testing::WithParamInterface<Geometry> {};

TEST_P(BoardGeometry, CellCentresTileMapAndEmptyBoard) {
    const Geometry g = GetParam();
    Build({.width = g.width, .height = g.height});
    EXPECT_EQ(grid->InitialPosition(), g.initial);
    EXPECT_EQ(grid->CoordToPosition(g.width - 1, g.height - 1), Vec3(g.lastCell));
    EXPECT_EQ(grid->CoordToPosition(-1, g.height), Vec3(g.initial + Vec2(-1.f, -float(g.height))))
        << "cells off the board answer where they would be";
    EXPECT_EQ(map->transform().Position(), g.mapPosition);

    EXPECT_EQ(CellsWith(CellState::Captured), 2 * g.width + 2 * g.height - 4);
    EXPECT_EQ(CellsWith(CellState::Empty), (g.width - 2) * (g.height - 2));
    // Board row 0 is the top tile-map row.
    EXPECT_EQ(map->GetTile({0, g.height - 1}), &grid->m_capturedCellTile);
    EXPECT_EQ(map->GetTile({1, g.height - 2}), &grid->m_emptyCellTile);
    EXPECT_EQ(map->GetTile({g.width - 1, 0}), &grid->m_capturedCellTile);
    EXPECT_EQ(map->TileCount(), g.width * g.height);
    // Cell centres land on the tile map's cells.
    EXPECT_EQ(map->WorldToCell(Center(1, 1)), Int2(1, g.height - 2));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, BoardGeometry,
    ::testing::Values(Geometry{20, 12, {-9.5f, 5.5f}, {9.5f, -5.5f}, {-10.f, -6.f, 0.f}},
                      Geometry{5, 5, {-2.f, 2.f}, {2.f, -2.f}, {-2.5f, -2.5f, 0.f}}));

TEST_F(BoardScene, ContainingCellOfAPointIsClampedToTheBoard) {
    Build();  // 20 x 12: the left edge is x = -10, the top edge y = 6
    struct Case {
        Vec2 pos;
        Int2 cell;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {
             Case{{-6.f, 3.f}, {4, 3}},      // on the borders of columns 3|4 and rows 2|3
             Case{{-6.01f, 3.01f}, {3, 2}},  // just left of and above them
             Case{{9.99f, -5.99f}, {19, 11}},
             Case{{100.f, 100.f}, {19, 0}},
             Case{{-100.f, -100.f}, {0, 11}},
             Case{{1e30f, -1e30f}, {19, 11}},
             Case{{nan, nan}, {0, 0}},
         }) {
        EXPECT_EQ(grid->PositionToCoord(c.pos, false), c.cell) << c.pos.x << ", " << c.pos.y;
    }
}

TEST_F(BoardScene, HeroCellChangesOnlyAtTheNextCellCentre) {
    Build();
    using D = Nomper::Direction;
    struct Case {
        D dir;
        Vec2 offset;  // from the centre of cell (6, 5)
        Int2 cell;
    };
    for (const Case& c : {
             Case{D::Left, {-0.3f, 0.f}, {6, 5}},  // still in column 6 while moving left
             Case{D::Right, {0.3f, 0.f}, {6, 5}},
             Case{D::Right, {-0.3f, 0.f}, {5, 5}},  // moving right it has not reached 6 yet
             Case{D::Up, {0.f, 0.3f}, {6, 5}},
             Case{D::Down, {0.f, -0.3f}, {6, 5}},
             Case{D::Down, {0.f, 0.3f}, {6, 4}},
             Case{D::None, {0.f, 0.f}, {6, 5}},
         }) {
        hero->SetCurrentDirection(c.dir);
        EXPECT_EQ(grid->PositionToCoord(Center(6, 5) + c.offset, true), c.cell)
            << "direction " << int(c.dir) << " offset " << c.offset.x << ", " << c.offset.y;
    }

    // In auto-run off captured ground the last movement decides, not the held button.
    hero->m_isAutoRunConfig = true;
    hero->SetCurrentDirection(D::None);
    hero->SetCurrentMoveDir(Vec2::Left());
    hero->transform().SetPosition(Center(6, 5));
    ASSERT_TRUE(hero->IsAutoRun());
    EXPECT_EQ(grid->PositionToCoord(Center(6, 5) + Vec2{-0.3f, 0.f}, true), Int2(6, 5));
    hero->SetCurrentMoveDir(Vec2::Right());
    EXPECT_EQ(grid->PositionToCoord(Center(6, 5) + Vec2{-0.3f, 0.f}, true), Int2(5, 5));
    // On captured ground auto-run does not apply: the (absent) held button decides.
    hero->SetCurrentMoveDir(Vec2::Left());
    hero->transform().SetPosition(Center(0, 5));
    ASSERT_FALSE(hero->IsAutoRun());
    EXPECT_EQ(grid->PositionToCoord(Center(6, 5) + Vec2{-0.3f, 0.f}, true), Int2(5, 5));
}

TEST_F(BoardScene, ClampKeepsTheCentreOnCellCentresAndZ) {
    Build();
    Transform& t = hero->transform();
    t.SetPosition({100.f, 100.f, 3.f});
    grid->ClampPosition(t);
    EXPECT_EQ(t.Position(), Vec3(9.5f, 5.5f, 3.f));
    t.SetPosition({-100.f, -100.f, 0.f});
    grid->ClampPosition(t);
    EXPECT_EQ(t.Position(), Vec3(-9.5f, -5.5f, 0.f));
    t.SetPosition({1.25f, -2.75f, 0.f});
    grid->ClampPosition(t);
    EXPECT_EQ(t.Position(), Vec3(1.25f, -2.75f, 0.f));
}

TEST_F(BoardScene, RandomPositionsAreInteriorCellCentres) {
    Build();
    Int2 lo{100, 100}, hi{-1, -1};
    for (int i = 0; i < 2000; ++i) {
        Vec2 p = grid->RandomPosition();
        Int2 c = grid->PositionToCoord(p, false);
        ASSERT_EQ(Center(c.x, c.y), p) << "a cell centre";
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    EXPECT_EQ(lo, Int2(1, 1));
    EXPECT_EQ(hi, Int2(18, 10));
}

TEST_F(BoardScene, RandomPositionOnTheSmallestBoardIsItsOnlyInteriorCell) {
    Build({.width = 3, .height = 3});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(grid->RandomPosition(), Vec2(0.f, 0.f));
}

TEST_F(BoardScene, CellWritesSkipCellsAlreadyInThatState) {
    Build();
    const Tile marker;
    grid->SetTile(0, 0, &marker);
    grid->SetCapturedCell(0, 0);
    EXPECT_EQ(TileAt(0, 0), &marker) << "a captured cell gets no new tile";
    grid->SetTile(3, 3, &marker);
    grid->SetEmptyCell(3, 3);
    EXPECT_EQ(TileAt(3, 3), &marker) << "a free cell gets no new tile";

    grid->SetCapturedCell(3, 3);
    EXPECT_EQ(State(3, 3), CellState::Captured);
    EXPECT_EQ(TileAt(3, 3), &grid->m_capturedCellTile);
    grid->SetEmptyCell(3, 3);
    EXPECT_EQ(State(3, 3), CellState::Empty);
    EXPECT_EQ(TileAt(3, 3), &grid->m_emptyCellTile);
}

// Calls a function when its object is first shown.
class ShowProbe : public Component {
public:
    std::function<void()> onShow;
    void OnEnable() override {
        if (onShow) onShow();
    }
};

TEST_F(BoardScene, LevelStartRunsItsStepsInOrder) {
    Build();
    gameplay->percentageToWin = 1;  // every power-up threshold is 0: reached by the first count
    gameplay->levels[0].numberPowerups = 2;
    gameplay->levels[0].numberBouncerGhosts = 2;
    powerups->m_spawnDelay = {0.1f, 0.2f};
    powerups->m_powerupPrefabs = {[](GameObject& o) { o.SetName("PowerUp"); }};

    // What a placed enemy finds: the board rebuilt, its progress shown, the hero home, the
    // power-up schedule drawn and already reached, and no dialog open yet.
    int placed = 0;
    ghosts->m_bouncerGhostPrefab = [&](GameObject& o) {
        o.AddComponent<BaseGhost>();
        ++placed;
        EXPECT_EQ(CellsWith(CellState::Captured), 2 * 20 + 2 * 12 - 4);
        EXPECT_EQ(menu->ProgressText(), "0/1%");
        EXPECT_EQ(hero->transform().Position(), Vec3(grid->InitialPosition()));
        EXPECT_TRUE(powerups->PowerupSpawnTimes().empty());
        EXPECT_FALSE(dialogs[0]->ActiveSelf());
    };
    // The background, changed after the start dialog has opened.
    h.rt.CreateObject("Camera").AddComponent<Camera>();
    GameObject& bg = h.rt.CreateObject("Background");
    Sprite::Definition picture;
    picture.name = "bg";
    picture.file = "bg.svg";
    picture.sourcePixels = {1600, 900};  // known: no file is read
    picture.size = {16.f, 9.f};
    auto& pic = bg.AddComponent<SpriteRenderer>(
        [&](SpriteRenderer& r) { r.sprite = Sprite::Create(picture); });
    bg.AddComponent<FilledBackground>([&](FilledBackground& f) { f.m_spriteObject = &pic; });
    h.Run(1);
    bg.transform.SetLocalScale({7.f, 7.f});

    // A level in progress: a dirty board, a trail, a previous enemy and power-up, hero away.
    for (int w = 1; w < 10; ++w) grid->SetCapturedCell(w, 3);
    grid->SetCapturingCell(Center(12, 4));
    GameObject& oldGhost = AddGhost(Center(5, 5));
    GameObject& oldPowerUp = h.rt.CreateObject("OldPowerUp", &powerups->gameObject());
    hero->transform().SetPosition(Center(8, 8));
    dialogs[0]->SetActive(false);
    int ghostsAtDialog = -1;
    float scaleAtDialog = 0.f;
    dialogs[0]->AddComponent<ShowProbe>([&](ShowProbe& p) {
        p.onShow = [&] {
            ghostsAtDialog = placed;
            scaleAtDialog = bg.transform.LocalScale().x;
        };
    });

    grid->StartLevel();

    EXPECT_EQ(placed, 2);
    EXPECT_EQ(ghostsAtDialog, 2) << "the enemies are placed before the start dialog opens";
    EXPECT_EQ(scaleAtDialog, 7.f) << "the background changes after the dialog opens";
    EXPECT_NE(bg.transform.LocalScale().x, 7.f);
    EXPECT_TRUE(dialogs[0]->ActiveSelf());
    EXPECT_EQ(h.rt.Clock().TimeScale(), 1.f) << "the start dialog does not pause";
    EXPECT_TRUE(oldGhost.IsDestroyRequested());
    EXPECT_TRUE(oldPowerUp.IsDestroyRequested());
    EXPECT_EQ(grid->PrevPercentage(), 0.f);

    h.RunFor(0.3f);
    int powerUps = 0;
    for (GameObject* o : powerups->gameObject().Children()) powerUps += o->Name() == "PowerUp";
    EXPECT_EQ(powerUps, 2) << "both thresholds were reached by the new board's first count";
    EXPECT_EQ(ghosts->gameObject().Children().size(), 2u);
}


// Mistakes in using the board stop a debug build at once, naming the mistake, instead of
// writing a neighbouring cell or reading past the board.
class BoardContracts : public BoardScene {};

TEST_F(BoardContracts, OutOfRangeCellsAndCallsOutOfOrderAssert) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are compiled out";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Build({.width = 6, .height = 5});
    struct Case {
        const char* name;
        std::function<void(MyGrid&)> mistake;
        const char* message;
    };
    const Case cases[] = {
        {"a column past the row",
         [](MyGrid& g) {
             MyGrid::StateMatrix m(3, 3);
             m[0][3] = g.CellsState()[0][0];  // would write cell (0, 1)
         },
         "column outside the matrix"},
        {"a cell off the matrix", [](MyGrid&) { MyGrid::StateMatrix(3, 3).At({-1, 0}); },
         "Matrix::At: cell outside the matrix"},
        {"a cell off the board", [](MyGrid& g) { g.SetCapturedCell(6, 0); },
         "MyGrid::SetCapturedCell: cell outside the board"},
        {"a tile off the board", [](MyGrid& g) { g.SetTile(0, 5, nullptr); },
         "MyGrid::SetTile: cell outside the board"},
        {"walls before the board is rebuilt at a new size",
         [](MyGrid& g) {
             g.m_width = 8;
             g.CreateColliders(false);
         },
         "MyGrid::CreateColliders: the board is not built at its size"},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.mistake(*grid), c.message) << c.name;
#endif
}

}  // namespace
}  // namespace board_test
