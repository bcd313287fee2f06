// The settings dialog as the player sees it, drawn by the real renderer (headless): the
// music, sound and auto-run switches from the stored settings, the language chips, a hint and
// the OK button, in English; then a real click on the Vietnamese chip switches every label
// and the chips at once. Both frames are saved in the build folder as dialog_en.png and
// dialog_vi.png.
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/UIText.h"
#include "game/state/GameStorage.h"
#include "localization/LanguageButton.h"
#include "localization/LanguageManager.h"
#include "localization/LocalizationText.h"
#include "ui/frontend/MusicButton.h"
#include "ui/frontend/SoundButton.h"
#include "ui/frontend/ToggleAutoRunButton.h"
#include "ui/frontend/WidgetPrefabs.h"

namespace ui_test {
namespace {

using TextID = LocalizationData::TextID;

constexpr Color kLeaf{0.365f, 0.733f, 0.388f, 1.f};  // #5DBB63, switches on and chosen chips

bool Near(Color a, Color b, float tolerance = 14.f / 255.f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class SettingsDialogDrawTest : public UIFixture {
protected:
    Renderer& renderer = h.rt.Module<Renderer>();
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
    std::shared_ptr<SpriteAtlas> atlas;
    ToggleButton* music = nullptr;
    ToggleButton* sound = nullptr;
    ToggleButton* autoRun = nullptr;
    LanguageButton* english = nullptr;
    LanguageButton* vietnamese = nullptr;
    LocalizationText* title = nullptr;
    LocalizationText* hint = nullptr;
    LocalizationText* ok = nullptr;

    void SetUp() override {
        GameStorage::UseStore(prefs.get());
        renderer.SetAssetDirectory(MT_ASSET_DIR);
        RenderOptions o;
        o.headless = true;
        ASSERT_TRUE(renderer.Open(o));
        atlas = SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
        ASSERT_TRUE(atlas);
        LanguageManager::Create(h.rt, MT_ASSET_DIR);
        GameStorage::SetIsEnableSound(false);
        Build();
    }
    void TearDown() override { GameStorage::UseStore(nullptr); }

    void Build() {
        GameObject& root = canvas.gameObject();
        CreateImage(root, "Background", atlas->Get("bg_meadow")).rectTransform().Stretch();
        RectTransform& panel =
            BuildPopup(root, *atlas, "SettingsDialog", {640.f, 580.f}, TextID::TEXT_PAUSE);
        GameObject& p = panel.gameObject();
        title = p.FindChild("Title")->GetComponent<LocalizationText>();

        music = &BuildMusicButton(p, *atlas);
        sound = &BuildSoundButton(p, *atlas);
        autoRun = &BuildAutoRunButton(p, *atlas);
        float x = -180.f;
        for (ToggleButton* t : {music, sound, autoRun}) {
            t->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.f}, {x, 86.f},
                                                                 {140.f, 164.f});
            x += 180.f;
        }
        RectTransform& languages = BuildLanguageGroup(p, *atlas);
        languages.Place({0.5f, 0.f}, {0.f, 276.f}, {452.f, 72.f});
        english = languages.gameObject().Children()[0]->GetComponent<LanguageButton>();
        vietnamese = languages.gameObject().Children()[1]->GetComponent<LanguageButton>();

        hint = &BuildLocalizedText(p, "Hint", TextID::TEXT_GUIDE_CONTROL, 24.f);
        hint->m_text->rectTransform().Place({0.5f, 0.f}, {0.f, 366.f}, {560.f, 84.f});
        hint->m_text->color = palette::kInkSoft;

        UIButton& button = BuildLocalizedButton(p, *atlas, "Ok", "orange", TextID::TEXT_OKEY);
        button.rectTransform().Place({0.5f, 1.f}, {0.f, -26.f}, {260.f, 84.f});
        ok = button.gameObject().GetComponentInChildren<LocalizationText>();
    }
    // The centre of an object on the screen (render pixels).
    static Vec2 Centre(const Component& c) {
        engine::RectF r = c.gameObject().GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.w / 2.f, r.y + r.h / 2.f};
    }
    // The colour at a point of an object's rectangle, given as fractions of it.
    Color At(const Component& c, Vec2 fraction) {
        engine::RectF r = c.gameObject().GetComponent<RectTransform>()->ScreenRect();
        return renderer.ReadPixel(int(r.x + r.w * fraction.x), int(r.y + r.h * fraction.y));
    }
    Color SwitchTrack(const ToggleButton& t) {
        return At(*t.gameObject().FindChild("Switch")->GetComponent<UIImage>(), {0.5f, 0.5f});
    }
    // Right of the name, below the corner badge.
    Color ChipFace(const LanguageButton& b) { return At(b, {0.94f, 0.55f}); }
};

TEST_F(SettingsDialogDrawTest, ShowsTheStoredSettingsAndSwitchesLanguageOnAClick) {
    h.Run(3);
    ASSERT_TRUE(renderer.SaveScreenshot(std::string(MT_BINARY_DIR) + "/dialog_en.png"));
    EXPECT_EQ(title->m_text->text, "Pause");
    EXPECT_EQ(ok->m_text->text, "Okay");
    EXPECT_TRUE(music->IsOn() && autoRun->IsOn());
    EXPECT_FALSE(sound->IsOn());
    EXPECT_TRUE(Near(SwitchTrack(*music), kLeaf));
    EXPECT_FALSE(Near(SwitchTrack(*sound), kLeaf));
    EXPECT_TRUE(Near(SwitchTrack(*autoRun), kLeaf));
    EXPECT_TRUE(Near(ChipFace(*english), kLeaf));
    EXPECT_FALSE(Near(ChipFace(*vietnamese), kLeaf));

    Tap(Centre(*vietnamese));
    h.Run(2);
    ASSERT_TRUE(renderer.SaveScreenshot(std::string(MT_BINARY_DIR) + "/dialog_vi.png"));
    EXPECT_EQ(GameStorage::GetLanguage(), 1);
    EXPECT_EQ(title->m_text->text, "Tạm Dừng");
    EXPECT_EQ(ok->m_text->text, "Đồng Ý");
    EXPECT_EQ(hint->m_text->text, LocalizationData::GetText(LocalizationData::LangID::VIETNAMESE,
                                                            TextID::TEXT_GUIDE_CONTROL));
    EXPECT_TRUE(Near(ChipFace(*vietnamese), kLeaf));
    EXPECT_FALSE(Near(ChipFace(*english), kLeaf));
    EXPECT_TRUE(Near(SwitchTrack(*music), kLeaf)) << "the settings stay as they were";

    // A real click on a switch stores the new setting.
    Tap(Centre(*sound->gameObject().FindChild("Switch")->GetComponent<UIImage>()));
    EXPECT_TRUE(GameStorage::IsEnableSound());
}

}  // namespace
}  // namespace ui_test
