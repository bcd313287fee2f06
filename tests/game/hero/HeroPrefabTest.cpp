// The hero's prefab from the play scene's configuration: its object, its pictures, and the
// messages of a bad section.
#include <set>

#include "engine/input/FloatingJoystick.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/enemies/GameLayers.h"
#include "game/hero/HeroScene.h"
#include "game/hero/JoystickPrefab.h"
#include "game/hero/MyJoystick.h"
#include "support/SdlEvents.h"

namespace hero_test {
namespace {

// Builds the hero and the joystick from configuration sections and checks the objects that result.
// The hero is then driven with keys and judged by the sprite it shows, the joystick with mouse
// events and judged by the direction it reads. Tests that call Build use the fixture's hero, while
// those about the stored setting and bad sections make fresh objects and call BuildHero
// themselves.
class HeroPrefabTest : public HeroScene {};

TEST_F(HeroPrefabTest, BuildsAMovedByCodeTriggerBodyTaggedPlayer) {
    Build();
    EXPECT_EQ(heroObj->Tag(), "Player");
    EXPECT_EQ(heroObj->Layer(), kLayerHero);
    const auto* body = heroObj->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType, Rigidbody2D::BodyType::Dynamic);
    EXPECT_FALSE(body->allowSleep);
    // Without gravity or free rotation a dynamic body neither falls nor turns by itself, and the
    // trigger box reports overlaps without pushing anything.
    EXPECT_EQ(body->gravityScale, 0.f);
    EXPECT_TRUE(body->fixedRotation);
    const auto* box = heroObj->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_GT(box->density, 0.f);
    EXPECT_EQ(Nomper::Instance.Get(), hero);
    EXPECT_EQ(hero->m_animator.Get(), heroAnim);
    EXPECT_EQ(hero->m_dieAnimTime, 0.5f);
}

TEST_F(HeroPrefabTest, AutoRunStartsFromTheStoredSetting) {
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        // The setting must be stored before the build: no frame runs before the check, so
        // BuildHero itself has to bring the value in.
        GameStorage::SetIsAutoRun(stored);
        GameObject& o = h.rt.CreateObject("Hero");
        const nlohmann::json section = HeroSection({});
        BuildHero(o, ConfigReader("scene_play.json", "hero", section), GameAtlas());
        EXPECT_EQ(o.GetComponent<Nomper>()->m_isAutoRunConfig, stored);
    }
}

TEST_F(HeroPrefabTest, TheMouseRunsFacingItsWayAndStandsInItsDirection) {
    Build();
    EXPECT_EQ(BodySprite(), "mouse_idle");
    WalkTopRowTo(5);
    // Standing shows the first picture of the last direction's run; mouse_idle is seen here only
    // before the first move.
    EXPECT_EQ(BodySprite(), "mouse_right_0") << "standing, facing right";

    Press(MyInput::kDown);
    std::set<std::string> seen;
    // The set keeps each distinct sprite of the 30 frames. Comparing it whole proves that both run
    // pictures appear and that no right-facing one lingers after the key press.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        seen.insert(BodySprite());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"mouse_down_0", "mouse_down_1"})) << "a run cycle";
    Release(MyInput::kDown);
    Frames(2);
    EXPECT_EQ(BodySprite(), "mouse_down_0");
}

TEST_F(HeroPrefabTest, HeldAgainstTheBoardsEdgeTheMouseDoesNotRunOnTheSpot) {
    Build();
    // The mouse cannot move left from its start, so the key turns it but must not start the run
    // cycle.
    Press(MyInput::kLeft);
    Frames(20);
    EXPECT_EQ(BodySprite(), "mouse_left_0");
}

TEST_F(HeroPrefabTest, ABadSectionNamesTheFileAndField) {
    const struct {
        const char* field;
        nlohmann::json value;
        const char* named;
    } cases[] = {
        {"moveSpeed", 0, "hero.moveSpeed"},
        {"colliderSize", nlohmann::json::array({1}), "hero.colliderSize"},
        {"dizzyWobble", nlohmann::json::object(), "hero.dizzyWobble.degrees"},
        {"animations", {{"idle", "no_such_animation"}}, "hero.animations.idle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        nlohmann::json section = HeroSection({});
        section[c.field] = c.value;
        // A new object for each case keeps whatever a failed build left behind out of the next
        // one.
        GameObject& o = h.rt.CreateObject("Hero");
        try {
            BuildHero(o, ConfigReader("scene_play.json", "hero", section), GameAtlas());
            // This records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("scene_play.json: ") + c.named),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(HeroPrefabTest, TheJoystickIsSummonedBelowTheHudAndReadAsDirections) {
    const ConfigReader file =
        ConfigReader::FromFile(std::string(MT_ASSET_DIR) + "/config/scene_play.json");
    const ConfigReader section = file.Object("controls").Object("joystick");
    GameObject& o = h.rt.CreateObject("Joystick");
    BuildJoystick(o, section, GameAtlas());
    Keys().SetWindowSize({800, 600});
    auto* widget = o.GetComponent<FloatingJoystick>();
    auto* reader = o.GetComponent<MyJoystick>();
    ASSERT_TRUE(widget && reader);
    EXPECT_EQ(MyJoystick::Instance.Get(), reader);
    EXPECT_TRUE(widget->baseSprite && widget->knobSprite);
    EXPECT_EQ(widget->deadZone, 0.f) << "the game's dead zone is MyJoystick's";

    // Running a frame after each event lets the joystick handle a press before the drag that
    // follows it.
    auto mouse = [&](Uint32 type, int x, int y) {
        Keys().InjectEvent(testing_support::MouseEvent(type, x, y));
        h.Run(1);
    };
    // The second number of the area is its top edge as a fraction of the window height, hence the
    // factor 600. Window y grows downwards, so 5 pixels less is just above the area.
    const float top = section.Raw("area")[1].get<float>() * 600.f;
    mouse(SDL_MOUSEBUTTONDOWN, 400, int(top) - 5);  // on the HUD strip: no joystick
    mouse(SDL_MOUSEMOTION, 460, int(top) - 5);
    EXPECT_EQ(reader->CurrentDir(), "None");
    mouse(SDL_MOUSEBUTTONUP, 460, int(top) - 5);
    // The same 60 pixel drag to the right, now begun inside the area, must give a direction.
    mouse(SDL_MOUSEBUTTONDOWN, 400, 400);
    mouse(SDL_MOUSEMOTION, 460, 400);
    EXPECT_EQ(reader->CurrentDir(), "Right");

    // A copy of the working section with one unknown sprite name, so that name alone must cause
    // the error.
    nlohmann::json bad = section.Json();
    bad["baseSprite"] = "no_such_sprite";
    GameObject& other = h.rt.CreateObject("Joystick2");
    EXPECT_THROW(
        BuildJoystick(other, ConfigReader("scene_play.json", "joystick", bad), GameAtlas()),
        ConfigError);
}

}  // namespace
}  // namespace hero_test
