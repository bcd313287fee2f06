// What a guide clip adds to a frame of the menu's world: "NoClip" is a frame of a canvas with
// a popup panel; "Clip" is the same frame with a clip playing in a 760 x 430 rectangle of it (its
// world stepped and drawn into the rectangle's texture, the texture copied onto the screen).
// Drawn in a real window when a display is there (set SDL_RENDER_VSYNC=0), else headless with
// SDL's software renderer, like bench_frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputRecording.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIWorldView.h"
#include "game/state/GameStorage.h"
#include "scenes/ClipScene.h"
#include "scenes/SceneContext.h"
#include "ui/frontend/ClipPlayer.h"

using namespace engine;

namespace {

class MenuFrame {
public:
    explicit MenuFrame(bool withClip) : m_ctx(LoadSceneContext(MT_ASSET_DIR)) {
        Log::SetQuiet(std::getenv("MT_BENCH_VERBOSE") == nullptr);
        GameStorage::UseStore(m_prefs.get());
        m_rt = std::make_unique<Runtime>(3);
        RenderOptions o;
        o.headless = !(std::getenv("DISPLAY") && *std::getenv("DISPLAY"));
        m_rt->Module<Renderer>().Open(o);
        Canvas& canvas = CreateCanvas(*m_rt);
        UIImage& panel = CreateImage(canvas.gameObject(), "Panel", m_ctx.atlas->Get("ui_popup"), true);
        panel.rectTransform().sizeDelta = {900.f, 600.f};
        if (withClip) {
            RectTransform& box = CreateUIObject(panel.gameObject(), "Clip");
            box.sizeDelta = {760.f, 430.f};
            auto& view = box.gameObject().AddComponent<UIWorldView>();
            auto& player = box.gameObject().AddComponent<ClipPlayer>([&](ClipPlayer& p) {
                p.m_view = &view;
                p.m_buildScene = [this](Runtime& world, const ReplayFile& clip) {
                    std::string error;
                    BuildClipScene(world, m_ctx, *ClipScene::Of(clip, error));
                };
            });
            std::string error;
            auto clip = LoadReplayFile(std::string(MT_ASSET_DIR) + "/clips/pu_ghost_eat.replay", error);
            if (clip) player.SetClip(std::make_shared<ReplayFile>(*clip));
        }
        m_rt->RunFrames(120, 1.f / 60.f);  // past the clip's first rasterisation
    }
    ~MenuFrame() {
        m_rt.reset();
        GameStorage::UseStore(nullptr);
    }
    void Frame() { m_rt->Frame(1.f / 60.f); }

private:
    SceneContext m_ctx;
    std::unique_ptr<Prefs> m_prefs = Prefs::OpenInMemory();
    std::unique_ptr<Runtime> m_rt;
};

void BM_MenuFrame_NoClip(benchmark::State& state) {
    MenuFrame f(false);
    for (auto _ : state) f.Frame();
}

void BM_MenuFrame_Clip(benchmark::State& state) {
    MenuFrame f(true);
    for (auto _ : state) f.Frame();
}

}  // namespace

BENCHMARK(BM_MenuFrame_NoClip)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_MenuFrame_Clip)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK_MAIN();
