// Collider geometry, changes at run time, queries, and the board's mass rebuilds.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct BoundsCase {
    const char* name;
    bool box;
    Vec2 sizeOrRadius;  // box size, or (radius, unused)
    Vec2 offset;
    Vec2 position;
    float rotation;
    Vec2 scale;
    Vec2 min, max;
};

class BoundsTest : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsTest, AnswersTheExactWorldRectangle) {
    const BoundsCase& p = GetParam();
    GameObject& o = h.rt.CreateObject("o");
    o.transform.SetPosition(p.position);
    o.transform.SetLocalRotation(p.rotation);
    o.transform.SetLocalScale(p.scale);
    Collider2D* c = nullptr;
    if (p.box)
        c = &o.AddComponent<BoxCollider2D>([&](BoxCollider2D& b) { b.size = p.sizeOrRadius; });
    else
        c = &o.AddComponent<CircleCollider2D>(
            [&](CircleCollider2D& b) { b.radius = p.sizeOrRadius.x; });
    c->SetOffset(p.offset);
    Bounds2D b = c->Bounds();
    EXPECT_NEAR(b.min.x, p.min.x, 1e-5f);
    EXPECT_NEAR(b.min.y, p.min.y, 1e-5f);
    EXPECT_NEAR(b.max.x, p.max.x, 1e-5f);
    EXPECT_NEAR(b.max.y, p.max.y, 1e-5f);
    EXPECT_NEAR(b.center.x, (p.min.x + p.max.x) / 2, 1e-5f);
    EXPECT_NEAR(b.size.y, p.max.y - p.min.y, 1e-5f);
    // The physics shape is the same rectangle: its edges are in, just past them is out.
    Vec2 mid = (p.min + p.max) * 0.5f;
    if (p.box && p.rotation == 0.f) {
        EXPECT_EQ(world.OverlapPoint({p.max.x - 0.001f, mid.y}), c);
        EXPECT_EQ(world.OverlapPoint({p.max.x + 0.001f, mid.y}), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BoundsTest,
    ::testing::Values(
        // A board wall: the parent at the origin, the rectangle placed by the offset.
        BoundsCase{"WallByOffset", true, {20, 1}, {0, 5.5f}, {}, 0, {1, 1}, {-10, 5}, {10, 6}},
        BoundsCase{"Scaled", true, {1, 2}, {1, 0}, {3, 3}, 0, {2, 0.5f}, {4, 2.5f}, {6, 3.5f}},
        BoundsCase{"Turned", true, {4, 2}, {}, {0, 0}, 90, {1, 1}, {-1, -2}, {1, 2}},
        BoundsCase{
            "Circle", false, {0.5f, 0}, {0, 1}, {2, 0}, 0, {1, 3}, {0.5f, 1.5f}, {3.5f, 4.5f}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsTest, OverlapPointFiltersByLayerAndSeesObjectsMovedByCode) {
    GameObject& a = Box("a", {0.f, 0.f}, {2.f, 2.f});
    GameObject& b = Box("b", {0.5f, 0.f}, {2.f, 2.f}, true);
    b.SetLayer(4);
    EXPECT_EQ(world.OverlapPointAll({0.f, 0.f}).size(), 2u);
    EXPECT_EQ(world.OverlapPoint({0.f, 0.f}, 1u << 4), b.GetComponent<Collider2D>());
    EXPECT_EQ(world.OverlapPoint({0.f, 0.f}, 1u << 3), nullptr);
    a.transform.SetPosition({10.f, 0.f});
    EXPECT_EQ(world.OverlapPoint({-0.8f, 0.f}), nullptr);
    EXPECT_EQ(world.OverlapPoint({10.f, 0.f}), a.GetComponent<Collider2D>());
}

// The trail grows one trigger box a cell at a time over the enemies it meets.
TEST_F(PhysicsTest, GrowingTriggerReportsAnEnemyOnceAndFieldWritesApplyToo) {
    GameObject& enemy = Ball("enemy", {3.f, 0.f}, {});
    auto& log = enemy.AddComponent<ContactLog>();
    GameObject& trail = h.rt.CreateObject("trail");
    auto& run = trail.AddComponent<BoxCollider2D>([](BoxCollider2D& b) { b.isTrigger = true; });
    for (int cells = 1; cells <= 6; ++cells) {
        run.SetSize({float(cells), 1.f});
        run.SetOffset({(cells - 1) * 0.5f, 0.f});
        Steps(1);
    }
    EXPECT_EQ(log.events, std::vector<std::string>{"Enter trail"});
    run.size = {2.f, 1.f};  // written directly: applied at the next step
    run.offset = {0.5f, 0.f};
    Steps(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"Enter trail", "Exit trail"}));
    EXPECT_NEAR(run.Bounds().max.x, 1.5f, 1e-6f);
}

TEST_F(PhysicsTest, WallTurnedIntoTriggerLetsTheBallThroughAndReportsIt) {
    GameObject& wall = Box("wall", {2.f, 0.f}, {1.f, 4.f});
    GameObject& ball = Ball("ball", {0.f, 0.f}, {5.f, 0.f}, 0.4f);
    auto& log = ball.AddComponent<ContactLog>();
    wall.GetComponent<Collider2D>()->SetIsTrigger(true);
    Steps(30);
    EXPECT_GT(ball.transform.Position().x, 2.5f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"Enter wall", "Exit wall"}));
    wall.GetComponent<Collider2D>()->SetIsTrigger(false);
    ball.transform.SetPosition({0.f, 0.f});
    Steps(30);
    EXPECT_EQ(log.Count("Hit wall"), 1);
}

// A capture replaces all wall rectangles at once: destroyed at the end of the frame, the new
// ones created in the same frame, either as children of the wall parent or as its components.
class RebuildTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RebuildTest, ThousandStaticCollidersComeAndGoInOneFrame) {
    const bool asChildren = GetParam();
    GameObject& walls = h.rt.CreateObject("walls");
    GameObject& ball = Ball("ball", {0.5f, 0.5f}, {3.f, 0.f}, 0.3f);
    auto& log = ball.AddComponent<ContactLog>();
    auto build = [&](float shift) {
        for (int i = 0; i < 1000; ++i) {
            Vec2 cell{float(i % 40 - 20) + shift, float(i / 40) + 2.f};
            if (i == 0) cell = {3.f, 0.5f};  // one in the ball's way
            if (asChildren)
                Box("cell", cell, {1.f, 1.f}, false, &walls);
            else
                walls.AddComponent<BoxCollider2D>([&](BoxCollider2D& b) { b.offset = cell; });
        }
    };
    auto clear = [&] {
        if (asChildren)
            for (GameObject* ch : walls.Children()) h.rt.Destroy(*ch);
        else
            for (const auto& comp : walls.Components()) h.rt.Destroy(*comp);
    };
    build(0.f);
    EXPECT_EQ(world.ColliderCount(), 1001u);
    Steps(40);
    EXPECT_EQ(log.Count("Hit " + std::string(asChildren ? "cell" : "walls")), 1);
    for (int round = 0; round < 3; ++round) {
        clear();
        build(0.5f);
        Steps(1);
        EXPECT_EQ(world.ColliderCount(), 1001u);
        // The ball's body, and one per cell object or one per group of the walls' colliders.
        constexpr std::size_t kGroup = PhysicsWorld::kStaticGroupSize;
        EXPECT_EQ(world.BodyCount(), asChildren ? 1001u : 1u + (1000u + kGroup - 1) / kGroup);
    }
    clear();
    Steps(1);
    EXPECT_EQ(world.ColliderCount(), 1u);
    h.rt.Destroy(walls);
    h.rt.Destroy(ball);
    Steps(1);
    EXPECT_EQ(world.BodyCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Layout, RebuildTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Children" : "Components"; });

}  // namespace
}  // namespace physics_test
