// The play scene's layout for window shapes players use: the default controls never cover the
// board, the board gets the room it can, the buttons stay finger-sized, and the scene follows
// the window when it is resized.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGraphic.h"
#include "game/hero/MyUtils.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/SceneContext.h"
#include "support/Harness.h"
#include "ui/ingame/ArrowButton.h"
#include "ui/ingame/PlayLayout.h"

using namespace engine;

namespace {

struct Size {
    int w, h;
};

std::string Name(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

bool Overlap(RectF a, RectF b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(RectF inner, RectF outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

RectF Scaled(RectF r, float s) {
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

PlayLayoutConfig ShippedConfig() {
    static const SceneContext ctx = LoadSceneContext(MT_ASSET_DIR);
    return PlayLayoutConfig::Read(*ctx.playScene);
}

// The play scene as the program builds it, drawn nowhere, in a window of a size the test sets.
struct PlayWindow {
    testing_support::TempDir dir;
    std::unique_ptr<Prefs> prefs = Prefs::Open(dir.File("settings.db"));
    std::unique_ptr<Runtime> rt;
    Renderer* renderer = nullptr;

    // `beforeLoad` runs with the store open, before the scene is built.
    explicit PlayWindow(const std::function<void()>& beforeLoad = {}) {
        GameStorage::UseStore(prefs.get());
        if (beforeLoad) beforeLoad();
        SceneContext ctx = LoadSceneContext(MT_ASSET_DIR);
        ctx.useTestConfig = true;
        rt = std::make_unique<Runtime>(7);
        rt->Module<Input>();
        rt->Module<Audio>().SetOutput(Audio::Output::None);
        renderer = &rt->Module<Renderer>();
        RegisterScenes(*rt, ctx);
        Resize({1280, 720}, 0);
        rt->LoadSceneNow(SceneIdDefine::PLAY_SCENE_ID);
    }
    ~PlayWindow() {
        rt.reset();
        GameStorage::UseStore(nullptr);
    }
    // A new render size, then `frames` frames.
    void Resize(Size s, int frames = 1) {
        ASSERT_TRUE(renderer->Open({"t", s.w, s.h, false, false, true}));
        rt->RunFrames(frames, 1.f / 60.f);
    }
    const PlayLayout& Layout() const { return *rt->Find("PlayLayout")->GetComponent<PlayLayout>(); }
    std::vector<ArrowButton*> Arrows() const {
        return rt->Find("ButtonsControl")->GetComponentsInChildren<ArrowButton>(true);
    }
};

}  // namespace

TEST(PlayLayoutTest, DefaultControlsKeepOffTheBoardAtEveryWindowShape) {
    const PlayLayoutConfig config = ShippedConfig();
    const float aspect = float(config.board.x) / float(config.board.y);
    // Phones, monitors, an ultra-wide, a 4:3 tablet, both ways up.
    for (Size s : {Size{1280, 720}, Size{1920, 1080}, Size{800, 480}, Size{2560, 1080},
                   Size{1024, 768}, Size{2340, 1080}, Size{720, 1280}, Size{1080, 1920},
                   Size{768, 1024}, Size{1080, 2340}}) {
        SCOPED_TRACE(Name(s));
        const Vec2 screen{float(s.w), float(s.h)};
        const PlayLayoutFrame f = ComputePlayLayout(config, screen);
        const RectF whole{0.f, 0.f, screen.x, screen.y};
        const RectF board = Scaled(f.board, f.scale);
        EXPECT_EQ(f.portrait, s.h > s.w);
        EXPECT_TRUE(Inside(board, whole));
        EXPECT_NEAR(f.board.w / f.board.h, aspect, 1e-3f);
        const PlayLayoutConfig::Orientation& o = f.portrait ? config.portrait : config.landscape;
        EXPECT_GE(f.board.y, o.hudBand) << "the board runs under the HUD";

        // A finger is about 48 dp; a phone's short side is about 360 dp (a tablet's is far
        // more, so its shapes are not measured this way).
        const float shortSide = std::min(screen.x, screen.y);
        const bool phone = std::max(screen.x, screen.y) / shortSide >= 1.6f;
        const float fingerPixels = phone ? 48.f * shortSide / 360.f : 0.f;
        for (const RectF& arrowUnits : f.arrows) {
            const RectF arrow = Scaled(arrowUnits, f.scale);
            EXPECT_FALSE(Overlap(arrow, board)) << "an arrow at " << arrow.x << "," << arrow.y;
            EXPECT_TRUE(Inside(arrow, whole)) << "an arrow at " << arrow.x << "," << arrow.y;
            EXPECT_GE(std::min(arrow.w, arrow.h), fingerPixels);
        }
        EXPECT_FALSE(Overlap(Scaled(config.pauseButton.In(f.canvas), f.scale), board));

        // Portrait: the board as wide as the screen allows, the controls all below it, and
        // the joystick summoned only below it. Landscape: most of the height.
        if (f.portrait) {
            EXPECT_GE(board.w, 0.95f * screen.x);
            for (const RectF& arrow : f.arrows) EXPECT_GE(arrow.y, f.board.y + f.board.h);
            EXPECT_GE(f.joystickArea.y * screen.y, board.y + board.h + config.joystickRadius);
            EXPECT_LE(f.joystickArea.y + f.joystickArea.h, 1.f + 1e-4f);
        } else {
            EXPECT_GE(board.h, 0.65f * screen.y);
        }
    }
}

TEST(PlayLayoutTest, TheSceneFollowsTheWindowWhenItIsResized) {
    PlayWindow window;
    for (Size s : {Size{1280, 720}, Size{720, 1280}, Size{800, 480}}) {
        SCOPED_TRACE(Name(s));
        window.Resize(s);
        const PlayLayout& layout = window.Layout();
        const PlayLayoutFrame& f = layout.Current();
        ASSERT_EQ(f.portrait, s.h > s.w);

        // Where the camera really draws the board's corners (the board is centred on the
        // world origin) is where the layout put it.
        Camera* camera = MyUtils::MainCamera(*window.rt);
        ASSERT_NE(camera, nullptr);
        const Vec2 half{layout.config.board.x * 0.5f, layout.config.board.y * 0.5f};
        const Vec2 topLeft = camera->WorldToScreenPoint({-half.x, half.y});
        const Vec2 bottomRight = camera->WorldToScreenPoint({half.x, -half.y});
        const RectF board = Scaled(f.board, f.scale);
        EXPECT_NEAR(topLeft.x, board.x, 0.5f);
        EXPECT_NEAR(topLeft.y, board.y, 0.5f);
        EXPECT_NEAR(bottomRight.x, board.x + board.w, 0.5f);
        EXPECT_NEAR(bottomRight.y, board.y + board.h, 0.5f);

        // The buttons the player presses are where the layout said, off the board.
        const std::vector<ArrowButton*> arrows = window.Arrows();
        ASSERT_EQ(arrows.size(), 4u);
        for (ArrowButton* b : arrows) {
            const RectF on = b->m_rectTransform->ScreenRect();
            const RectF want = Scaled(f.arrows[size_t(b->m_direction)], f.scale);
            EXPECT_NEAR(on.x, want.x, 0.5f);
            EXPECT_NEAR(on.y, want.y, 0.5f);
            EXPECT_FALSE(Overlap(on, board));
        }
    }
}

TEST(PlayLayoutTest, EachWindowShapeKeepsTheButtonPlacesThePlayerStoredForIt) {
    auto landscapePlace = [](int d) { return Vec2{30.f + float(d), -40.f}; };
    PlayWindow window([&] {
        for (int d = 0; d < 4; ++d) GameStorage::SetArrowBtnPos(d, landscapePlace(d));
    });
    window.Resize({720, 1280});
    const PlayLayoutConfig& config = window.Layout().config;
    const std::vector<ArrowButton*> buttons = window.Arrows();
    ASSERT_EQ(buttons.size(), 4u);
    auto at = [](ArrowButton* b) { return b->m_rectTransform->anchoredPosition; };

    // The landscape layout does not follow the player into a portrait window; moving a
    // button there stores a portrait layout and leaves the landscape one alone.
    for (ArrowButton* b : buttons)
        EXPECT_EQ(at(b), config.portrait.arrows[size_t(b->m_direction)].position);
    buttons[0]->m_rectTransform->anchoredPosition += Vec2{5.f, -7.f};
    const Vec2 moved = at(buttons[0]);
    for (ArrowButton* b : buttons) b->StorePos();

    window.Resize({1280, 720});
    for (ArrowButton* b : buttons) EXPECT_EQ(at(b), landscapePlace(int(b->m_direction)));
    window.Resize({720, 1280});
    EXPECT_EQ(at(buttons[0]), moved);
}

TEST(PlayLayoutTest, EveryButtonOfTheHudAndTheDialogsIsFingerSizedAndOnScreen) {
    PlayWindow window;
    // 720 pixels across the short side of a phone are 360 dp: a 48 dp finger is 96.
    for (Size s : {Size{720, 1280}, Size{1280, 720}}) {
        SCOPED_TRACE(Name(s));
        window.Resize(s, 60);  // the level's start dialog has popped up
        const RectF whole{0.f, 0.f, float(s.w), float(s.h)};
        GameObject* menu = window.rt->Find("InGameMenu");
        ASSERT_NE(menu, nullptr);
        std::vector<GameObject*> targets;
        for (UIButton* b : menu->GetComponentsInChildren<UIButton>(true))
            targets.push_back(&b->gameObject());
        for (ArrowButton* b : menu->GetComponentsInChildren<ArrowButton>(true))
            targets.push_back(&b->gameObject());
        ASSERT_GE(targets.size(), 15u);
        for (GameObject* target : targets) {
            // What a press can land on: the button's own pictures that take the pointer.
            bool any = false;
            RectF hit{};
            for (UIGraphic* g : target->GetComponentsInChildren<UIGraphic>(true)) {
                if (!g->raycastTarget) continue;
                const RectF r = g->rectTransform().ScreenRect();
                if (!any) hit = r;
                const float x1 = std::max(hit.x + hit.w, r.x + r.w);
                const float y1 = std::max(hit.y + hit.h, r.y + r.h);
                hit.x = std::min(hit.x, r.x);
                hit.y = std::min(hit.y, r.y);
                hit.w = x1 - hit.x;
                hit.h = y1 - hit.y;
                any = true;
            }
            SCOPED_TRACE(target->Name());
            ASSERT_TRUE(any);
            EXPECT_GE(std::min(hit.w, hit.h), 96.f - 0.5f);
            EXPECT_TRUE(Inside(hit, whole));
        }
    }
}
