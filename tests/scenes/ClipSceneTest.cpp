// The guide's clips: every shipped clip plays to the state it was recorded in (a change of the
// game's rules that breaks one names the clip to record again with `./dev record-clips`), and a
// clip played in a view of the menu's world leaves that world's singletons alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputRecording.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIWorldView.h"
#include "game/board/MyGrid.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/Nomper.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "scenes/ClipScene.h"
#include "scenes/SceneContext.h"
#include "ui/frontend/ClipPlayer.h"

using namespace engine;

namespace {

const SceneContext& Context() {
    static const SceneContext ctx = LoadSceneContext(MT_ASSET_DIR);
    return ctx;
}

std::vector<std::string> ShippedClips() {
    std::vector<std::string> ids;
    for (const ClipScript& s : ReadClipScripts(MT_ASSET_DIR)) ids.push_back(s.id);
    return ids;
}

TEST(ClipSceneTest, EveryShippedClipReachesItsRecordedEndState) {
    const std::vector<std::string> ids = ShippedClips();
    ASSERT_EQ(ids.size(), 9u);
    for (const std::string& id : ids) {
        const std::string path = std::string(MT_ASSET_DIR) + "/clips/" + id + ".replay";
        std::string error;
        auto clip = LoadReplayFile(path, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(PlayClipToEnd(Context(), *clip), clip->finalHash)
            << "clip " << id << " no longer plays as recorded: record it again (./dev record-clips)";
    }
}

TEST(ClipSceneTest, AClipSceneSettingThatIsMissingOrOutOfRangeIsNamed) {
    ClipScene scene;
    ReplayFile good;
    scene.WriteTo(good);
    std::string error;
    ASSERT_TRUE(ClipScene::Of(good, error)) << error;
    for (auto [name, value] : {std::pair{"clip-board", "16"}, {"clip-board", "2x9"},
                               {"clip-bouncers", "-1"}, {"clip-power-up", "4"},
                               {"clip-win", "x"}}) {
        ReplayFile bad = good;
        for (auto& [n, v] : bad.settings)
            if (n == name) v = value;
        EXPECT_FALSE(ClipScene::Of(bad, error)) << name << "=" << value;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

// The menu's world has a board and a hero of its own (as the play scene's would be); a clip
// played beside it builds, plays and loops without taking their Instance references or the
// menu's store.
TEST(ClipSceneTest, AClipPlaysAndLoopsInAWorldOfItsOwn) {
    std::unique_ptr<Prefs> menuStore = Prefs::OpenInMemory();
    GameStorage::UseStore(menuStore.get());
    {
        Runtime menu;
        MyGrid& menuGrid = menu.CreateObject("MyGrid").AddComponent<MyGrid>([](MyGrid& g) {
            g.m_width = 12;  // a board is at least 3 x 3 cells
            g.m_height = 8;
        });
        Canvas& canvas = CreateCanvas(menu);
        RectTransform& box = CreateUIObject(canvas.gameObject(), "Clip");
        auto& view = box.gameObject().AddComponent<UIWorldView>();
        auto& player = box.gameObject().AddComponent<ClipPlayer>([&](ClipPlayer& p) {
            p.m_view = &view;
            p.m_holdAtEnd = 0.5f;
            p.m_buildScene = [](Runtime& world, const ReplayFile& clip) {
                std::string error;
                BuildClipScene(world, Context(), *ClipScene::Of(clip, error));
            };
        });
        std::string error;
        auto clip = LoadReplayFile(std::string(MT_ASSET_DIR) + "/clips/ghost_bouncer.replay", error);
        ASSERT_TRUE(clip) << error;
        player.SetClip(std::make_shared<ReplayFile>(*clip));
        ASSERT_TRUE(view.World());
        EXPECT_EQ(MyGrid::Instance.Get(), &menuGrid);

        menu.RunFrames(30, 1.f / 60.f);
        EXPECT_EQ(player.FramesPlayed(), 30);
        EXPECT_EQ(MyGrid::Instance.Get(), &menuGrid);
        EXPECT_FALSE(Nomper::Instance);  // the clip's hero is the clip's
        EXPECT_EQ(GameStorage::Store(), menuStore.get());
        bool clipHasItsOwn = false;
        view.InWorld([&](Runtime&) {
            clipHasItsOwn = Nomper::Instance && MyGrid::Instance.Get() != &menuGrid &&
                            GhostsManager::Instance && GameStorage::Store() != menuStore.get();
        });
        EXPECT_TRUE(clipHasItsOwn);

        // Hidden, it stands still; shown again, it goes on, and after its end it starts again.
        box.gameObject().SetActive(false);
        menu.RunFrames(20, 1.f / 60.f);
        EXPECT_EQ(player.FramesPlayed(), 30);
        box.gameObject().SetActive(true);
        const int total = int(clip->frames.size());
        menu.RunFrames(total - 30 + 40, 1.f / 60.f);
        EXPECT_EQ(player.Starts(), 2);
        EXPECT_LT(player.FramesPlayed(), 20);
        EXPECT_EQ(MyGrid::Instance.Get(), &menuGrid);
    }
    GameStorage::UseStore(nullptr);
}

}  // namespace
