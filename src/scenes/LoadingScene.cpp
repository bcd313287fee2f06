#include "scenes/LoadingScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/board/FilledBackground.h"
#include "localization/LocalizationText.h"
#include "scenes/SceneParts.h"
#include "ui/frontend/LoadingScreen.h"
#include "ui/frontend/LoadingSpinner.h"
#include "ui/frontend/WidgetPrefabs.h"

using namespace engine;

namespace {

// Places a box by the "anchor", "position" and "size" of `c`.
void PlaceBy(RectTransform& rect, const ConfigReader& c) {
    Vec2 anchor = ReadVec2(c, "anchor");
    if (anchor.x < 0.f || anchor.x > 1.f || anchor.y < 0.f || anchor.y > 1.f)
        c.Fail("anchor", "expected fractions of the parent between 0 and 1");
    Vec2 size = c.Has("size") ? ReadVec2(c, "size") : rect.sizeDelta;
    if (size.x <= 0.f || size.y <= 0.f) c.Fail("size", "expected a width and a height above 0");
    rect.Place(anchor, ReadVec2(c, "position"), size);
}

// The picture of the meadow fills the window behind everything.
void BuildBackground(Runtime& rt, const ConfigReader& cfg, const SpriteAtlas& atlas) {
    GameObject& bg = rt.CreateObject("FilledBackground");
    auto& picture = bg.AddComponent<SpriteRenderer>(
        [&](SpriteRenderer& s) { s.sortingOrder = cfg.Int("sortingOrder"); });
    bg.AddComponent<FilledBackground>([&](FilledBackground& f) {
        f.m_spriteAssets.push_back(ReadSprite(cfg, "sprite", atlas));
        f.m_spriteObject = &picture;
    });
}

// The title over the meadow, and under it a pill holding the spinner and the loading text.
void BuildInterface(Runtime& rt, const ConfigReader& file, const SpriteAtlas& atlas) {
    Canvas& canvas = CreateCanvas(rt, "LoadingCanvas");
    GameObject& root = canvas.gameObject();

    ConfigReader logoCfg = file.Object("logo");
    UIImage& logo = CreateImage(root, "Logo", ReadSprite(logoCfg, "sprite", atlas));
    logo.preserveAspect = true;
    logo.raycastTarget = false;
    PlaceBy(logo.rectTransform(), logoCfg);

    ConfigReader statusCfg = file.Object("status");
    UIImage& status = CreateImage(root, "Status", ReadSprite(statusCfg, "sprite", atlas), true);
    status.raycastTarget = false;
    PlaceBy(status.rectTransform(), statusCfg);

    ConfigReader spinnerCfg = file.Object("spinner");
    SpinnerLook look;
    look.pieces = spinnerCfg.IntAtLeast("pieces", 1);
    look.radius = spinnerCfg.FloatAbove("radius", 0.f);
    look.pieceSize = spinnerCfg.FloatAbove("pieceSize", 0.f);
    look.color = ReadColor(spinnerCfg, "color");
    look.spinTime = spinnerCfg.FloatAbove("spinTime", 0.f);
    LoadingSpinner& spinner = BuildLoadingSpinner(status.gameObject(), atlas, look, "Spinner");
    PlaceBy(*spinner.GetComponent<RectTransform>(), spinnerCfg);

    ConfigReader textCfg = file.Object("text");
    LocalizationText& label = BuildLocalizedText(status.gameObject(), "LoadingText",
                                                 LocalizationData::TextID::TEXT_LOADING,
                                                 textCfg.FloatAbove("fontSize", 0.f));
    UIText& text = *label.GetComponent<UIText>();
    text.color = ReadColor(textCfg, "color");
    text.shadowColor = ReadColor(textCfg, "shadowColor");
    text.shadowOffset = ReadVec2(textCfg, "shadowOffset");
    text.bold = true;
    text.wrap = false;
    text.bestFit = true;  // a longer translation shrinks rather than leaving the pill
    text.raycastTarget = false;
    PlaceBy(text.rectTransform(), textCfg);
}

}  // namespace

void BuildLoadingScene(Runtime& rt, const SceneContext& ctx) {
    const ConfigReader& file = *ctx.loadingScene;
    BuildCamera(rt, file.Object("camera"));
    BuildBackground(rt, file.Object("background"), *ctx.atlas);
    BuildInterface(rt, file, *ctx.atlas);
    ConfigReader screen = file.Object("loadingScreen");
    rt.CreateObject("LoadingScreen").AddComponent<LoadingScreen>([&](LoadingScreen& l) {
        l.m_authenTimeOut = screen.FloatAtLeast("authenTimeOut", 0.f);
    });
}
