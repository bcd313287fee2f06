// The stored-settings editor: text to stored values and back on every locale, the owners'
// ranges, kinds that never change, and Clear all.
#include <locale>

#include "DiagnosticsFixture.h"
#include "diagnostics/PlayerPrefsEditorItem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIText.h"
#include "game/state/ConfigReader.h"
#include "localization/LanguageManager.h"
#include "localization/LocalizationText.h"
#include "ui/ingame/ConfirmDialog.h"
#include "ui/ingame/InGameMenuPrefab.h"

namespace diagnostics_test {
namespace {

// ParseInt and ParseFloat judge the same text apart, so a text can be refused as a whole number
// and still be a good float, as "1.5" and "2147483648" are. Spaces around the number and a leading
// plus are accepted, a space inside it is not.
TEST(PlayerPrefsTextTest, NumbersParseWholeOrNotAtAll) {
    struct Case {
        const char* text;
        // An empty optional means the text must be refused.
        std::optional<int> asInt;
        std::optional<float> asFloat;
    } cases[] = {
        {"12", 12, 12.f},
        {"  -7 ", -7, -7.f},
        {"+3", 3, 3.f},
        {"2147483647", 2147483647, 2147483647.f},
        {"2147483648", std::nullopt, 2147483648.f},  // past the int
        {"-2147483649", std::nullopt, -2147483649.f},
        {"12a", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, 1.5f},
        {"1,5", std::nullopt, std::nullopt},  // another locale's decimal comma
        {"1e3", std::nullopt, 1000.f},
        {"1e39", std::nullopt, std::nullopt},  // past the float
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The quotes in the failure message make the empty text and the padded one visible.
        EXPECT_EQ(ParseInt(c.text), c.asInt) << '"' << c.text << '"';
        // The comparison is exact, which works because both sides round alike: 2147483647.f has no
        // float of its own and becomes 2147483648.f, so two neighbouring rows expect the same
        // float.
        EXPECT_EQ(ParseFloat(c.text), c.asFloat) << '"' << c.text << '"';
    }
}

// A locale whose numbers are written 1.234,5: the editor's texts must not follow it.
struct CommaDecimals : std::numpunct<char> {
    // Streams ask the global locale's numpunct facet for these characters, so 1234.5 would come
    // out as 1.234,5.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 means groups of three digits. An empty string here would switch
    // grouping off and the thousands separator would never be written.
    std::string do_grouping() const override { return "\3"; }
};

TEST(PlayerPrefsTextTest, FloatsReadBackExactlyWhateverTheLocale) {
    // The locale takes ownership of the facet, so nothing deletes it here. std::locale::global
    // hands back the previous locale, which is kept for the end of the test.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // The list ends with the largest finite float and the smallest one above zero, where a text
    // with too few digits would overflow or read back as 0.
    for (float v : {0.f, 1.5f, -0.1f, 1234.5f, 3.4028235e38f, 1e-45f}) {
        const std::string text = FloatToText(v);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        // The text is parsed back under the same comma locale, so a reader that followed the
        // locale would fail here as well as a writer.
        EXPECT_EQ(ParseFloat(text), v) << text;
    }
    // The exact text also shows that no digit grouping slips in.
    EXPECT_EQ(FloatToText(1234.5f), "1234.5");
    // The global locale belongs to the whole process, so it must be put back or later tests would
    // format their numbers with commas. The checks above are EXPECT and not ASSERT, so a failed
    // one still reaches this line.
    std::locale::global(before);
}

// Builds configuration entries by hand, so the stored-value rules can be tested on the fixture's
// store without any screen.
class PlayerPrefsEditorTest : public DiagnosticsFixture {
protected:
    // The key is passed a second time in the last place, so an entry needs no label of its own.
    static PlayerPrefsItemConfig Entry(const char* key, PlayerPrefValueType type) {
        return {key, type, key};
    }
};

// The rows run in order against one store, and a refused row expects what an earlier one left.
// KEY_LEFT_LIVES is set to 12, then "twelve", "99999999999" and "-3" must each leave 12. Moving or
// removing an accepted row changes what the rows after it should show.
TEST_F(PlayerPrefsEditorTest, EditsAreStoredWhenValidAndRefusedByTheKeysOwnerOtherwise) {
    using T = PlayerPrefValueType;
    struct Case {
        const char* key;
        T type;
        const char* text;
        const char* shownAfter;  // the stored value as the row shows it afterwards
        // A refused key that was never stored shows "0" afterwards, as KEY_ENABLE_MUSIC does after
        // "2".
        bool refused;
    } cases[] = {
        {"KEY_CONTROL_MODE", T::Integer, "1", "1", false},
        {"KEY_CONTROL_MODE", T::Integer, "2", "1", true},  // no third control mode
        {"KEY_CONTROL_MODE", T::Integer, "-1", "1", true},
        {"KEY_LANGUAGE", T::Integer, "1", "1", false},
        {"KEY_LANGUAGE", T::Integer, "7", "1", true},
        {"KEY_ENABLE_MUSIC", T::Integer, "2", "0", true},  // a switch is 0 or 1
        {"KEY_AVATAR", T::Integer, "0", "0", true},
        {"KEY_LEFT_LIVES", T::Integer, "12", "12", false},
        {"KEY_LEFT_LIVES", T::Integer, "twelve", "12", true},
        {"KEY_LEFT_LIVES", T::Integer, "99999999999", "12", true},
        {"KEY_LEFT_LIVES", T::Integer, "-3", "12", true},
        {"KEY_PLAYED_TIME_IN_SECS", T::Float, "61.25", "61.25", false},
        {"KEY_PLAYED_TIME_IN_SECS", T::Float, "61,5", "61.25", true},
        {"KEY_PLAYED_TIME_IN_SECS", T::Float, "-1", "61.25", true},
        {"KEY_LEFT_ARROW_XPOS", T::Float, "-140.5", "-140.5", false},
        {"KEY_LEFT_ARROW_XPOS", T::Float, "inf", "-140.5", true},
        {"KEY_LEFT_ARROW_XPOS", T::Float, "1e9", "-140.5", true},
        {"Key_Is_Show_Error", T::Integer, "3", "0", true},
        {"A_DEVELOPER_KEY", T::Integer, "-5", "-5", false},  // no owner, no range
        {"A_NOTE", T::String, "  spaces stay  ", "  spaces stay  ", false},
    };
    for (const Case& c : cases) {
        const PlayerPrefsItemConfig e = Entry(c.key, c.type);
        // SetValue answers with the reason for a refusal, and with an empty string when the value
        // was stored.
        const std::string why = e.SetValue(*prefs, c.text);
        EXPECT_EQ(!why.empty(), c.refused) << c.key << " <- " << c.text << ": " << why;
        // Read after accepted and refused edits alike: a refusal must leave the stored value as it
        // was. The A_NOTE row also shows that strings keep their outer spaces, while numbers drop
        // theirs.
        EXPECT_EQ(e.ToString(*prefs), c.shownAfter) << c.key << " <- " << c.text;
    }
}

TEST_F(PlayerPrefsEditorTest, AnEditKeepsTheKindTheKeyIsStoredAs) {
    // The key is stored as a float although its entry below is configured as an integer, so the
    // stored and the configured kind disagree.
    prefs->SetFloat("KEY_COMPLETED_LEVELS", 2.5f);  // a damaged or older store
    const PlayerPrefsItemConfig e = Entry("KEY_COMPLETED_LEVELS", PlayerPrefValueType::Integer);
    EXPECT_EQ(e.ToString(*prefs), "2.5") << "the row shows what is stored";
    EXPECT_EQ(e.SetValue(*prefs, "3"), "");
    // "3" would fit the configured integer, yet it is stored as 3.f: the kind already in the store
    // wins, so code that reads the key as a float keeps finding one.
    EXPECT_EQ(prefs->KindOf("KEY_COMPLETED_LEVELS"), Prefs::Kind::Float);
    EXPECT_EQ(prefs->GetFloat("KEY_COMPLETED_LEVELS"), 3.f);
    // A key not stored yet takes the configured kind; a missing key reads "" or 0.
    const PlayerPrefsItemConfig fresh = Entry("KEY_KILLED_GHOSTS", PlayerPrefValueType::Integer);
    EXPECT_EQ(fresh.ToString(*prefs), "0");
    EXPECT_EQ(Entry("A_NOTE", PlayerPrefValueType::String).ToString(*prefs), "");
    EXPECT_EQ(fresh.SetValue(*prefs, "4"), "");
    // With nothing stored before, the first write takes the configured Integer.
    EXPECT_EQ(prefs->KindOf("KEY_KILLED_GHOSTS"), Prefs::Kind::Int);
}

TEST_F(PlayerPrefsEditorTest, TheConfigurationNamesWhatIsWrong) {
    struct Case {
        const char* json;
        // The part of the error message that leads to the faulty entry, with its index. For a
        // repeated key it is the second entry, index 1, that is blamed.
        const char* says;
    } cases[] = {
        {R"({"itemConfigs": [{"keyName": "K", "valueType": "Bool", "displayName": "k"}]})",
         "itemConfigs[0].valueType"},
        {R"({"itemConfigs": [{"keyName": "K", "valueType": "Integer", "displayName": "a"},
                             {"keyName": "K", "valueType": "Float", "displayName": "b"}]})",
         "itemConfigs[1].keyName"},
        {R"({"itemConfigs": [{"keyName": "", "valueType": "Integer", "displayName": "a"}]})",
         "itemConfigs[0].keyName"},
    };
    for (const Case& c : cases) {
        try {
            // Read must throw for each of these texts, so the line after it runs only when a bad
            // configuration was accepted. An exception of another type is not caught here and
            // fails the test too.
            PlayerPrefsEditorConfig::Read(ConfigReader("prefs_editor.json", "", nlohmann::json::parse(c.json)));
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(ctx.prefsEditor.itemConfigs.empty()) << "the game's own file reads";
}

// Adds the real editor screen and the confirm box it asks through. Tests call the handlers of rows
// and buttons directly, then compare the input fields with the store.
class EditorScreenTest : public PlayerPrefsEditorTest {
protected:
    PlayerPrefsEditor* editor = nullptr;
    ConfirmDialog* box = nullptr;

    void SetUp() override {
        // The base set-up comes first because the lines below already use ctx.
        PlayerPrefsEditorTest::SetUp();
        LanguageManager::Create(h.rt, ctx.assetDir);
        Canvas& sceneCanvas = CreateCanvas(h.rt, "SceneCanvas");
        box = &BuildConfirmDialog(sceneCanvas.gameObject(),
                                  ctx.playScene->Object("hud").Object("dialogs"), *ctx.atlas);
        editor = &BuildEditor();
    }
    void TearDown() override {
        // Instance is static and would outlive this test's dialog, so it is reset before the base
        // class takes the rest down.
        ConfirmDialog::Instance = nullptr;
        PlayerPrefsEditorTest::TearDown();
    }
    // Finds rows while the editor is still closed too, which several tests rely on. A missing key
    // throws with its name, so the test fails there and not on a null row.
    PlayerPrefsEditorItem& Row(const std::string& key) {
        for (auto* item : editor->gameObject().GetComponentsInChildren<PlayerPrefsEditorItem>(true))
            if (item->Data().keyName == key) return *item;
        throw std::runtime_error("no row for " + key);
    }
    // Reads what the input field shows, which can differ from the store until the row refreshes.
    std::string FieldText(const std::string& key) {
        return Row(key).m_valueInputField.Get()->Text();
    }
};

TEST_F(EditorScreenTest, ARefusedEditSaysWhyAndTheFieldShowsTheStoredValueAgain) {
    prefs->SetInt("KEY_CONTROL_MODE", 1);
    // The value is stored before the first frame, so the rows pick it up when they start.
    h.Run(1);
    EXPECT_EQ(FieldText("KEY_CONTROL_MODE"), "1");
    std::vector<std::string> warnings;
    auto id = Log::AddHandler([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Warning) warnings.push_back(m);
    });
    // An empty text for a key that isn't stored counts as no edit: it must neither create the key
    // nor log a warning.
    Row("KEY_AVATAR").OnEndEditValue("");  // left as empty as a missing key shows
    EXPECT_FALSE(prefs->HasKey("KEY_AVATAR"));
    PlayerPrefsEditorItem& row = Row("KEY_CONTROL_MODE");
    row.OnEndEditValue("1");  // unchanged
    UIInputField& field = *row.m_valueInputField.Get();
    // The refused text is put into the field first. Without this the field would hold "1" all
    // along, and the later check could not tell that the row wrote the stored value back.
    field.SetText("2");
    row.OnEndEditValue(field.Text());  // as the field sends it: its own text
    // The handler refers to the local list of warnings, so it has to go before the first ASSERT,
    // which can leave the function early.
    Log::RemoveHandler(id);
    EXPECT_EQ(prefs->GetInt("KEY_CONTROL_MODE"), 1);
    EXPECT_EQ(FieldText("KEY_CONTROL_MODE"), "1");
    EXPECT_NE(row.m_statusText.Get()->text.find("from 0 to 1"), std::string::npos)
        << row.m_statusText.Get()->text;
    // Three edits were sent and only the refused "2" may warn; the empty and the unchanged one
    // stay silent.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"2\" is refused for KEY_CONTROL_MODE"), std::string::npos)
        << warnings[0];

    row.OnEndEditValue(" 0 ");
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs->GetInt("KEY_CONTROL_MODE", -1), 0);
    // The field shows "0" and not the typed " 0 ", so it is filled from the store after a
    // successful edit as well.
    EXPECT_EQ(FieldText("KEY_CONTROL_MODE"), "0");
    EXPECT_EQ(row.m_statusText.Get()->text, "saved");
}

TEST_F(EditorScreenTest, OpeningShowsTheStoreAsItIsNow) {
    h.Run(1);
    // The screen differs here from the entry's ToString, which gives "0" for a missing integer.
    EXPECT_EQ(FieldText("KEY_LEFT_LIVES"), "") << "a key not stored shows no value";
    prefs->SetInt("KEY_LEFT_LIVES", 3);  // the game saved its run meanwhile
    // No frame runs between opening and the check, so the opening itself must read the store
    // again.
    OpenerOf(*editor).Open();
    EXPECT_EQ(FieldText("KEY_LEFT_LIVES"), "3");
}

TEST_F(EditorScreenTest, ClearAllAsksFirstThenErasesEverythingAndRefreshesEveryRow) {
    prefs->SetInt("KEY_LEFT_LIVES", 3);
    prefs->SetFloat("KEY_PLAYED_TIME_IN_SECS", 12.5f);
    // This key has no row in the editor, so the clear is shown to empty the whole store and not
    // just the listed keys.
    prefs->SetString("NOT_LISTED", "x");
    h.Run(1);
    OpenerOf(*editor).Open();

    editor->OnBtnClicked_ClearData();
    h.Run(1);  // the box's labels first run now
    EXPECT_TRUE(box->IsShowing());
    EXPECT_EQ(box->m_messageText.Get()->GetComponent<UIText>()->text, editor->m_clearQuestion);
    EXPECT_EQ(box->m_titleText.Get()->GetComponent<UIText>()->text, editor->m_clearTitle);
    EXPECT_TRUE(editor->IsAskingToClear());
    EXPECT_FALSE(editor->m_panel.Get()->ActiveSelf()) << "the box is drawn below the editor";
    box->OnBtnClicked_No();
    // All three keys set above are still there, the unlisted one included.
    EXPECT_EQ(prefs->Keys().size(), 3u) << "No erases nothing";
    EXPECT_TRUE(editor->m_panel.Get()->ActiveSelf());

    editor->OnBtnClicked_ClearData();
    box->OnBtnClicked_Yes();
    // The erasing happens within the Yes click, with no frame in between.
    EXPECT_TRUE(prefs->Keys().empty());
    EXPECT_EQ(FieldText("KEY_LEFT_LIVES"), "");
    EXPECT_EQ(FieldText("KEY_PLAYED_TIME_IN_SECS"), "");
    EXPECT_TRUE(editor->m_panel.Get()->ActiveSelf());

    // A box that goes away unanswered (its scene was replaced) gives the editor back.
    editor->OnBtnClicked_ClearData();
    // The box is destroyed with neither Yes nor No clicked. The editor hid its panel while asking,
    // so without a way to notice this it would stay hidden for good.
    h.rt.Destroy(box->gameObject());
    h.Run(2);
    EXPECT_FALSE(editor->IsAskingToClear());
    EXPECT_TRUE(editor->m_panel.Get()->ActiveSelf());
}

}  // namespace
}  // namespace diagnostics_test
