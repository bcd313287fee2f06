// Bouncing, contact reports, layers and the safety of contact hooks.
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct BounceCase {
    const char* name;
    float speed;
    bool cellWalls;  // walls made of unit cells meet at many seams
};

class BounceTest : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

// Each step is checked, not just the end state, because later bounces could hide a wrong one.
// ASSERT leaves the test at the first bad step, so the message names where it went wrong.
TEST_P(BounceTest, KeepsItsSpeedAndStaysInside) {
    const BounceCase& p = GetParam();
    const float w = 20.f, hgt = 12.f, r = 0.45f;
    Walls(w, hgt, p.cellWalls);
    // Normalising first makes p.speed the length of the velocity: (1, 0.618) is about 1.176 long,
    // so at speed 4 the ball starts with about (3.40, 2.10).
    Vec2 v = Vec2{1.f, 0.618f}.Normalized() * p.speed;
    GameObject& ball = Ball("ball", {0.3f, 0.2f}, v, r);
    auto& log = ball.AddComponent<ContactLog>();
    auto* rb = ball.GetComponent<Rigidbody2D>();
    for (int i = 0; i < 3000; ++i) {
        Steps(1);
        ASSERT_NEAR(rb->Velocity().Length(), p.speed, 1e-3f) << "step " << i;
        Vec2 pos = ball.transform.Position().XY();
        // The centre can come no nearer to a wall than the radius: 20 / 2 - 0.45 = 9.55 across and
        // 12 / 2 - 0.45 = 5.55 up, with 0.02 of slack for slight overlap.
        ASSERT_LE(std::fabs(pos.x), w / 2 - r + 0.02f) << "step " << i;
        ASSERT_LE(std::fabs(pos.y), hgt / 2 - r + 0.02f) << "step " << i;
        ASSERT_EQ(pos, rb->Position()) << "the transform follows the body";
    }
    // Guards against a run that passes without touching anything. Both wall layouts name every box
    // "wall", so one count serves both.
    EXPECT_GT(log.Count("Hit wall"), 10);
}

INSTANTIATE_TEST_SUITE_P(Walls, BounceTest,
                         ::testing::Values(BounceCase{"Slow", 4.f, false},
                                           BounceCase{"Fast", 15.f, false},
                                           BounceCase{"SlowOnCells", 4.f, true},
                                           BounceCase{"FastOnCells", 15.f, true},
                                           BounceCase{"VeryFast", 60.f, false}),
                         [](const auto& info) { return info.param.name; });

// The board's walls are rectangles side by side; their seams must not bump a ball.
TEST(CellWalls, BounceExactlyLikeWholeWalls) {
    // Each speed gets two fresh worlds that differ only in the wall layout. A bump at a seam would
    // turn the ball a little and the gap would grow as it travels on, so the distance is compared
    // after every step.
    for (float speed : {4.f, 15.f}) {
        Scene whole, cells;
        whole.Walls(20.f, 12.f, false);
        cells.Walls(20.f, 12.f, true);
        Vec2 v = Vec2{1.f, 0.618f}.Normalized() * speed;
        GameObject& a = whole.Ball("ball", {0.3f, 0.2f}, v);
        GameObject& b = cells.Ball("ball", {0.3f, 0.2f}, v);
        for (int i = 0; i < 3000; ++i) {
            whole.Steps(1);
            cells.Steps(1);
            ASSERT_LT((a.transform.Position() - b.transform.Position()).Length(), 0.05f)
                << "speed " << speed << ", step " << i;
        }
    }
}

// The ball touches when its centre is at x = 4.5 - 0.5 = 4, after 0.4 seconds at speed 10. The 40
// steps have to cover that and enough of the way back for the contact to end.
TEST_F(PhysicsTest, CollisionReportsThePointOnTheWallSurfaceAndItsNormal) {
    GameObject& wall = Box("wall", {5.f, 0.f}, {1.f, 4.f});  // left face at x = 4.5
    auto& wallLog = wall.AddComponent<ContactLog>();
    GameObject& ball = Ball("ball", {0.f, 0.5f}, {10.f, 0.f}, 0.5f);
    auto& log = ball.AddComponent<ContactLog>();
    Steps(40);

    ASSERT_EQ(log.Count("Hit wall"), 1);
    const Collision2D& hit = log.hits.front();
    // A report is written from its receiver's side: collider is the receiver's own, while
    // otherCollider, gameObject and rigidbody belong to the partner. The wall has no Rigidbody2D,
    // hence the null.
    EXPECT_EQ(hit.collider, ball.GetComponent<Collider2D>());
    EXPECT_EQ(hit.otherCollider, wall.GetComponent<Collider2D>());
    EXPECT_EQ(hit.gameObject, &wall);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_EQ(hit.contacts.size(), 1u);
    EXPECT_NEAR(hit.contacts[0].point.x, 4.5f, 0.01f);
    EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.01f);
    EXPECT_NEAR(hit.contacts[0].normal.x, -1.f, 1e-4f) << "from the wall towards the ball";
    // Taken before the bounce: 0 - 10 = -10. Afterwards the ball moves at -10, and the same
    // subtraction would give +10.
    EXPECT_NEAR(hit.relativeVelocity.x, -10.f, 1e-3f) << "the wall's velocity minus the ball's";

    // The wall gets its own report of the same contact although it has no body, with the normal
    // and the relative velocity reversed: 10 - 0 = 10.
    ASSERT_EQ(wallLog.Count("Hit ball"), 1);
    const Collision2D& seen = wallLog.hits.front();
    EXPECT_EQ(seen.rigidbody, ball.GetComponent<Rigidbody2D>());
    EXPECT_NEAR(seen.contacts[0].normal.x, 1.f, 1e-4f);
    EXPECT_NEAR(seen.relativeVelocity.x, 10.f, 1e-3f);

    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->Velocity().x, -10.f, 1e-3f);
    EXPECT_EQ(log.Count("Left wall"), 1) << "the ball bounced away";
}

// The hero and the contour-running enemy are dynamic bodies placed by code every frame.
struct PlacedCase {
    const char* name;
    bool allowSleep;
    bool triggerFirst;  // the trigger appears on a body that has rested for a while
};

class PlacedBodyTest : public PhysicsTest, public ::testing::WithParamInterface<PlacedCase> {};

// The hero has no velocity and changes place only through its transform, so contacts must follow
// from the placement itself, even if the body has fallen asleep. The four cases cross sleeping
// with two ways to start the overlap and expect the same events.
TEST_P(PlacedBodyTest, ReportsEnterAndExitOfStaticTriggers) {
    GameObject& hero = h.rt.CreateObject("hero");
    hero.AddComponent<Rigidbody2D>([&](Rigidbody2D& rb) { rb.allowSleep = GetParam().allowSleep; });
    hero.AddComponent<BoxCollider2D>([](BoxCollider2D& b) {
        b.size = {0.8f, 0.8f};
        b.isTrigger = true;
    });
    auto& log = hero.AddComponent<ContactLog>();
    h.RunFor(2.f);  // long enough for Box2D to put a body to sleep

    // With triggerFirst the pickup spans x 2.5 to 3.5, clear of the hero's -0.4 to 0.4, until the
    // hero is moved into it. Otherwise the hero stays put and the trigger is created around it.
    if (GetParam().triggerFirst) {
        Box("pickup", {3.f, 0.f}, {1.f, 1.f}, true);
        Steps(5);
        hero.transform.SetPosition({3.f, 0.f});
    } else {
        Box("pickup", {0.f, 0.f}, {1.f, 1.f}, true);  // appears on the resting hero
    }
    Steps(2);
    EXPECT_EQ(log.events, std::vector<std::string>{"Enter pickup"});

    // Clear of the pickup in both variants, whether it stands at x = 3 or at 0.
    hero.transform.SetPosition({-3.f, 0.f});
    Steps(2);
    EXPECT_EQ(log.events, (std::vector<std::string>{"Enter pickup", "Exit pickup"}));
    EXPECT_EQ(hero.transform.Position(), Vec3(-3.f, 0.f)) << "the physics did not move it";
}

INSTANTIATE_TEST_SUITE_P(Sleep, PlacedBodyTest,
                         ::testing::Values(PlacedCase{"Awake", false, true},
                                           PlacedCase{"AwakeTriggerAppears", false, false},
                                           PlacedCase{"Sleepy", true, true},
                                           PlacedCase{"SleepyTriggerAppears", true, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PhysicsTest, LayersSetNotToCollidePassThroughEachOther) {
    world.SetLayerCollision(1, 2, false);
    // Set as (1, 2) and asked as (2, 1): the order of the pair does not matter.
    EXPECT_FALSE(world.GetLayerCollision(2, 1));
    EXPECT_TRUE(world.GetLayerCollision(1, 3));
    Box("glass", {3.f, 0.f}, {1.f, 4.f}).SetLayer(2);
    Box("sensor", {5.f, 0.f}, {1.f, 4.f}, true).SetLayer(2);
    Box("brick", {7.f, 0.f}, {1.f, 4.f}).SetLayer(3);
    GameObject& ball = Ball("ball", {0.f, 0.f}, {10.f, 0.f}, 0.4f, 1);
    auto& log = ball.AddComponent<ContactLog>();
    Steps(50);
    // The whole list is compared, so a stray "Hit glass" or "Enter sensor" fails too: the matrix
    // filters triggers as well as solid colliders.
    EXPECT_EQ(log.events, (std::vector<std::string>{"Hit brick", "Left brick"}));
    EXPECT_LT(ball.GetComponent<Rigidbody2D>()->Velocity().x, 0.f);

    // Changing the matrix applies to colliders already in the world.
    world.SetLayerCollision(1, 2, true);
    Steps(50);
    // Counted by name, because the sensor shares layer 2 and may now add events of its own.
    EXPECT_EQ(log.Count("Hit glass"), 1);
}

// A hook that changes the world while the step's contacts are still being delivered.
class Vandal : public Component {
public:
    // May be left empty, and then the trigger is ignored.
    std::function<void(GameObject& other)> onEnter;
    void OnTriggerEnter2D(Collider2D& other) override {
        if (onEnter) onEnter(other.gameObject());
    }
};

TEST_F(PhysicsTest, HooksMayDestroyDeactivateAndAddCollidersDuringDelivery) {
    // Three pickups under the ball at once: their contacts begin in the same step.
    // Counted outside the components: some of them are gone after the frame.
    std::vector<GameObject*> pickups;
    std::vector<int> heard(3, 0);
    for (int i = 0; i < 3; ++i) {
        // Centres at x = -0.2, 0 and 0.2 with width 1 all cover the origin, where the ball is put
        // later.
        pickups.push_back(&Box("pickup", {0.2f * float(i - 1), 0.f}, {1.f, 1.f}, true));
        pickups.back()->AddComponent<Vandal>().onEnter = [&heard, i](GameObject&) { ++heard[i]; };
    }
    // Starts at y = 5, well above the pickups, so nothing touches before the hook is set.
    GameObject& ball = Ball("ball", {0.f, 5.f}, {});
    auto& vandal = ball.AddComponent<Vandal>();
    std::vector<GameObject*> added;
    GameObject* touched = nullptr;
    int ballHeard = 0;
    vandal.onEnter = [&](GameObject& other) {
        ++ballHeard;
        touched = &other;
        // Which pickup comes first is up to the delivery order, so the other two are worked out
        // here. The indexing below relies on rest holding exactly two.
        std::vector<GameObject*> rest;
        for (GameObject* p : pickups)
            if (p != &other) rest.push_back(p);
        h.rt.Destroy(other);        // the touched one goes at the end of the frame
        rest[0]->SetActive(false);  // its contact, still queued, must not be delivered
        h.rt.Destroy(*rest[1]);
        h.rt.Destroy(ball);  // the ball itself hears nothing more
        for (int i = 0; i < 20; ++i) added.push_back(&Box("new", {0.f, 0.f}, {1.f, 1.f}, true));
    };
    ball.transform.SetPosition({0.f, 0.f});
    Steps(1);
    EXPECT_EQ(ballHeard, 1);
    for (std::size_t i = 0; i < pickups.size(); ++i)
        if (pickups[i] != touched) {
            // The touched pickup is left out because its own side of the contact may be delivered
            // before or after the ball's.
            EXPECT_EQ(heard[i], 0) << "pickup " << i;
        }
    Steps(3);  // the frame-end destructions, then the colliders added in the hook
    EXPECT_EQ(ballHeard, 1);
    // Only the added boxes count: the ball and two pickups are destroyed, and the third is
    // inactive, which takes its collider out of the world.
    EXPECT_EQ(world.ColliderCount(), 20u);
    for (GameObject* o : added) h.rt.Destroy(*o);
    for (GameObject* p : h.rt.Objects()) h.rt.Destroy(*p);
    Steps(1);
    EXPECT_EQ(world.ColliderCount(), 0u);
    // Counted apart from colliders, since a body could stay behind after its last collider is
    // gone.
    EXPECT_EQ(world.BodyCount(), 0u);
}

TEST_F(PhysicsTest, TimeScaleZeroFreezesBodiesAndContacts) {
    GameObject& ball = Ball("ball", {0.f, 0.f}, {5.f, 0.f});
    Box("pickup", {1.f, 0.f}, {0.5f, 0.5f}, true);
    auto& log = ball.AddComponent<ContactLog>();
    h.rt.Clock().SetTimeScale(0.f);
    h.RunFor(1.f);
    EXPECT_EQ(ball.transform.Position(), Vec3(0.f, 0.f));
    EXPECT_TRUE(log.events.empty());
    // The velocity is kept, not zeroed, so the ball moves on by itself when time resumes.
    EXPECT_EQ(ball.GetComponent<Rigidbody2D>()->Velocity(), Vec2(5.f, 0.f));
    h.rt.Clock().SetTimeScale(1.f);
    // The pickup spans x 0.75 to 1.25 and the ball's radius is 0.45, so the overlap begins at x =
    // 0.3 and ends at 1.7. Half a second at speed 5 reaches about 2.5, past both.
    h.RunFor(0.5f);
    EXPECT_GT(ball.transform.Position().x, 2.f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"Enter pickup", "Exit pickup"}));
}

}  // namespace
}  // namespace physics_test
