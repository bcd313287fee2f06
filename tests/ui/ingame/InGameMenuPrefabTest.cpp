// The interface built from the shipped configuration over the real play scene, drawn headless:
// the HUD during play, the fail dialog (its revive button grey until a video has loaded) and
// the pause dialog with its layout editor. MT_SCREENSHOT_DIR=/tmp keeps pictures to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/hero/JoystickPrefab.h"
#include "game/hero/MyJoystick.h"
#include "game/hero/Nomper.h"
#include "game/state/ConfigReader.h"
#include "game/state/DontDestroyObject.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/SceneContext.h"
#include "services/MyAdmob.h"
#include "support/Harness.h"
#include "ui/frontend/ImageGreyEffect.h"
#include "ui/ingame/ArrowButton.h"
#include "ui/ingame/InGameMenu.h"
#include "ui/ingame/InGameMenuPrefab.h"
#include "ui/ingame/PauseDialog.h"

namespace {

using namespace engine;
using DialogID = InGameMenu::DialogID;

// Draws the real play scene headless and checks its dialogs by pixel colour, active state and
// text. SetUp opens the renderer and fills a SceneContext with configuration and art; BuildPlay
// registers the scenes from that context, loads the play scene and fills the control holders.
// Tests then press named buttons, let time run and read the result, saving pictures on request.
// Objects are found by a depth-first search that starts with the root itself and returns the first
// match, or null.
GameObject* Find(GameObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (GameObject* child : root.Children())
        if (GameObject* found = Find(*child, name)) return found;
    return nullptr;
}

// With the variable unset, nothing is written and nothing is checked. A failed write is reported,
// but the test goes on.
void SaveShot(Renderer& r, const std::string& name) {
    if (const char* dir = std::getenv("MT_SCREENSHOT_DIR")) {
        EXPECT_TRUE(r.SaveScreenshot(std::string(dir) + "/" + name));
    }
}

// Compares channel by channel and ignores alpha. The default tolerance is about 0.047, so 0.50 and
// 0.54 are near while 0.50 and 0.56 are not.
bool Near(Color a, Color b, float tolerance = 12.f / 255.f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class InGameMenuPrefabTest : public ::testing::Test {
protected:
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
    testing_support::Headless h;
    // Must stay below the runtime, because members are initialised in the order of their
    // declaration.
    Renderer& renderer = h.rt.Module<Renderer>();
    SceneContext ctx;
    InGameMenu* menu = nullptr;

    void SetUp() override {
        Log::SetEchoToStderr(false);
        GameStorage::UseStore(prefs.get());
        renderer.SetAssetDirectory(MT_ASSET_DIR);
        RenderOptions o;
        o.headless = true;
        ASSERT_TRUE(renderer.Open(o));
        h.rt.Module<Input>();
        h.rt.Module<Audio>().SetOutput(Audio::Output::Dummy);
        ctx.assetDir = MT_ASSET_DIR;
        ctx.configs = GameConfigs::Load(ctx.assetDir + "/config");
        LoadSceneFiles(ctx);
        // Long enough for the fail dialog to be seen before a video is ready: the test gets there
        // after about 0.9 seconds and a few frames, then waits another 2.5.
        ctx.ads.sdk.loadSeconds = 3.f;
        ctx.ads.sdk.failureProbability = 0.f;
        ctx.atlas = SpriteAtlas::Load(ctx.assetDir + "/art");
        ASSERT_TRUE(ctx.atlas);
    }
    void TearDown() override {
        GameStorage::UseStore(nullptr);
        Log::SetEchoToStderr(true);
    }

    // The play scene as the program builds it, with the arrow buttons and the joystick in the
    // interface's holders.
    void BuildPlay() {
        RegisterScenes(h.rt, ctx);
        h.rt.LoadSceneNow(SceneIdDefine::PLAY_SCENE_ID);
        menu = InGameMenu::Instance.Get();
        ASSERT_NE(menu, nullptr);
        const ConfigReader controls = ctx.playScene->Object("controls");
        // Built only when the holder is empty, so buttons that the scene has already made are not
        // doubled.
        if (menu->m_buttonsControl->Children().empty())
            BuildArrowButtons(*menu->m_buttonsControl, controls.Object("arrowButtons"), *ctx.atlas);
        if (!menu->m_joystickControl->GetComponent<MyJoystick>())
            BuildJoystick(*menu->m_joystickControl, controls.Object("joystick"), *ctx.atlas);
        // Fixes the lives at three, so that the later loss of three ends the run exactly.
        GameController::Instance->_GameplayStats().SetLeftLives(3);
        h.Run(2);
    }
    GameObject& Dialog(DialogID id) {
        for (const auto& item : menu->m_dialogDictionary)
            if (item.id == id) return *item.obj;
        // The method returns a reference and has no null to give, so an unknown identifier ends
        // the test with an exception.
        throw std::runtime_error("no dialog");
    }
    void Click(GameObject& root, const std::string& name) {
        GameObject* o = Find(root, name);
        ASSERT_TRUE(o && o->GetComponent<UIButton>()) << name;
        o->GetComponent<UIButton>()->Press();
    }
    // The colour at the centre of an object's rectangle.
    Color CentreOf(GameObject& o) {
        // The sample lies at half the width and 30 percent of the height: a rectangle at y 200 and
        // 100 high is read at row 230.
        RectF r = o.GetComponent<RectTransform>()->ScreenRect();
        return renderer.ReadPixel(int(r.x + r.w * 0.5f), int(r.y + r.h * 0.3f));
    }
};

TEST_F(InGameMenuPrefabTest, TheFailDialogOffersTheReviveOnceAVideoHasLoaded) {
    BuildPlay();
    Click(Dialog(DialogID::Start), "StartButton");
    h.Run(10);
    // The notice is a routine, so it needs a component to run it; the hero serves here, and the
    // picture is taken while time passes.
    Nomper::Instance->StartRoutine(menu->NotifyExtraLife());
    h.RunFor(0.4f);
    SaveShot(renderer, "hud_play.png");

    Nomper::Instance->ChangeLives(-3);
    h.RunFor(0.5f);
    GameObject& fail = Dialog(DialogID::Fail);
    ASSERT_TRUE(fail.ActiveSelf());
    GameObject& revive = *Find(fail, "ReviveButton");
    // The purple skin reads grey until the video has loaded, then purple.
    const Color purple = Color::FromHex("#A98BEA");
    // Read before the three-second load can finish; the second reading comes after it.
    Color before = CentreOf(revive);
    SaveShot(renderer, "hud_fail_waiting.png");
    h.RunFor(2.5f);
    Color after = CentreOf(revive);
    SaveShot(renderer, "hud_fail.png");
    EXPECT_FALSE(Near(before, purple)) << "grey while no video is ready";
    // Grey means nearly equal channels. In the purple skin, red is about 0.66 and blue about 0.92,
    // a gap far above 0.05.
    EXPECT_NEAR(before.r, before.b, 0.05f) << "grey while no video is ready";
    // The pure skin colour has a gap of about 0.37 between blue and green, so 0.15 leaves room for
    // shading in the drawn picture.
    EXPECT_GT(after.b - after.g, 0.15f) << "purple once a video is ready";
}

TEST_F(InGameMenuPrefabTest, ThePauseDialogAndItsLayoutEditorLookFinished) {
    BuildPlay();
    Click(Dialog(DialogID::Start), "StartButton");
    h.Run(2);
    menu->OnBtnClicked_Pause();
    h.RunFor(0.5f);
    SaveShot(renderer, "hud_pause.png");
    GameObject& pause = Dialog(DialogID::Pause);
    Click(pause, "ChangeLayoutButton");
    h.RunFor(0.3f);
    PauseDialog* dialog = pause.GetComponent<PauseDialog>();
    ASSERT_TRUE(dialog->IsEditingLayout());
    // One button dragged to a new place.
    ArrowButton* up = dialog->ControlButtons()[2].Get();
    // Moves the button by writing its position instead of sending pointer events; the frames that
    // follow draw it in the new place before the pixel is read.
    up->rectTransform().anchoredPosition.y -= 160.f;
    h.Run(2);
    SaveShot(renderer, "hud_layout.png");
    // The buttons are drawn over the dimmed scene, not under it.
    const RectF r = up->rectTransform().ScreenRect();
    // A button under the dimmer would come out dark, so a bright red channel shows that it is
    // drawn on top.
    EXPECT_GT(renderer.ReadPixel(int(r.x + r.w / 2), int(r.y + r.h / 2)).r, 0.5f);

    Click(pause, "DoneButton");
    // The stored mode and the displayed controls are set separately, so both calls are made to
    // keep them in step.
    GameStorage::SetControlMode(1);
    menu->ChangeControlMode(InGameMenu::ControlMode::Joystick);
    h.RunFor(0.3f);
    SaveShot(renderer, "hud_pause_joystick.png");
}

TEST_F(InGameMenuPrefabTest, TheLevelDialogsAndTheMessageBox) {
    BuildPlay();
    h.RunFor(0.4f);
    SaveShot(renderer, "hud_start.png");
    EXPECT_TRUE(Dialog(DialogID::Start).ActiveSelf());
    Click(Dialog(DialogID::Start), "StartButton");
    menu->CompleteLevel();
    h.RunFor(0.4f);
    SaveShot(renderer, "hud_complete.png");
    // One short of the full number, because CompleteLevel adds one: with three levels this stores
    // 2, the next call makes it 3, and Victory opens instead of the level-complete dialog.
    GameController::Instance->_GameplayStats().SetCompletedLevels(
        int(GameController::Instance->_GameplayConfig()->levels.size()) - 1);
    menu->CompleteLevel();
    h.RunFor(0.4f);
    SaveShot(renderer, "hud_victory.png");
    EXPECT_TRUE(Dialog(DialogID::Victory).ActiveSelf());
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, so hours, minutes and seconds are all
    // non-zero in the picture.
    GameController::Instance->_GameplayStats().SetPlayedTimeInSecs(3725.f);
    Click(Dialog(DialogID::Victory), "ViewResultButton");
    h.RunFor(0.4f);
    SaveShot(renderer, "hud_result.png");
    GameObject& result = Dialog(DialogID::Result);
    ASSERT_TRUE(result.ActiveSelf());
    EXPECT_EQ(Find(result, "TrophyText")->GetComponent<UIText>()->text, "18");
    menu->SetDialogVisible(DialogID::Pause, true, true);
    // Stored before the layout button is pressed, so the press happens in mode 1; the pause test
    // above presses it first and changes the mode afterwards.
    GameStorage::SetControlMode(1);
    Click(Dialog(DialogID::Pause), "ChangeLayoutButton");
    h.RunFor(0.4f);
    SaveShot(renderer, "hud_refusal.png");
}

}  // namespace
