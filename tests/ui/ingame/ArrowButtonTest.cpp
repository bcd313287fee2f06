// The HUD's arrow buttons, built from the play scene's configuration and pressed with the
// mouse through the Input module, as a finger would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameStorage.h"
#include "support/Harness.h"
#include "support/SdlEvents.h"
#include "ui/ingame/ArrowButton.h"

namespace {

using namespace engine;
using Dir = ArrowButton::Direction;

// Builds the arrow buttons on a headless runtime from the scene configuration and checks presses,
// drags, stored places and rejected settings. A test calls Build, aims with CentreOf, injects
// mouse events through Send, then reads the result from the VirtualInput module with Answers or
// from the displayed sprite with Picture. Send also runs one frame, so the expectations are tied
// to exact frames. GameStorage is pointed at an in-memory store for the length of each test.
SDL_Event Mouse(Uint32 type, Vec2 p) {
    return testing_support::MouseEvent(type, int(p.x), int(p.y));
}

class ArrowButtonTest : public ::testing::Test {
protected:
    // Declared before the runtime, so it is destroyed after it; GameStorage gets only the raw
    // pointer, which TearDown takes away before the store goes.
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
    testing_support::Headless h;
    ConfigReader file =
        ConfigReader::FromFile(std::string(MT_ASSET_DIR) + "/config/scene_play.json");
    std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    Canvas* canvas = nullptr;
    GameObject* holder = nullptr;

    void SetUp() override { GameStorage::UseStore(prefs.get()); }
    void TearDown() override { GameStorage::UseStore(nullptr); }

    // Constant pixel size makes one canvas unit equal canvasScale pixels whatever the window size,
    // so a test can work out distances. The closing frame lets the buttons run once before their
    // rectangles or positions are read.
    void Build(float canvasScale = 1.f) {
        canvas = &CreateCanvas(h.rt);
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        canvas->constantScale = canvasScale;
        RectTransform& rt = CreateUIObject(canvas->gameObject(), "Controls");
        rt.Stretch();
        holder = &rt.gameObject();
        BuildArrowButtons(*holder, file.Object("controls").Object("arrowButtons"), *atlas);
        h.Run(1);
    }
    // Depends on the builder naming each object "Arrow" plus the direction's name, for example
    // "ArrowLeft".
    ArrowButton& Button(Dir d) {
        return *holder->FindChild(std::string("Arrow") + ArrowButton::NameOf(d))
                    ->GetComponent<ArrowButton>();
    }
    // The rectangle is read afresh on each call, so the result follows a button that has moved.
    Vec2 CentreOf(Dir d) {
        RectF r = Button(d).m_rectTransform->ScreenRect();
        return {r.x + r.w / 2.f, r.y + r.h / 2.f};
    }
    const std::string& Picture(Dir d) {
        return Button(d).gameObject().GetComponent<UIImage>()->sprite->Name();
    }
    // The event is queued before the frame runs, so that frame handles it. The "down" and "up"
    // answers last a single frame and must be read before the next Run.
    void Send(Uint32 type, Vec2 p) {
        h.rt.Module<Input>().InjectEvent(Mouse(type, p));
        h.Run(1);
    }
    VirtualInput& Registry() { return h.rt.Module<VirtualInput>(); }
    // The order is fixed and each word keeps its trailing space: "held down " in the frame of a
    // press, "held " afterwards, "up " in the frame of the release, and an empty string when idle.
    std::string Answers(const char* name) {
        return std::string(Registry().GetButton(name) ? "held " : "") +
               (Registry().GetButtonDown(name) ? "down " : "") +
               (Registry().GetButtonUp(name) ? "up " : "");
    }
};

TEST_F(ArrowButtonTest, APressHoldsItsDirectionUntilReleased) {
    Build();
    const struct {
        Dir dir;
        const char* name;
        const char* normal;
        const char* pressed;
    } cases[] = {
        {Dir::Left, "Left", "arrow_left", "arrow_left_pressed"},
        {Dir::Right, "Right", "arrow_right", "arrow_right_pressed"},
        {Dir::Up, "Up", "arrow_up", "arrow_up_pressed"},
        {Dir::Down, "Down", "arrow_down", "arrow_down_pressed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Button(c.dir).Name, c.name);
        Send(SDL_MOUSEMOTION, CentreOf(c.dir));
        Send(SDL_MOUSEBUTTONDOWN, CentreOf(c.dir));
        EXPECT_EQ(Answers(c.name), "held down ") << "seen in the frame of the press";
        EXPECT_EQ(Picture(c.dir), c.pressed);
        // A frame without new events: the "down" answer has to end while the hold goes on.
        h.Run(1);
        EXPECT_EQ(Answers(c.name), "held ");
        Send(SDL_MOUSEBUTTONUP, CentreOf(c.dir));
        EXPECT_EQ(Answers(c.name), "up ");
        EXPECT_EQ(Picture(c.dir), c.normal);
    }
}

TEST_F(ArrowButtonTest, TheButtonAndTheKeyboardHoldTheSameDirectionTogether) {
    Build();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    // Only queued here; the Send below runs the frame, so the key and the mouse press arrive
    // together.
    h.rt.Module<Input>().InjectEvent(key);
    Send(SDL_MOUSEBUTTONDOWN, CentreOf(Dir::Right));
    Send(SDL_MOUSEBUTTONUP, CentreOf(Dir::Right));
    // Releasing the mouse removes one of two holders, so no "up" may be reported while the key is
    // still down.
    EXPECT_EQ(Answers("Right"), "held ") << "the arrow key still holds it";
}

TEST_F(ArrowButtonTest, AButtonHiddenWhilePressedLetsItsDirectionGo) {
    Build();
    Send(SDL_MOUSEBUTTONDOWN, CentreOf(Dir::Up));
    ASSERT_EQ(Answers("Up"), "held down ");
    // No mouse release is sent, so the "up" in the next frame can come only from the button being
    // hidden.
    holder->SetActive(false);  // the HUD switches to the joystick
    h.Run(1);
    EXPECT_EQ(Answers("Up"), "up ");
}

TEST_F(ArrowButtonTest, WhileTheLayoutIsEditedPressesReportNothingAndDragsMoveTheButton) {
    // A scale of 2 makes pixels and canvas units differ; at 1, a drag that skipped the conversion
    // would still pass.
    Build(2.f);
    ArrowButton& left = Button(Dir::Left);
    const Vec2 start = left.m_rectTransform->anchoredPosition;
    left.SetState(ArrowButton::State::CanDrag);
    // Taken once before the drag, because CentreOf would move along with the button and add to the
    // offsets.
    const Vec2 from = CentreOf(Dir::Left);
    Send(SDL_MOUSEMOTION, from);
    Send(SDL_MOUSEBUTTONDOWN, from);
    EXPECT_EQ(Answers("Left"), "");
    EXPECT_EQ(Picture(Dir::Left), "arrow_left");
    for (int step = 1; step <= 4; ++step)
        Send(SDL_MOUSEMOTION, from + Vec2{25.f * float(step), 0.f});
    Send(SDL_MOUSEBUTTONUP, from + Vec2{100.f, 0.f});
    EXPECT_EQ(Answers("Left"), "");
    // 100 pixels at an overall scale of 2: 50 units in the parent.
    EXPECT_NEAR(left.m_rectTransform->anchoredPosition.x, start.x + 50.f, 1e-3f);
    EXPECT_NEAR(left.m_rectTransform->anchoredPosition.y, start.y, 1e-3f);

    left.SetState(ArrowButton::State::CanClick);
    left.StorePos();
    EXPECT_EQ(GameStorage::GetArrowBtnPos(int(Dir::Left)), left.m_rectTransform->anchoredPosition);
}

TEST_F(ArrowButtonTest, EnteringLayoutEditingWhilePressedLetsTheDirectionGo) {
    Build();
    Send(SDL_MOUSEBUTTONDOWN, CentreOf(Dir::Down));
    ASSERT_EQ(Answers("Down"), "held down ");
    // The mouse is still down here. The mode change itself ends the hold, and the real release
    // that follows must not report a second "up".
    Button(Dir::Down).SetState(ArrowButton::State::CanDrag);
    h.Run(1);
    EXPECT_EQ(Answers("Down"), "up ");
    Send(SDL_MOUSEBUTTONUP, CentreOf(Dir::Down));
    EXPECT_EQ(Answers("Down"), "");
}

TEST_F(ArrowButtonTest, StoredPlacesAreRestoredWhenTheButtonsFirstRun) {
    const ConfigReader places = file.Object("controls").Object("arrowButtons").Object("buttons");
    // The unstored pass has to come first: places written in the second pass stay in the store,
    // and the configured positions would no longer show.
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        // Each direction gets its own x, so a mixed-up index is noticed: 2 is stored as {30, -5}.
        if (stored)
            for (int d = 0; d < 4; ++d) GameStorage::SetArrowBtnPos(d, {10.f * float(d + 1), -5.f});
        // A new runtime for each pass, since places are restored only when buttons first run.
        testing_support::Headless scene;
        Canvas& c = CreateCanvas(scene.rt);
        BuildArrowButtons(c.gameObject(), file.Object("controls").Object("arrowButtons"), *atlas);
        scene.Run(1);
        for (Dir d : {Dir::Left, Dir::Right, Dir::Up, Dir::Down}) {
            const char* name = ArrowButton::NameOf(d);
            const auto& configured = places.Object(name).Raw("position");
            const Vec2 expected =
                stored ? Vec2{10.f * float(int(d) + 1), -5.f}
                       : Vec2{configured[0].get<float>(), configured[1].get<float>()};
            const auto* b =
                c.gameObject().FindChild(std::string("Arrow") + name)->GetComponent<ArrowButton>();
            EXPECT_EQ(b->m_rectTransform->anchoredPosition, expected) << name;
        }
    }
}

// Each JSON gets one step further before failing. The third lists only "Left", yet must be refused
// for its sprite set, so that is checked before the other directions are looked up.
TEST_F(ArrowButtonTest, BadConfigurationNamesTheField) {
    const struct {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"size": [0, 10], "spriteSet": "arrow_buttons", "buttons": {}})", "arrowButtons.size"},
        {R"({"size": [10, 10], "spriteSet": "arrow_buttons", "buttons": {}})",
         "arrowButtons.buttons.Left"},
        {R"({"size": [10, 10], "spriteSet": "nope", "buttons": {"Left": {"anchor": [0, 1],
            "position": [0, 0]}}})",
         "arrowButtons.spriteSet"},
        {R"({"size": [10, 10], "spriteSet": "arrow_buttons", "buttons": {"Left": {"anchor": [2, 1],
            "position": [0, 0]}}})",
         "arrowButtons.buttons.Left.anchor"},
    };
    Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const nlohmann::json json = nlohmann::json::parse(c.json);
        // The file name and starting path given here lead the message, as in "scene_play.json:
        // arrowButtons.size".
        ConfigReader reader("scene_play.json", "arrowButtons", json);
        try {
            BuildArrowButtons(*holder, reader, *atlas);
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("scene_play.json: ") + c.field),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
