// The cats' prefabs and the layers they collide on, and the configuration errors the
// "ghosts" section is checked for.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/CatScene.h"

namespace cats_test {
namespace {

using ::testing::HasSubstr;

// Checks how cats are put together, how they are drawn between physics steps, and how a bad
// configuration is refused. One test spawns the listed kinds in turn on one board, inspects their
// components and then reads the layer table of the physics world. Another follows the picture of a
// moving cat frame by frame at several frame rates. The last swaps one field of the real
// configuration for a bad value and expects GhostPrefabsConfig::Read to throw a ConfigError that
// names it.
class Prefabs : public CatScene {};

TEST_F(Prefabs, EachKindBouncesOnItsOwnGroundAndSensesTheHeroTrailAndPowerUps) {
    Build();
    struct Expect {
        GhostName kind;
        int bodyLayer;  // -1: no solid circle
        bool referencesBody;
    };
    // The contourer is the odd one out: it has no solid circle and leaves m_rigidbody unset. The
    // loop still demands a Rigidbody2D component on it, since its sensor could not report triggers
    // without a moving body.
    const Expect kinds[] = {{GhostName::Bouncer, kLayerFieldGhost, true},
                            {GhostName::Contourer, -1, false},
                            {GhostName::Destroyer, kLayerFieldGhost, true},
                            {GhostName::InWallBouncer, kLayerInWallGhost, true}};
    for (const Expect& e : kinds) {
        BaseGhost& cat = Spawn(e.kind, Center(5, 5));
        const GameObject& o = cat.gameObject();
        SCOPED_TRACE(o.Name());
        EXPECT_EQ(cat.m_ghostName, e.kind);
        EXPECT_EQ(o.Tag(), "Ghost");
        EXPECT_EQ(bool(cat.m_rigidbody), e.referencesBody);
        ASSERT_NE(o.GetComponent<Rigidbody2D>(), nullptr) << "a moving body reports triggers";
        const auto* solid = o.GetComponent<CircleCollider2D>();
        EXPECT_EQ(solid != nullptr, e.bodyLayer >= 0);
        if (solid) {
            EXPECT_EQ(o.Layer(), e.bodyLayer);
            EXPECT_FALSE(solid->isTrigger);
            EXPECT_EQ(solid->bounciness, 1.f);
            EXPECT_EQ(solid->friction, 0.f);
        }
        // Being a child, the sensor has a layer of its own and can meet the hero, the trail and
        // power-ups, while the parent's layer decides which ground the cat bounces on.
        const GameObject* sensor = o.FindChild("Sensor");
        ASSERT_NE(sensor, nullptr);
        EXPECT_EQ(sensor->Tag(), "Ghost");
        EXPECT_EQ(sensor->Layer(), kLayerGhostSensor);
        const auto* trigger = sensor->GetComponent<CircleCollider2D>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        EXPECT_EQ(trigger->radius, catConfig.colliderRadius);
        EXPECT_NE(cat.m_ghostSprite->sprite, nullptr) << "its body is drawn";
    }

    const PhysicsWorld& world = rt().Module<PhysicsWorld>();
    struct Pair {
        int a, b;
        bool collide;
    };
    // The two solid layers are opposites: a field cat is stopped by kLayerWall and ignores
    // kLayerSpace, an in-wall cat the other way round.
    const Pair pairs[] = {
        {kLayerFieldGhost, kLayerWall, true},         {kLayerFieldGhost, kLayerSpace, false},
        {kLayerInWallGhost, kLayerSpace, true},       {kLayerInWallGhost, kLayerWall, false},
        {kLayerGhostSensor, kLayerHero, true},        {kLayerGhostSensor, kLayerTrail, true},
        {kLayerGhostSensor, kLayerPowerUp, true},     {kLayerGhostSensor, kLayerGhostSensor, false},
        {kLayerFieldGhost, kLayerInWallGhost, false}, {kLayerFieldGhost, kLayerHero, false},
        {kLayerGhostSensor, kLayerWall, false},       {kLayerFieldGhost, kLayerFieldGhost, false},
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(world.GetLayerCollision(p.a, p.b), p.collide) << p.a << " / " << p.b;
}

class FrameRates : public CatScene, public ::testing::WithParamInterface<float> {};

// The physics moves a cat in steps of 0.02 s; its picture glides between them, so it moves by
// the same distance every frame whatever the frame rate.
TEST_P(FrameRates, PictureOfAMovingCatAdvancesEvenlyEveryFrame) {
    const float fps = GetParam(), dt = 1.f / fps;
    // The cat covers about 15 units in the 3 s measured; the long board gives it room to do so
    // without a bounce, which would break the even advance.
    Build({.width = 80, .height = 12, .speed = 5.f});
    BaseGhost& cat = RightwardCat(5.f);
    const GameObject& picture = *cat.gameObject().FindChild("Picture");
    Run(3, dt);
    float before = picture.transform.Position().x;
    for (int i = 0; i < int(fps * 3.f); ++i) {
        Run(1, dt);
        const float x = picture.transform.Position().x;
        // At 144 fps a frame is worth 5 / 144 = 0.035 units, but one physics step moves the body
        // by 0.1. A picture tied to the body would advance by 0 or 0.1 and miss the tolerance of
        // 0.002.
        ASSERT_NEAR(x - before, 5.f * dt, 2e-3f) << "frame " << i;
        ASSERT_EQ(picture.transform.Position().y, Pos(cat).y);
        ASSERT_LT(std::fabs(x - Pos(cat).x), 5.f * 0.02f + 1e-3f) << "at most a step behind";
        before = x;
    }
}

// 60 and 144 fps outrun the 50 physics steps a second, so some frames contain no step. At the
// slower rates a frame contains at least one, and the number varies from frame to frame.
INSTANTIATE_TEST_SUITE_P(Smooth, FrameRates, ::testing::Values(60.f, 144.f, 45.f, 30.f, 24.f));

struct BadField {
    const char* pointer;  // JSON pointer into the "ghosts" object
    nlohmann::json value;
    const char* message;
};
class BadFields : public ::testing::TestWithParam<BadField> {};

TEST_P(BadFields, AreReportedWithTheFileAndTheField) {
    const BadField& b = GetParam();
    const ConfigReader file =
        ConfigReader::FromFile(std::string(MT_ASSET_DIR) + "/config/scene_play.json");
    nlohmann::json ghosts = file.Json().at("ghosts");
    // Only this field differs from the real file. An index in the pointer, as in
    // /eyeAnimation/sprites/1, reaches the second array element, which the message writes as
    // sprites[1].
    ghosts[nlohmann::json::json_pointer(b.pointer)] = b.value;
    const ConfigReader section("scene_play.json", "ghosts", ghosts);
    try {
        // The atlas is needed because sprite and animation names are looked up in it.
        GhostPrefabsConfig::Read(section, *RealAtlas());
        FAIL() << "accepted " << b.pointer << " = " << b.value.dump();
    } catch (const ConfigError& e) {
        EXPECT_THAT(e.what(), HasSubstr(b.message));
    }
}

// Some rows sit right at a limit: a radius of 0.5 is refused because the bound is exclusive, and a
// container of 2 because 3 is the least. Others have the right form but break a rule, such as the
// range {3.0, 1.0}.
INSTANTIATE_TEST_SUITE_P(
    Ghosts, BadFields,
    ::testing::Values(
        BadField{"/afraidColor", "blue", "ghosts.afraidColor: expected a colour"},
        BadField{"/afraidColor", "#FFFFFF", "ghosts.afraidColor: must differ from white"},
        BadField{"/colliderRadius", 0.5, "ghosts.colliderRadius: expected below 0.5"},
        BadField{"/minStartDistance", -1.0, "ghosts.minStartDistance: expected a number from 0 to 1000"},
        BadField{"/eyeAnimation/sprites/1", "cat_eyes_sideways",
                 "ghosts.eyeAnimation.sprites[1]: no sprite \"cat_eyes_sideways\""},
        BadField{"/eyeAnimation/waveRate",
                 {3.0, 1.0},
                 "ghosts.eyeAnimation.waveRate: the minimum is above the maximum"},
        BadField{"/kinds/Destroyer/body", "cat_destroyer_dance",
                 "ghosts.kinds.Destroyer.body: no animation \"cat_destroyer_dance\""},
        BadField{"/kinds/Contourer/clockwise", "sometimes",
                 "ghosts.kinds.Contourer.clockwise: expected true"},
        BadField{"/inWallSpawn/containerSize", 2,
                 "ghosts.inWallSpawn.containerSize: expected an integer from 3 to 256"},
        BadField{"/inWallSpawn/spawnDelayTimeRange",
                 {-1.0, 2.0},
                 "ghosts.inWallSpawn.spawnDelayTimeRange[0]: expected a number from 0"}));

}  // namespace
}  // namespace cats_test
