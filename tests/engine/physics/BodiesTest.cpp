// Bodies entering and leaving the world, colliders finding their body, moving by code.
#include "PhysicsFixture.h"

#include <functional>
#include <utility>

namespace physics_test {
namespace {

TEST_F(PhysicsTest, DeactivatedBodyLeavesTheWorldAndComesBackWithItsVelocity) {
    GameObject& ball = Ball("ball", {0.f, 0.f}, {5.f, 0.f});
    GameObject& blocker = Ball("blocker", {-3.f, 0.f}, {});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    Steps(10);
    Vec3 at = ball.transform.Position();
    EXPECT_NEAR(at.x, 1.f, 1e-4f);

    ball.SetActive(false);
    EXPECT_FALSE(rb->IsInWorld());
    EXPECT_EQ(world.BodyCount(), 1u);
    EXPECT_EQ(rb->Velocity(), Vec2(5.f, 0.f));
    Steps(10);
    EXPECT_EQ(ball.transform.Position(), at);

    // Placed elsewhere while out of the world: it comes back there, still moving.
    ball.transform.SetPosition({-6.f, 0.f});
    ball.SetActive(true);
    EXPECT_TRUE(rb->IsInWorld());
    Steps(30);
    // An elastic hit of equal masses hands the whole velocity over.
    EXPECT_NEAR(rb->Velocity().x, 0.f, 1e-3f);
    EXPECT_NEAR(blocker.GetComponent<Rigidbody2D>()->Velocity().x, 5.f, 1e-3f);
}

// Colliders on child objects belong to the body above them, whichever woke first.
class ChildColliderTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ChildColliderTest, MovesWithTheParentBodyAndReportsToBothObjects) {
    const bool bodyFirst = GetParam();
    GameObject& hero = h.rt.CreateObject("hero");
    GameObject& feet = h.rt.CreateObject("feet", &hero);
    feet.transform.SetLocalPosition({0.f, -1.f});
    auto addBody = [&] { hero.AddComponent<Rigidbody2D>().SetVelocity({4.f, 0.f}); };
    if (bodyFirst) addBody();
    auto& box = feet.AddComponent<BoxCollider2D>([](BoxCollider2D& b) { b.isTrigger = true; });
    if (!bodyFirst) addBody();
    auto& heroLog = hero.AddComponent<ContactLog>();
    auto& feetLog = feet.AddComponent<ContactLog>();
    Box("coin", {2.f, -1.f}, {0.5f, 0.5f}, true);

    EXPECT_EQ(box.AttachedRigidbody(), hero.GetComponent<Rigidbody2D>());
    EXPECT_EQ(world.BodyCount(), 2u) << "the hero's body and the coin's";
    Steps(25);  // 2 units
    EXPECT_NEAR(feet.transform.Position().x, 2.f, 1e-3f);
    EXPECT_EQ(heroLog.events, std::vector<std::string>{"Enter coin"});
    EXPECT_EQ(feetLog.events, std::vector<std::string>{"Enter coin"});

    // Taken from under the hero it stays behind, a static collider; put back, it rides again.
    feet.SetParent(nullptr);
    Steps(5);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    EXPECT_NEAR(feet.transform.Position().x, 2.f, 1e-3f);
    EXPECT_EQ(world.BodyCount(), 3u);
    feet.SetParent(&hero);
    Steps(1);
    EXPECT_EQ(box.AttachedRigidbody(), hero.GetComponent<Rigidbody2D>());
    EXPECT_EQ(world.BodyCount(), 2u);

    // Without its body the collider stays in the world as a static one.
    hero.GetComponent<Rigidbody2D>()->SetEnabled(false);
    EXPECT_TRUE(box.IsInWorld());
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    Vec3 stays = feet.transform.Position();
    Steps(10);
    EXPECT_EQ(feet.transform.Position(), stays);
}

INSTANTIATE_TEST_SUITE_P(Order, ChildColliderTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "BodyFirst" : "ColliderFirst";
                         });

TEST_F(PhysicsTest, MovePositionGetsThereInOneStepUnlessAWallIsInTheWay) {
    GameObject& hero = Ball("hero", {0.f, 0.f}, {0.f, 1.f}, 0.2f);
    auto& log = hero.AddComponent<ContactLog>();
    Box("coin", {1.6f, 0.f}, {0.2f, 0.2f}, true);
    Box("wall", {0.f, -1.f}, {1.f, 0.2f});  // top face at y = -0.9
    auto* rb = hero.GetComponent<Rigidbody2D>();
    rb->MovePosition({1.6f, 0.f});
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 1.6f, 1e-4f);
    EXPECT_NEAR(rb->Position().y, 0.f, 1e-4f) << "the move replaces the velocity for one step";
    EXPECT_EQ(hero.transform.Position().XY(), rb->Position());
    EXPECT_EQ(rb->Velocity(), Vec2(0.f, 1.f));
    EXPECT_EQ(log.events, std::vector<std::string>{"Enter coin"}) << "reported after that step";

    hero.transform.SetPosition({0.f, 0.f});
    rb->MovePosition({0.f, -1.8f});  // through the wall
    Steps(1);
    EXPECT_GT(rb->Position().y, -0.9f + 0.2f - 0.02f);
    EXPECT_EQ(log.Count("Hit wall"), 1);
}

TEST_F(PhysicsTest, StaticColliderMovedByCodeStopsBallsWhereItIsNow) {
    GameObject& wall = Box("wall", {0.f, 10.f}, {1.f, 4.f});
    GameObject& ball = Ball("ball", {0.f, 0.f}, {5.f, 0.f});
    Steps(1);
    wall.transform.SetPosition({3.f, 0.f});
    Steps(30);
    EXPECT_LT(ball.GetComponent<Rigidbody2D>()->Velocity().x, 0.f);
    EXPECT_LT(ball.transform.Position().x, 2.5f);
}

// The static colliders of one object share bodies: each follows the object, and one added
// after the object moved lands where the object is now.
TEST_F(PhysicsTest, StaticCollidersOfOneObjectFollowItAndNewOnesLandWhereItIsNow) {
    GameObject& wall = h.rt.CreateObject("wall");
    wall.transform.SetPosition({0.f, 100.f});
    std::vector<BoxCollider2D*> boxes;
    for (int i = 0; i < 40; ++i)  // more than two bodies' worth
        boxes.push_back(&wall.AddComponent<BoxCollider2D>(
            [&](BoxCollider2D& b) { b.offset = {0.f, float(i - 20)}; }));
    GameObject& ball = Ball("ball", {0.f, 0.f}, {5.f, 0.f});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    Steps(1);
    wall.transform.SetPosition({3.f, 0.f});
    Steps(30);
    EXPECT_LT(rb->Velocity().x, 0.f);
    EXPECT_LT(ball.transform.Position().x, 2.5f);

    // In one frame, as a capture does: the old ones go at its end, before any step sees the move.
    struct Rearrange : Component {
        std::function<void()> once;
        void Update() override {
            if (once) std::exchange(once, nullptr)();
        }
    };
    wall.AddComponent<Rearrange>().once = [&] {
        for (BoxCollider2D* b : boxes) h.rt.Destroy(*b);
        wall.transform.SetPosition({-3.f, 0.f});
        wall.AddComponent<BoxCollider2D>();
    };
    Steps(60);
    EXPECT_GT(rb->Velocity().x, 0.f);
    EXPECT_GT(ball.transform.Position().x, -2.5f);
    EXPECT_EQ(world.BodyCount(), 2u) << "the ball's and the one left of the wall's";
}

TEST_F(PhysicsTest, MasslessDynamicColliderIsStillStoppedByWalls) {
    Box("wall", {3.f, 0.f}, {1.f, 4.f});
    GameObject& ball = h.rt.CreateObject("ball");
    ball.AddComponent<Rigidbody2D>().SetVelocity({5.f, 0.f});
    ball.AddComponent<CircleCollider2D>([](CircleCollider2D& c) {
        c.density = 0.f;
        c.bounciness = 1.f;
    });
    Steps(50);
    EXPECT_LT(ball.transform.Position().x, 2.5f);
}

}  // namespace
}  // namespace physics_test
