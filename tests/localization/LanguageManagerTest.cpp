// The language manager, localized labels and the language buttons: lookups in the stored
// language, labels with parameters and without text, a language switch that refreshes the
// live labels (text and font) and leaves destroyed ones alone, and fonts that cover every
// letter of the table.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/state/GameStorage.h"
#include "localization/LanguageButton.h"
#include "localization/LanguageManager.h"
#include "localization/LocalizationText.h"
#include "support/Harness.h"
#include "ui/frontend/WidgetPrefabs.h"

using namespace engine;
using TextID = LocalizationData::TextID;
using LangID = LocalizationData::LangID;

namespace {

class LanguageTest : public ::testing::Test {
protected:
    // gtest calls this after the members below are built and calls TearDown before they are
    // destroyed, so the store GameStorage points to exists for the whole test and is let go before
    // it is freed.
    void SetUp() override { GameStorage::UseStore(prefs.get()); }
    void TearDown() override { GameStorage::UseStore(nullptr); }

    LanguageManager& Manager() { return LanguageManager::Create(h.rt, MT_ASSET_DIR); }
    // The widget starts as "unset", so a test can tell a label that has not refreshed yet from one
    // refreshed to empty text. Bold is set before the localization is attached, so it is already
    // in place at the first refresh.
    LocalizationText& Label(TextID id, bool bold = false) {
        UIText& text = CreateText(canvas.gameObject(), "Label", "unset", 28.f);
        text.bold = bold;
        return AddLocalizationText(text, id);
    }
    static const std::string& Shown(const LocalizationText& l) { return l.m_text->text; }
    // Reads the table directly, past the manager and the stored language, to give label checks an
    // expected value that does not depend on them.
    static const std::string& Text(LangID lang, TextID id) {
        return LocalizationData::GetText(lang, id);
    }

    // The order of these members matters: the canvas is created in h.rt, so h must come first, and
    // destruction in reverse order lets the settings outlive the runtime.
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
    testing_support::Headless h;
    Canvas& canvas = CreateCanvas(h.rt);
};

TEST_F(LanguageTest, LooksUpTheStoredLanguageEnglishWhenNoneOrDamaged) {
    LanguageManager& m = Manager();
    EXPECT_EQ(m.GetText(TextID::TEXT_OKEY), "Okay") << "no stored language";
    EXPECT_EQ(m.GetText(LocalizationData::kNoText), "");
    GameStorage::SetLanguage(1);
    EXPECT_EQ(m.GetText(TextID::TEXT_OKEY), "Đồng Ý");
    EXPECT_EQ(m.GetText(LocalizationData::kNoText), "");
    GameStorage::SetLanguage(7);  // a damaged setting reads as English, font included
    EXPECT_EQ(m.GetText(TextID::TEXT_OKEY), "Okay");
    EXPECT_EQ(m.GetFont(), m.m_localizationFonts[0]);
    // Both fonts must be loaded before they are compared: a null next to a loaded font would also
    // count as different.
    ASSERT_TRUE(m.GetFont() && m.GetFont(true));
    EXPECT_NE(m.GetFont(), m.GetFont(true)) << "bold labels get the bold face";
}

TEST_F(LanguageTest, TheFirstLiveManagerIsTheInstance) {
    LanguageManager& first = Manager();
    GameObject& other = h.rt.CreateObject("Another");
    // Added while the first manager is alive, so it must not take over Instance.
    other.AddComponent<LanguageManager>();
    EXPECT_EQ(LanguageManager::Instance.Get(), &first);
    EXPECT_EQ(&Manager(), &first) << "Create answers the live manager";
    EXPECT_TRUE(first.gameObject().SurvivesSceneLoad());

    h.rt.Destroy(first.gameObject());
    // Destroy is followed by one frame before Instance is checked. The manager already added to
    // "Another" does not step in: Instance stays dead until a further one is added below.
    h.Run(1);
    EXPECT_FALSE(LanguageManager::Instance.Alive());
    LanguageManager& next = other.AddComponent<LanguageManager>();
    EXPECT_EQ(LanguageManager::Instance.Get(), &next) << "a destroyed manager does not count";
}

TEST_F(LanguageTest, LabelsShowTheirTextWithParametersOrNothing) {
    Manager();
    LocalizationText& none = Label(LocalizationData::kNoText);
    LocalizationText& resume = Label(TextID::TEXT_RESUME_LEVEL);
    LocalizationText& grown = Label(TextID::TEXT_RESUME_LEVEL);
    grown.SetParam(9, 2, false);  // before the first run: in the first refresh already
    EXPECT_EQ(Shown(grown), "unset");
    h.Run(1);
    EXPECT_EQ(Shown(none), "");
    EXPECT_EQ(Shown(resume), "Resume Level {0}") << "no parameters: the text as it stands";
    // Setting index 2 on an empty list grows it to three entries and fills the skipped ones with
    // empty strings. The text uses {0}, which is now such an empty entry, so the 9 does not
    // appear.
    EXPECT_EQ(grown.Params(), (std::vector<std::string>{"", "", "9"}));
    EXPECT_EQ(Shown(grown), "Resume Level ") << "entries never set format as empty";

    // The last argument decides whether the label refreshes at once. With false the 4 is only
    // stored and the widget keeps its old text; the same call with true shows it.
    resume.SetParam(4, 0, false);
    EXPECT_EQ(Shown(resume), "Resume Level {0}");
    resume.SetParam(4, 0, true);
    EXPECT_EQ(Shown(resume), "Resume Level 4");
    resume.SetParam(5, -1, true);  // refused
    // The list keeps its single entry: a negative index neither grows it nor overwrites the 4,
    // which is still shown after the language change below.
    EXPECT_EQ(resume.Params().size(), 1u);

    GameStorage::SetLanguage(1);
    // SetLanguage only changes the stored value, so the labels are told by hand here. Parameters
    // survive the change: the 4 is formatted into the Vietnamese text.
    none.OnLanguageChange();
    resume.OnLanguageChange();
    EXPECT_EQ(Shown(none), "");
    EXPECT_EQ(Shown(resume), "Tiếp Tục Màn 4");
    resume.SetId(TextID::MSG_END_LEVEL);
    // Index 0 still holds the 4 from the previous text, as parameters belong to the label and not
    // to the id; it has to be replaced for the new message.
    resume.SetParam("75", 0, true);
    EXPECT_EQ(Shown(resume), "Hoàn thành màn chơi. Đã đạt 75%.");
}

// A label of a popup closed before its first frame is filled when the popup is made ready
// ahead (in the stored language and its font, so it is measured as it will be drawn); once
// shown it keeps itself up to date as before.
TEST_F(LanguageTest, AClosedPopupsLabelsAreFilledWhenItIsPreparedAhead) {
    LanguageManager& manager = Manager();
    GameStorage::SetLanguage(1);
    UIImage& popup = CreateImage(canvas.gameObject(), "Popup", nullptr);
    UIText& text = CreateText(popup.gameObject(), "Label", "unset", 28.f);
    LocalizationText& label = AddLocalizationText(text, TextID::TEXT_OKEY);
    // Deactivated before any frame has run, so the label has had no first run and still shows
    // "unset".
    popup.gameObject().SetActive(false);
    EXPECT_EQ(Shown(label), "unset");
    canvas.PrepareHidden(popup.gameObject(), h.rt.Module<Renderer>());
    EXPECT_EQ(Shown(label), "Đồng Ý");
    EXPECT_EQ(text.font, manager.GetFont());
    popup.gameObject().SetActive(true);
    // The label needs one frame while active before it listens to the manager; the event raised
    // below would otherwise pass it by.
    h.Run(1);
    GameStorage::SetLanguage(0);
    manager.ChangeLanguageEvent.Invoke();
    EXPECT_EQ(Shown(label), "Okay") << "it follows the language once it has run";
}

TEST_F(LanguageTest, LabelsShowEveryTextOfTheTableInBothLanguages) {
    Manager();
    LocalizationText& label = Label(LocalizationData::kNoText);
    // Gets the first run over with, so that each text checked below comes from SetId alone.
    h.Run(1);
    for (int lang = 0; lang < LocalizationData::kLanguageCount; ++lang) {
        GameStorage::SetLanguage(lang);
        for (int id = 0; id < LocalizationData::kTextCount; ++id) {
            // SetId refreshes at once and in the language stored at that moment, so no language
            // event is needed between the two passes.
            label.SetId(TextID(id));
            ASSERT_FALSE(Shown(label).empty()) << "language " << lang << " text " << id;
            ASSERT_EQ(Shown(label), Text(LangID(lang), TextID(id)));
        }
    }
}

// Clicking the Vietnamese button of a group: the English one turns off, the Vietnamese one on,
// the setting becomes 1, and every live label (an inactive one too) switches text and font.
// Labels destroyed before are left alone; clicking the chosen language again does nothing.
TEST_F(LanguageTest, ALanguageSwitchRefreshesLiveLabelsAndLeavesDestroyedOnesAlone) {
    LanguageManager& manager = Manager();
    auto atlas = SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    ASSERT_TRUE(atlas);
    RectTransform& group = BuildLanguageGroup(canvas.gameObject(), *atlas);
    auto* english = group.gameObject().Children()[0]->GetComponent<LanguageButton>();
    auto* vietnamese = group.gameObject().Children()[1]->GetComponent<LanguageButton>();
    ASSERT_TRUE(english && vietnamese);
    std::vector<std::string> heard;
    // The listeners log into one list, so the order of the two buttons' calls is checked as well
    // as their values. They are added before the first frame because the buttons report their
    // initial state in it.
    english->m_onClick.Add([&](bool on) { heard.push_back(on ? "en on" : "en off"); });
    vietnamese->m_onClick.Add([&](bool on) { heard.push_back(on ? "vi on" : "vi off"); });
    int changes = 0;
    manager.ChangeLanguageEvent.Add([&] { ++changes; });

    // One label for each situation: bold, inactive, label destroyed with its widget kept, and
    // label destroyed together with its object.
    LocalizationText& title = Label(TextID::TEXT_PAUSE, true);
    LocalizationText& hidden = Label(TextID::TEXT_RESUME_LEVEL);
    hidden.SetParam(3, 0, false);
    LocalizationText& dropped = Label(TextID::TEXT_OKEY);
    LocalizationText& gone = Label(TextID::TEXT_EXIT);
    h.Run(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"en on", "vi off"}));
    EXPECT_EQ(Shown(title), "Pause");
    EXPECT_EQ(title.m_text->font, manager.m_localizationBoldFonts[0]);
    // Made inactive only after its first run, so it already follows the manager; being inactive
    // must not stop it from refreshing.
    hidden.gameObject().SetActive(false);
    // Taken while the label still exists: the widget outlives it, but the label can't be asked for
    // it after the Destroy below.
    UIText& droppedText = *dropped.m_text;
    h.rt.Destroy(dropped);            // the label goes, its text widget stays
    h.rt.Destroy(gone.gameObject());  // label and widget go
    h.Run(1);
    // Drops the calls made at startup, so that the next comparison sees the click alone.
    heard.clear();

    // Pressing the real button covers the whole path from UIButton through LanguageButton and the
    // stored setting to the manager's event and the labels.
    vietnamese->gameObject().GetComponent<UIButton>()->Press();
    EXPECT_EQ(heard, (std::vector<std::string>{"en off", "vi on"}));
    EXPECT_FALSE(english->IsOn());
    EXPECT_TRUE(vietnamese->IsOn());
    EXPECT_EQ(GameStorage::GetLanguage(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Shown(title), "Tạm Dừng");
    EXPECT_EQ(title.m_text->font, manager.m_localizationBoldFonts[1]);
    EXPECT_EQ(Shown(hidden), "Tiếp Tục Màn 3");
    EXPECT_EQ(hidden.m_text->font, manager.m_localizationFonts[1]);
    // The widget without its label keeps the English text from the first frame.
    EXPECT_EQ(droppedText.text, "Okay");
    // The animators' flags are read after a further frame, unlike the setting and the texts, which
    // have changed by the time Press returns.
    h.Run(1);
    EXPECT_TRUE(vietnamese->m_animator->GetBool("IsOn"));
    EXPECT_FALSE(english->m_animator->GetBool("IsOn"));

    heard.clear();
    vietnamese->OnBtnClicked();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(changes, 1);

    english->OnBtnClicked();
    EXPECT_EQ(Shown(title), "Pause");
    EXPECT_EQ(Shown(hidden), "Resume Level 3");
}

// A label looks for the manager at its first run. One that finds none does not subscribe later, so
// a manager has to exist before the first frame of the labels it serves.
TEST_F(LanguageTest, ALabelThatFirstRanWithoutAManagerNeverFollows) {
    LocalizationText& early = Label(TextID::TEXT_OKEY);
    h.Run(1);
    EXPECT_EQ(Shown(early), "unset") << "the widget keeps what it shows";
    LanguageManager& manager = Manager();
    EXPECT_EQ(manager.ChangeLanguageEvent.Count(), 0u);
    GameStorage::SetLanguage(1);
    manager.ChangeLanguage();
    EXPECT_EQ(Shown(early), "unset");
}

// Every letter of every text, in both languages, is in that language's regular and bold
// faces: no Vietnamese letter falls back to a missing-glyph box.
TEST_F(LanguageTest, EachLanguagesFontsHaveEveryLetterOfItsTexts) {
    LanguageManager& manager = Manager();
    // Expects well-formed UTF-8, since it reads continuation bytes without checking them;
    // TextsAreValidPrecomposedUtf8 covers that for the table.
    auto decode = [](const std::string& s) {
        std::vector<Uint32> out;
        for (size_t i = 0; i < s.size();) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            // The lead byte gives the length, and 0x7F >> n keeps its payload bits. For "Đ" (C4
            // 90), n is 2 and the mask 0x1F, which leaves 4; (4 << 6) | 0x10 is U+0110.
            int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            Uint32 cp = n == 1 ? c : c & (0x7F >> n);
            for (int k = 1; k < n; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            out.push_back(cp);
            i += size_t(n);
        }
        return out;
    };
    for (int lang = 0; lang < LocalizationData::kLanguageCount; ++lang) {
        for (const auto& font : {manager.m_localizationFonts[size_t(lang)],
                                 manager.m_localizationBoldFonts[size_t(lang)]}) {
            ASSERT_TRUE(font) << "language " << lang;
            TTF_Font* face = font->AtSize(24);
            ASSERT_TRUE(face);
            int letters = 0;
            for (int id = 0; id < LocalizationData::kTextCount; ++id) {
                for (Uint32 cp : decode(Text(LangID(lang), TextID(id)))) {
                    ++letters;
                    EXPECT_TRUE(TTF_GlyphIsProvided32(face, cp))
                        << font->Path() << " lacks U+" << std::hex << cp << " of text " << std::dec
                        << id;
                }
            }
            // Guards against a pass without substance: if the texts or the decoder yielded
            // nothing, the loop above would check no glyph and report no failure.
            EXPECT_GT(letters, 1500);
            // U+4E00 is a Chinese character that these faces are expected to lack, so a glyph
            // query that answered yes to everything would fail here.
            EXPECT_FALSE(TTF_GlyphIsProvided32(face, 0x4E00)) << "the check can tell a gap";
        }
    }
}

}  // namespace
