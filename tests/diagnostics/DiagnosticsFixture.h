// The two developer tools built as the game builds them (from assets/config), in a headless
// world with a settings store in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "diagnostics/DiagnosticsOpener.h"
#include "diagnostics/DiagnosticsPrefab.h"
#include "diagnostics/LogMessageListView.h"
#include "diagnostics/PlayerPrefsEditor.h"
#include "diagnostics/ScreenConsole.h"
#include "diagnostics/ToggleLogTypeButton.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "game/state/GameStorage.h"
#include "scenes/SceneContext.h"
#include "support/Harness.h"

namespace diagnostics_test {

using namespace engine;

class DiagnosticsFixture : public ::testing::Test {
protected:
    // Opened before the world and destroyed after it, because GameStorage points to it while the
    // world runs.
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
    testing_support::Headless h;
    SceneContext ctx;

    void SetUp() override {
        // A static setting that outlives the test, so TearDown turns it back on.
        Log::SetEchoToStderr(false);
        GameStorage::UseStore(prefs.get());
        Renderer& renderer = h.rt.Module<Renderer>();
        renderer.SetAssetDirectory(MT_ASSET_DIR);
        RenderOptions o;
        o.headless = true;
        ASSERT_TRUE(renderer.Open(o));
        h.rt.Module<Input>();
        ctx.assetDir = MT_ASSET_DIR;
        // Needs assetDir set first. It fills the diagnostics and prefsEditor parts of the context,
        // which the two builders below read.
        LoadSceneFiles(ctx);
        ctx.atlas = SpriteAtlas::Load(ctx.assetDir + "/art");
        ASSERT_TRUE(ctx.atlas);
    }
    void TearDown() override {
        GameStorage::UseStore(nullptr);
        Log::SetEchoToStderr(true);
    }

    // The tool lives in the world of this fixture, so the reference is good only within the test.
    // A test may build one or both tools.
    ScreenConsole& BuildConsole() {
        ScreenConsole& c = BuildScreenConsole(h.rt, ctx.diagnostics->Object("console"), *ctx.atlas);
        c.OnBtnClick_ClearLogs();  // without the lines earlier tests of this process logged
        return c;
    }
    PlayerPrefsEditor& BuildEditor() {
        return BuildPlayerPrefsEditor(h.rt, ctx.diagnostics->Object("editor"), ctx.prefsEditor,
                                      *ctx.atlas);
    }
    // The tool must have its opener on its own game object: the result of the lookup is
    // dereferenced unchecked.
    static DiagnosticsOpener& OpenerOf(Component& tool) {
        return *tool.gameObject().GetComponent<DiagnosticsOpener>();
    }
};

}  // namespace diagnostics_test
