// The power-ups themselves: what eating one does, what a cat's touch does, and their look.
#include <algorithm>
#include <functional>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/powerups/PowerUpScene.h"

namespace powerups_test {
namespace {

// Checks power-ups from first appearance to last trace, using the real prefabs and configuration
// so that expected values follow the game's own settings. Some tests place a power-up on the hero
// or a cat and let physics report the contact; others call the trigger handler directly, where the
// order of touches or the exact moment matters. Effects are read back from the hero, the cats, the
// collected count and the recorded sounds. The last test needs no scene, as it only feeds altered
// configuration to the reader.
struct EatCase {
    Kind kind;
    const char* sprite;     // the picture the player sees
    const char* soundFile;  // the clip of its eat sound
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// EatCase. Failures then name the kind instead of dumping the struct's bytes.
void PrintTo(const EatCase& c, std::ostream* os) {
    *os << PowerUpKindName(c.kind);
}

class EatTest : public PowerUpScene, public ::testing::WithParamInterface<EatCase> {};

TEST_P(EatTest, TheHeroEatingItAppliesItsEffectCountsItAndPlaysItsSound) {
    const EatCase& c = GetParam();
    const PowerUpPrefabsConfig::PowerUp& t = PowerUpOf(c.kind);
    Build({.bouncers = 2});
    // The cats must be on the move before the power-up is eaten, or a slowed or stopped speed
    // could not be told from a cat that never started.
    ghosts->Kickoff();
    RunFor(0.2f);

    // Placed where the hero stands: eaten as soon as the contact is reported.
    BasePowerUp& powerUp = Place(c.kind, HeroAt());
    // The picture is looked up before time runs on, because the power-up is gone once it is eaten.
    const auto* picture = powerUp.gameObject().FindChild("Picture")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(picture && picture->sprite);
    EXPECT_EQ(picture->sprite->Name(), c.sprite);
    RunFor(0.1f);

    EXPECT_TRUE(powerups->PowerUps().empty());
    EXPECT_EQ(Collected(), 1);
    // Build cleared the recorder, so comparing the whole list also rules out a second or foreign
    // sound.
    EXPECT_EQ(sound->shots, std::vector<std::string>{c.soundFile});

    const bool boost = c.kind == Kind::SpeedBooster;
    EXPECT_FLOAT_EQ(hero->BoostMoveSpeedFactor(), boost ? t.value : 1.f);
    if (boost) {
        EXPECT_LE(hero->BoostMoveSpeedTime(), t.duration);
        // The contact falls somewhere within the 0.1 s just run, so at most about that much has
        // been counted down; the remaining 0.05 s is slack for frame steps.
        EXPECT_GT(hero->BoostMoveSpeedTime(), t.duration - 0.15f) << "for its scaled time";
    }
    // The cherry and the ball leave the cats' speed alone, hence the factor 1. Multiplied by the
    // scene's cat speed of 4, a factor of 0.5 would mean a speed of 2.
    const float catFactor = c.kind == Kind::GhostSlower    ? t.value
                            : c.kind == Kind::GhostStopper ? 0.f
                                                           : 1.f;
    ASSERT_EQ(Cats().size(), 2u);
    for (const BaseGhost* cat : Cats()) {
        EXPECT_FLOAT_EQ(cat->SpeedFactor(), catFactor);
        EXPECT_NEAR(Speed(*cat), 4.f * catFactor, 1e-3f);
        EXPECT_EQ(cat->IsAfraid(), c.kind == Kind::GhostEater);
    }
}

// The last argument names each instance after its kind. GoogleTest accepts only letters, digits
// and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EatTest,
    ::testing::Values(EatCase{Kind::SpeedBooster, "powerup_cherry", "sfx_eat_pu_cherry.ogg"},
                      EatCase{Kind::GhostSlower, "powerup_banana", "sfx_eat_pu_banana.ogg"},
                      EatCase{Kind::GhostStopper, "powerup_icecream", "sfx_eat_pu_ice_cream.ogg"},
                      EatCase{Kind::GhostEater, "powerup_ball", "sfx_eat_pu_ball.ogg"}),
    [](const auto& info) { return std::string(PowerUpKindName(info.param.kind)); });

class PowerUpTest : public PowerUpScene {};

TEST_F(PowerUpTest, ACatTouchingAPowerUpRemovesItWithoutEffect) {
    Build();
    const Kind kinds[] = {Kind::SpeedBooster, Kind::GhostSlower, Kind::GhostStopper,
                          Kind::GhostEater};
    for (int i = 0; i < 4; ++i) {
        // Columns 3, 7, 11 and 15: each cat shares its point with one power-up, and the gaps keep
        // the pairs apart.
        const Vec2 at = Center(3 + 4 * i, 5);
        rt().Instantiate(ghosts->m_bouncerGhostPrefab, Vec3(at), &ghosts->gameObject());
        Place(kinds[i], at);
    }
    RunFor(0.1f);

    EXPECT_TRUE(powerups->PowerUps().empty());
    EXPECT_EQ(Collected(), 0);
    EXPECT_TRUE(sound->shots.empty());
    EXPECT_FLOAT_EQ(hero->BoostMoveSpeedFactor(), 1.f);
    for (const BaseGhost* cat : Cats()) {
        EXPECT_FLOAT_EQ(cat->SpeedFactor(), 1.f);
        EXPECT_FALSE(cat->IsAfraid());
    }
}

// Calls the handler by hand to fix the order of touches, which a physics step would not let the
// test choose.
TEST_F(PowerUpTest, OnlyTheHeroAndCatsTakeItAndOnlyTheFirstTouchCounts) {
    Build();
    Collider2D& heroBox = *hero->GetComponent<BoxCollider2D>();
    GameObject& cat =
        rt().Instantiate(ghosts->m_bouncerGhostPrefab, Vec3(Center(10, 8)), &ghosts->gameObject());
    // The cat's touching collider sits on its Sensor child, while the hero's is on the hero object
    // itself.
    Collider2D& catSensor = *cat.FindChild("Sensor")->GetComponent<CircleCollider2D>();
    auto toucher = [&](const char* tag) -> Collider2D& {
        GameObject& o = rt().CreateObject(tag);
        o.SetTag(tag);
        return o.AddComponent<BoxCollider2D>();
    };

    BasePowerUp& first = Place(Kind::GhostEater, Center(5, 5));
    first.OnTriggerEnter2D(toucher("PlayerTrail"));
    first.OnTriggerEnter2D(toucher("Untagged"));
    EXPECT_FALSE(first.IsTaken()) << "the trail and other objects leave it alone";

    // The hero and a cat reaching it in the same step: the hero's touch came first.
    first.OnTriggerEnter2D(heroBox);
    // Taken already, so neither the cat nor a repeated touch by the hero may change the count or
    // play another sound.
    first.OnTriggerEnter2D(catSensor);
    first.OnTriggerEnter2D(heroBox);
    EXPECT_EQ(Collected(), 1);
    EXPECT_EQ(sound->shots.size(), 1u);

    // The other way round: the cat's touch removes it and the hero gets nothing.
    BasePowerUp& second = Place(Kind::GhostEater, Center(6, 5));
    second.OnTriggerEnter2D(catSensor);
    second.OnTriggerEnter2D(heroBox);
    // Still 1 from the first power-up; a reward for the second would make it 2.
    EXPECT_EQ(Collected(), 1);
    EXPECT_EQ(sound->shots.size(), 1u);

    Run(1);
    EXPECT_TRUE(powerups->PowerUps().empty());
    for (const GameObject* child : powerups->gameObject().Children())
        EXPECT_EQ(child->Name(), "PowerUpPop") << "only the pops are left, for their moment";
}

TEST_F(PowerUpTest, AStopperEatenDuringASlowStopsEveryCatThenAllMoveAtFullSpeed) {
    Build({.bouncers = 3});
    const PowerUpPrefabsConfig::PowerUp& slower = PowerUpOf(Kind::GhostSlower);
    const PowerUpPrefabsConfig::PowerUp& stopper = PowerUpOf(Kind::GhostStopper);
    // The stop begins 1 s into the slow. If the slow ran out first, full speed at the end would
    // not show that the stop had replaced it.
    ASSERT_GT(slower.duration, stopper.duration + 1.f)
        << "the slow must outlast the stop for this case";
    ghosts->Kickoff();
    RunFor(0.3f);

    Place(Kind::GhostSlower, HeroAt());
    RunFor(1.f);
    for (const BaseGhost* cat : Cats()) EXPECT_NEAR(Speed(*cat), 4.f * slower.value, 1e-3f);

    Place(Kind::GhostStopper, HeroAt());
    RunFor(0.1f);
    EXPECT_EQ(Collected(), 2);
    for (const BaseGhost* cat : Cats()) {
        EXPECT_FLOAT_EQ(cat->SpeedFactor(), 0.f);
        EXPECT_EQ(Speed(*cat), 0.f);
    }
    // With the 0.1 s already run, this ends 0.2 s before the stop does, and the 0.4 s below goes
    // 0.2 s past it.
    RunFor(stopper.duration - 0.3f);
    for (const BaseGhost* cat : Cats()) EXPECT_EQ(Speed(*cat), 0.f) << "still stopped";

    RunFor(0.4f);
    // Without this count, the loop below would pass on an empty list of cats.
    ASSERT_EQ(Cats().size(), 3u);
    for (const BaseGhost* cat : Cats()) {
        EXPECT_FLOAT_EQ(cat->SpeedFactor(), 1.f);
        EXPECT_NEAR(Speed(*cat), 4.f, 1e-3f) << "the stop replaced the slow";
    }
}

TEST_F(PowerUpTest, ItBobsOverAPulsingGlowOnItsCellAndPopsWhenTaken) {
    Build();
    const PowerUpLook::Settings& look = RealConfig().look;
    BasePowerUp& powerUp = Place(Kind::GhostEater, Center(8, 5));
    GameObject& picture = *powerUp.gameObject().FindChild("Picture");
    const auto& glow = *powerUp.gameObject().FindChild("Halo")->GetComponent<SpriteRenderer>();
    Run(1);
    EXPECT_LT(picture.transform.LocalScale().x, 0.5f) << "it grows out of its cell";
    // Lets the growth finish, since the loop below expects the full picture scale on every frame.
    RunFor(look.appearTime);

    // Each extreme starts far outside the possible range, so the first sample replaces it.
    float low = 1e9f, high = -1e9f, dim = 1e9f, bright = -1e9f;
    for (int i = 0; i < 150; ++i) {
        Run(1);
        const float y = picture.transform.LocalPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
        dim = std::min(dim, glow.color.a);
        bright = std::max(bright, glow.color.a);
        // Only the Picture child bobs; the root, which the contact depends on, must not move.
        ASSERT_EQ(powerUp.transform().Position().XY(), Center(8, 5)) << "the collider stays put";
        ASSERT_FLOAT_EQ(picture.transform.LocalScale().x, look.pictureScale);
    }
    EXPECT_GE(low, -look.bobHeight - 1e-4f);
    EXPECT_LE(high, look.bobHeight + 1e-4f);
    // A full swing is twice bobHeight, so seeing more than half of it proves movement without
    // needing a sample at either peak.
    EXPECT_GT(high - low, look.bobHeight) << "it bobs";
    EXPECT_GE(dim, look.haloAlpha.x - 1e-4f);
    EXPECT_LE(bright, look.haloAlpha.y + 1e-4f);
    EXPECT_GT(bright - dim, 0.5f * (look.haloAlpha.y - look.haloAlpha.x)) << "the glow pulses";

    // Eaten: a burst that grows, fades and goes.
    powerUp.OnTriggerEnter2D(*hero->GetComponent<BoxCollider2D>());
    Run(1);
    GameObject* pop = rt().Find("PowerUpPop");
    ASSERT_NE(pop, nullptr);
    const auto* burst = pop->FindChild("Picture")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(burst->sprite->Name(), "powerup_ball");
    RunFor(look.popTime / 2.f);
    EXPECT_GT(burst->transform().LocalScale().x, 1.2f * look.pictureScale);
    EXPECT_LT(burst->color.a, 1.f);
    // Half of popTime has passed already, so this ends at one and a half times it, well after the
    // burst should be gone.
    RunFor(look.popTime);
    EXPECT_EQ(rt().Find("PowerUpPop"), nullptr);

    // Removed by a cat: it shrinks away (after a short swell).
    BasePowerUp& other = Place(Kind::GhostSlower, Center(12, 5));
    RunFor(look.appearTime + 0.1f);
    // The cat is cloned far from the power-up because only its sensor is needed as an argument; no
    // real contact should interfere.
    GameObject& cat =
        rt().Instantiate(ghosts->m_bouncerGhostPrefab, Vec3(Center(1, 1)), &ghosts->gameObject());
    other.OnTriggerEnter2D(*cat.FindChild("Sensor")->GetComponent<CircleCollider2D>());
    RunFor(look.vanishTime * 0.8f);
    pop = rt().Find("PowerUpPop");
    ASSERT_NE(pop, nullptr);
    EXPECT_LT(pop->FindChild("Picture")->transform.LocalScale().x, look.pictureScale);
    // 0.8 and 0.3 make 1.1 times vanishTime, just past the end of the shrinking.
    RunFor(look.vanishTime * 0.3f);
    EXPECT_EQ(rt().Find("PowerUpPop"), nullptr);
}

// A taken power-up's pop never outstays its moment: not while the game stands frozen (the
// level-complete dialog over the capture that took it, a failure spread), whether the hero ate
// it or a cat removed it, and not past a level start.
TEST_F(PowerUpTest, ATakenPowerUpIsNotLeftDrawnOnAFrozenBoardOrInTheNextLevel) {
    Build();
    const PowerUpLook::Settings& look = RealConfig().look;
    Collider2D& heroBox = *hero->GetComponent<BoxCollider2D>();
    GameObject& cat =
        rt().Instantiate(ghosts->m_bouncerGhostPrefab, Vec3(Center(1, 1)), &ghosts->gameObject());
    Collider2D& catSensor = *cat.FindChild("Sensor")->GetComponent<CircleCollider2D>();
    for (Collider2D* taker : {&heroBox, &catSensor}) {
        Place(Kind::SpeedBooster, Center(8, 5)).OnTriggerEnter2D(*taker);
        // Stopped before the pop has had a frame, so its whole life has to run on unscaled time.
        rt().Clock().SetTimeScale(0.f);
        Run(1);
        ASSERT_NE(rt().Find("PowerUpPop"), nullptr);
        // The hero's pop lasts popTime and the cat's vanishTime; the longer one covers both
        // rounds.
        RunFor(std::max(look.popTime, look.vanishTime) + 0.05f);
        EXPECT_EQ(rt().Find("PowerUpPop"), nullptr) << "frozen, it still went in its time";
        rt().Clock().SetTimeScale(1.f);
    }

    Place(Kind::GhostSlower, Center(10, 5)).OnTriggerEnter2D(heroBox);
    Run(1);
    ASSERT_NE(rt().Find("PowerUpPop"), nullptr);
    // The pop was still there one frame after the touch, so its absence a frame later comes from
    // the level start and not from its own time running out.
    powerups->StartLevel();
    Run(1);
    EXPECT_EQ(rt().Find("PowerUpPop"), nullptr) << "the next level starts clean";
}

TEST_F(PowerUpTest, ConfigurationErrorsNameTheField) {
    struct Case {
        // Spoils one field of a copy of the real section; field is the path the error must report.
        std::function<void(nlohmann::json&)> change;
        const char* field;
    };
    const Case cases[] = {
        {[](auto& j) { j["prefabs"][1]["component"] = "GhostSpeeder_PU"; },
         "powerups.prefabs[1].component"},
        {[](auto& j) { j["prefabs"][0]["sprite"] = "powerup_pizza"; },
         "powerups.prefabs[0].sprite"},
        {[](auto& j) { j["prefabs"][2]["eatSoundKey"] = "SOUND_EAT_PU_PIZZA"; },
         "powerups.prefabs[2].eatSoundKey"},
        {[](auto& j) { j["prefabs"][0]["speedBoostValue"] = 0.8; },
         "powerups.prefabs[0].speedBoostValue"},
        {[](auto& j) { j["prefabs"][1]["slowSpeedValue"] = 1.0; },
         "powerups.prefabs[1].slowSpeedValue"},
        {[](auto& j) { j["prefabs"][3].erase("afraidDuration"); },
         "powerups.prefabs[3].afraidDuration"},
        {[](auto& j) { j["prefabs"] = nlohmann::json::array(); }, "powerups.prefabs"},
        {[](auto& j) {
             // A range whose lower bound lies above its upper one.
             j["spawnDelay"] = {3.0, 1.0};
         },
         "powerups.spawnDelay"},
        {[](auto& j) { j["colliderSize"] = 1.5; }, "powerups.colliderSize"},
        {[](auto& j) { j["look"]["pictureScale"] = 0.0; }, "powerups.look.pictureScale"},
    };
    const nlohmann::json real = SceneFile().Object("powerups").Json();
    // The cases address prefabs by position, and some of their fields belong to one kind only.
    // Reordering the file should fail here rather than as a puzzling mismatch below.
    ASSERT_EQ(real["prefabs"][1]["component"], "GhostSlower_PU");
    ASSERT_EQ(real["prefabs"][3]["component"], "GhostEater_PU");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh copy for each case, so an earlier error cannot be the one reported.
        nlohmann::json j = real;
        c.change(j);
        try {
            PowerUpPrefabsConfig::Read(ConfigReader("scene_play.json", "powerups", j),
                                       *GameAtlas());
            // Reached only when the reader did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& e) {
            // The closing colon makes the path match in full: an error at
            // powerups.prefabs[1].component does not satisfy the case that expects
            // powerups.prefabs.
            EXPECT_NE(std::string(e.what()).find(std::string("scene_play.json: ") + c.field + ":"),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace powerups_test
