// Drawing a popup test by the real renderer: a headless screen of a given size with the
// meadow picture behind the canvas, and the file name a frame of it is saved under.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "game/state/GameStorage.h"
#include "localization/LanguageManager.h"
#include "support/Harness.h"

namespace ui_test {

using Screen = std::pair<int, int>;  // width, height in pixels

inline std::string ScreenName(const Screen& s) {
    return std::to_string(s.first) + "x" + std::to_string(s.second);
}

// Opens the runtime's renderer headless on `screen` and puts the background under `canvas`.
inline ::testing::AssertionResult OpenScreen(engine::Runtime& rt, engine::Canvas& canvas,
                                             const engine::SpriteAtlas& atlas, Screen screen) {
    engine::Renderer& renderer = rt.Module<engine::Renderer>();
    renderer.SetAssetDirectory(MT_ASSET_DIR);
    engine::RenderOptions o;
    o.headless = true;
    o.width = screen.first;
    o.height = screen.second;
    if (!renderer.Open(o)) return ::testing::AssertionFailure() << "no headless renderer";
    engine::CreateImage(canvas.gameObject(), "Background", atlas.Get("bg_meadow"))
        .rectTransform()
        .Stretch();
    return ::testing::AssertionSuccess();
}

// "<build folder>/<stem>_<w>x<h>.png"
inline std::string ShotPath(const std::string& stem, const Screen& screen) {
    return std::string(MT_BINARY_DIR) + "/" + stem + "_" + ScreenName(screen) + ".png";
}

// Saves a frame in English and one in Vietnamese, switched as the language buttons do, as
// "<stem>_<en|vi>_<w>x<h>.png"; the language is Vietnamese afterwards.
inline ::testing::AssertionResult ShootBothLanguages(testing_support::Headless& h,
                                                     const std::string& stem, Screen screen) {
    for (const char* lang : {"en", "vi"}) {
        GameStorage::SetLanguage(std::string(lang) == "vi" ? 1 : 0);
        LanguageManager::Instance->ChangeLanguage();
        h.Run(2);
        const std::string path = ShotPath(stem + "_" + lang, screen);
        if (!h.rt.Module<engine::Renderer>().SaveScreenshot(path))
            return ::testing::AssertionFailure() << "cannot save " << path;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace ui_test
