// What every cat shares: constant speed through bounces, the slow and stop periods and their
// overlaps, the afraid state and its look, what touching the hero or the trail does, and the
// eyes.
#include <gmock/gmock.h>

#include <cmath>
#include <set>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/FrameClock.h"
#include "game/enemies/CatScene.h"
#include "game/enemies/GhostLook.h"

namespace cats_test {
namespace {

constexpr float kStep = FrameClock::kFixedDeltaTime;  // frames of one physics step each

class Cats : public CatScene {};

TEST_F(Cats, WaitingCatStaysStillWhileItsEyesLookAroundAndAReleasedCatLooksAhead) {
    Build();
    BaseGhost& cat = Spawn(GhostName::Bouncer, Center(10, 6));
    const Vec2 at = Pos(cat);
    std::set<const Sprite*> looks;
    for (int i = 0; i < 600; ++i) {  // 10 s
        Run(1);
        looks.insert(cat.m_eye->sprite.get());
        ASSERT_EQ(Pos(cat), at);
        ASSERT_EQ(Body(cat).Velocity(), Vec2{});
    }
    EXPECT_GE(looks.size(), 3u) << "a waiting cat looks around";

    cat.Kickoff();
    RunFor(4.f);  // long enough for the next look
    for (int i = 0; i < 600; ++i) {
        Run(1);
        ASSERT_EQ(cat.m_eye->sprite, catConfig.eyes->sprites[0]) << "frame " << i;
    }
}

class SpeedFactors : public CatScene, public ::testing::WithParamInterface<float> {};

TEST_P(SpeedFactors, ReleasedCatKeepsItsSpeedTimesTheFactorThroughEveryBounce) {
    const float factor = GetParam();
    Build({.width = 12, .height = 8, .speed = 6.f});
    BaseGhost& cat = Spawn(GhostName::Bouncer, Center(4, 3));
    Run(1, kStep);
    cat.Kickoff();
    cat.BoostMoveSpeed(factor, 1e6f);
    Run(1, kStep);
    int bounces = 0;
    Vec2 before = Body(cat).Velocity();
    for (int i = 0; i < 1500; ++i) {  // 30 s, one physics step per frame
        Run(1, kStep);
        const Vec2 v = Body(cat).Velocity();
        ASSERT_NEAR(v.Length(), 6.f * factor, 1e-4f) << "step " << i;
        bounces += (v.x * before.x < 0.f) + (v.y * before.y < 0.f);
        before = v;
        ASSERT_NE(State(grid->PositionToCoord(Pos(cat))), CellState::Captured);
    }
    EXPECT_GE(bounces, int(10 * factor)) << "it bounced off the walls";
}

INSTANTIATE_TEST_SUITE_P(Factors, SpeedFactors, ::testing::Values(1.f, 0.5f, 0.2f));

TEST_F(Cats, SlowHalvesTheSpeedInTheSameDirectionForItsDuration) {
    Build({.width = 60, .height = 12, .speed = 4.f});
    BaseGhost& cat = RightwardCat(4.f);
    cat.BoostMoveSpeed(0.5f, 3.f);
    Run(145, kStep);  // 2.9 s
    EXPECT_EQ(Body(cat).Velocity(), (Vec2{2.f, 0.f}));
    Run(10, kStep);  // 3.1 s: the period has ended, the next step restores the speed
    EXPECT_EQ(Body(cat).Velocity(), (Vec2{4.f, 0.f}));
    EXPECT_EQ(cat.SpeedFactor(), 1.f);
}

TEST_F(Cats, StopHoldsTheCatFromTheNextStepAndItResumesInItsDirection) {
    Build({.width = 60, .height = 12, .speed = 4.f});
    BaseGhost& cat = Spawn(GhostName::Bouncer, Center(30, 5));
    Run(1, kStep);
    cat.Kickoff();
    Run(3, kStep);
    const Vec2 heading = Body(cat).Velocity();
    cat.BoostMoveSpeed(0.f, 2.f);
    Run(1, kStep);
    EXPECT_EQ(Body(cat).Velocity(), Vec2{});
    const Vec2 stoppedAt = Pos(cat);
    Run(98, kStep);  // 1.98 s in all
    EXPECT_EQ(Pos(cat), stoppedAt);
    // The frame after the period has run out gives the velocity back; the next step moves.
    Run(4, kStep);
    EXPECT_EQ(Body(cat).Velocity(), heading);
    EXPECT_NE(Pos(cat), stoppedAt);
}

// Two overlapping periods: the second call comes 1 s into the first and lasts 2 s.
struct Overlap {
    const char* name;
    float first, second;  // factors
    float speedDuringSecond;
};
class Overlaps : public CatScene, public ::testing::WithParamInterface<Overlap> {};

TEST_P(Overlaps, EndWithTheCatMovingOnInItsDirectionAtFullSpeed) {
    const Overlap& o = GetParam();
    Build({.width = 60, .height = 12, .speed = 4.f});
    BaseGhost& cat = RightwardCat(4.f);
    cat.BoostMoveSpeed(o.first, 2.f);
    Run(50, kStep);
    cat.BoostMoveSpeed(o.second, 2.f);
    Run(50, kStep);  // 2 s: the first period would be over
    EXPECT_EQ(Body(cat).Velocity(), (Vec2{o.speedDuringSecond, 0.f}));
    Run(60, kStep);  // 3.2 s: the last period is over
    EXPECT_EQ(Body(cat).Velocity(), (Vec2{4.f, 0.f}));
}

INSTANTIATE_TEST_SUITE_P(Periods, Overlaps,
                         ::testing::Values(Overlap{"StopDuringStop", 0.f, 0.f, 0.f},
                                           Overlap{"SlowDuringStop", 0.f, 0.5f, 2.f},
                                           Overlap{"StopDuringSlow", 0.5f, 0.f, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cats, AfraidTintAndLookLastTheFullTimeOfTheLastCall) {
    Build();
    BaseGhost& cat = Spawn(GhostName::Bouncer, Center(10, 6));
    Run(1);
    const auto* look = cat.GetComponent<GhostLook>();
    ASSERT_NE(look, nullptr);
    const float dt = 0.0625f;  // exact in binary: the time runs out on a frame
    cat.Afraid(2.f);
    Run(24, dt);      // 1.5 s
    cat.Afraid(2.f);  // renewed: afraid until 3.5 s
    int afraidFrames = 0;
    for (int i = 0; i < 48; ++i) {
        Run(1, dt);
        const bool afraid = cat.IsAfraid();
        afraidFrames += afraid;
        // The tint follows the state in the very frame it ends; the look follows the tint.
        ASSERT_EQ(cat.m_ghostSprite->color, afraid ? catConfig.afraidColor : Color::White());
        ASSERT_EQ(cat.m_animator->CurrentState(), afraid ? "Afraid" : "Normal") << i;
        ASSERT_EQ(cat.m_eye->sprite == catConfig.afraidEyes, afraid) << i;
    }
    EXPECT_EQ(afraidFrames, 32) << "2 s of frames after the renewal";
}

// What a touch of the hero or the trail does.
struct Touch {
    const char* name;
    bool afraid;
    bool hero;  // else the trail
    bool eaten, hit;
};
class Touches : public CatScene, public ::testing::WithParamInterface<Touch> {};

TEST_P(Touches, HeroEatsAfraidCatsAndEveryOtherTouchIsOneHit) {
    const Touch& t = GetParam();
    Build();
    if (t.hero) {
        hero->transform().SetPosition(Center(6, 5));
    } else {
        grid->SetCapturingCell(Center(6, 5));
        grid->SetCapturingCell(Center(7, 5));
    }
    Run(1);
    BaseGhost& cat = Spawn(GhostName::Bouncer, Center(6, 5) + Vec2{0.3f, 0.2f});
    const Ref<GameObject> catObj = &cat.gameObject();
    if (t.afraid) cat.Afraid(10.f);
    Run(2);

    EXPECT_EQ(!catObj || catObj->IsDestroyRequested(), t.eaten);
    EXPECT_EQ(gc->_GameplayStats().KilledGhosts(), t.eaten ? 1 : 0);
    EXPECT_EQ(hero->BeHitting(), t.hit);
    EXPECT_EQ(rt().Clock().TimeScale(), t.hit ? 0.f : 1.f);
    RunFor(1.5f);  // the failure spread has ended
    EXPECT_EQ(Lives(), t.hit ? 2 : 3);
    EXPECT_EQ(int(Cats().size()), t.eaten ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Contacts, Touches,
                         ::testing::Values(Touch{"CatOnHero", false, true, false, true},
                                           Touch{"CatOnTrail", false, false, false, true},
                                           Touch{"AfraidCatOnHero", true, true, true, false},
                                           Touch{"AfraidCatOnTrail", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cats, TwoCatsTouchingTheHeroInOneStepCostOneLife) {
    Build();
    hero->transform().SetPosition(Center(6, 5));
    Run(1);
    Spawn(GhostName::Bouncer, Center(6, 5) + Vec2{0.4f, 0.f});
    Spawn(GhostName::Destroyer, Center(6, 5) + Vec2{-0.4f, 0.f});
    Run(1, kStep);
    EXPECT_TRUE(hero->BeHitting());
    RunFor(2.f);
    EXPECT_EQ(Lives(), 2);
    EXPECT_FALSE(hero->BeHitting());
    EXPECT_EQ(rt().Clock().TimeScale(), 1.f);
}

struct ContactCase {
    Vec2 circleCentre, expected;
};
TEST_F(Cats, ContactPointIsTheNearestPointOfTheBox) {
    Build();
    GameObject& boxObj = rt().CreateObject("Box");
    boxObj.transform.SetPosition({2.f, 3.f});
    auto& box = boxObj.AddComponent<BoxCollider2D>([](auto& b) {
        b.size = {2.f, 1.f};  // x 1 .. 3, y 2.5 .. 3.5
        b.isTrigger = true;
    });
    GameObject& circleObj = rt().CreateObject("Circle");
    auto& circle = circleObj.AddComponent<CircleCollider2D>([](auto& c) {
        c.radius = 0.4f;
        c.isTrigger = true;
    });
    const ContactCase cases[] = {
        {{5.f, 3.f}, {3.f, 3.f}},      // right of the box: on its right edge
        {{0.f, 0.f}, {1.f, 2.5f}},     // below left: its corner
        {{2.f, 10.f}, {2.f, 3.5f}},    // above: its top edge
        {{2.5f, 3.2f}, {2.5f, 3.2f}},  // inside: the centre itself
        {{1.f, 2.5f}, {1.f, 2.5f}},    // on the corner
    };
    for (const ContactCase& c : cases) {
        circleObj.transform.SetPosition(c.circleCentre);
        EXPECT_EQ(BaseGhost::FindContactPoint(box, circle), c.expected);
    }
}

}  // namespace
}  // namespace cats_test
