#include "scenes/LoadingScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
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
using namespace config_limits;

namespace {

// Places a box by the "anchor", "position" and "size" of `c`.
void PlaceBy(RectTransform& rect, const ConfigReader& c) {
    Vec2 anchor = c.Pair("anchor", 0.f, 1.f);  // fractions of the parent
    Vec2 size = c.Has("size") ? c.Size("size", kMaxScreenUnits) : rect.sizeDelta;
    rect.Place(anchor, c.Pair("position", -kMaxScreenUnits, kMaxScreenUnits), size);
}

// The picture of the meadow fills the window behind everything.
void BuildBackground(Runtime& rt, const ConfigReader& cfg, const SpriteAtlas& atlas) {
    GameObject& bg = rt.CreateObject("FilledBackground");
    auto& picture = bg.AddComponent<SpriteRenderer>([&](SpriteRenderer& s) {
        s.sortingOrder = cfg.Int("sortingOrder", -kMaxSortingOrder, kMaxSortingOrder);
    });
    bg.AddComponent<FilledBackground>([&](FilledBackground& f) {
        f.m_spriteAssets.push_back(cfg.Sprite("sprite", atlas));
        f.m_spriteObject = &picture;
    });
}

// The title over the meadow, and under it a pill holding the spinner and the loading text.
void BuildInterface(Runtime& rt, const ConfigReader& file, const SpriteAtlas& atlas) {
    Canvas& canvas = CreateCanvas(rt, "LoadingCanvas");
    GameObject& root = canvas.gameObject();

    ConfigReader logoCfg = file.Object("logo");
    UIImage& logo = CreateImage(root, "Logo", logoCfg.Sprite("sprite", atlas));
    logo.preserveAspect = true;
    logo.raycastTarget = false;
    PlaceBy(logo.rectTransform(), logoCfg);

    ConfigReader statusCfg = file.Object("status");
    UIImage& status = CreateImage(root, "Status", statusCfg.Sprite("sprite", atlas), true);
    status.raycastTarget = false;
    PlaceBy(status.rectTransform(), statusCfg);

    ConfigReader spinnerCfg = file.Object("spinner");
    SpinnerLook look;
    look.pieces = spinnerCfg.Int("pieces", 1, 360);
    look.radius = spinnerCfg.FloatAbove("radius", 0.f, kMaxScreenUnits);
    look.pieceSize = spinnerCfg.FloatAbove("pieceSize", 0.f, kMaxScreenUnits);
    look.color = spinnerCfg.Colour("color");
    look.spinTime = spinnerCfg.FloatAbove("spinTime", 0.f, kMaxSeconds);
    LoadingSpinner& spinner = BuildLoadingSpinner(status.gameObject(), atlas, look, "Spinner");
    PlaceBy(*spinner.GetComponent<RectTransform>(), spinnerCfg);

    ConfigReader textCfg = file.Object("text");
    LocalizationText& label = BuildLocalizedText(status.gameObject(), "LoadingText",
                                                 LocalizationData::TextID::TEXT_LOADING,
                                                 textCfg.FloatAbove("fontSize", 0.f, kMaxFontSize));
    UIText& text = *label.GetComponent<UIText>();
    text.color = textCfg.Colour("color");
    text.shadowColor = textCfg.Colour("shadowColor");
    text.shadowOffset = textCfg.Pair("shadowOffset", -kMaxScreenUnits, kMaxScreenUnits);
    text.bold = true;
    text.wrap = false;
    text.bestFit = true;  // a longer translation shrinks rather than leaving the pill
    text.raycastTarget = false;
    PlaceBy(text.rectTransform(), textCfg);
}

}  // namespace

void PrefetchLoadingScene(Renderer& renderer, const SceneContext& ctx, Int2 pixels) {
    const ConfigReader& file = *ctx.loadingScene;
    const Vec2 target{float(pixels.x), float(pixels.y)};
    // `sprite` at the largest (cover) or smallest (fit) scale that keeps its aspect in `box`.
    auto prefetch = [&](const SpritePtr& sprite, Vec2 box, bool cover) {
        const Vec2 size = sprite ? sprite->Size() : Vec2{};
        if (!(size.x > 0.f && size.y > 0.f && box.x > 0.f && box.y > 0.f)) return;
        renderer.PrefetchSpritePixels(*sprite,
                                      size * (cover ? CoverScale(size, box) : FitScale(size, box)));
    };
    // The background covers the window; the title keeps its aspect in its box on the canvas,
    // which scales the design size to fit the window.
    prefetch(file.Object("background").Sprite("sprite", *ctx.atlas), target, true);
    const Vec2 reference = Canvas().referenceResolution;
    const float scale = FitScale(reference, target);
    const ConfigReader logo = file.Object("logo");
    prefetch(logo.Sprite("sprite", *ctx.atlas), logo.Size("size", kMaxScreenUnits) * scale, false);
}

void BuildLoadingScene(Runtime& rt, const SceneContext& ctx) {
    const ConfigReader& file = *ctx.loadingScene;
    // The meadow fills the window whatever its shape, as PrefetchLoadingScene makes it: no bars
    // above and below it in a tall window.
    BuildCamera(rt, file.Object("camera")).fillTarget = true;
    BuildBackground(rt, file.Object("background"), *ctx.atlas);
    BuildInterface(rt, file, *ctx.atlas);
    ConfigReader screen = file.Object("loadingScreen");
    rt.CreateObject("LoadingScreen").AddComponent<LoadingScreen>([&](LoadingScreen& l) {
        l.m_authenTimeOut = screen.FloatAtLeast("authenTimeOut", 0.f, kMaxSeconds);
    });
}
