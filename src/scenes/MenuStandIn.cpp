// The main menu's place in the scene list, until the menu itself is built: it goes straight
// on to the play scene, which resumes a saved run or starts a new Normal one. With --guide it
// first shows the guide popup over the meadow, and goes on when the guide is closed.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/GuideScene.h"
#include "scenes/SceneContext.h"
#include "services/MyAdmob.h"
#include "ui/frontend/GuideDialog.h"

using namespace engine;

namespace {

// Goes on to the play scene once the guide has been closed.
class PlayAfterGuide : public Component {
public:
    Ref<GuideDialog> guide;
    void Update() override {
        if (guide && !guide->gameObject().ActiveSelf()) runtime().LoadScene(SceneIdDefine::PLAY_SCENE_ID);
    }
};

}  // namespace

void BuildMenuScene(Runtime& runtime, const SceneContext& ctx) {
    if (!ctx.openGuide) {
        runtime.LoadScene(SceneIdDefine::PLAY_SCENE_ID);
        return;
    }
    Canvas& canvas = CreateCanvas(runtime, "MenuCanvas");
    UIImage& bg = CreateImage(canvas.gameObject(), "Background", ctx.atlas->Get("bg_meadow"));
    RectTransform& rt = bg.rectTransform();
    rt.anchorMin = {0.f, 0.f};
    rt.anchorMax = {1.f, 1.f};
    rt.sizeDelta = {0.f, 0.f};
    GuideDialog& guide = BuildGuide(canvas.gameObject(), ctx);
    if (MyAdmob* ads = MyAdmob::Instance.Get()) ads->HideBannerAds();
    guide.gameObject().SetActive(true);
    canvas.gameObject().AddComponent<PlayAfterGuide>([&](PlayAfterGuide& p) { p.guide = &guide; });
}
