/*
 * Checks the table of localized texts and its formatter directly, with no runtime, manager or
 * label. Tests that cover the whole table walk the ids from 0 to kTextCount - 1 in both languages
 * and use GetName to say which entry failed. A strict UTF-8 decoder defined here turns the
 * Vietnamese texts into code points, and has a test of its own because the checks on letters
 * depend on it. Lookups are also tried outside the table, and Format is run on literal patterns
 * and then on real texts. The tests share no state except the global log, which the out-of-range
 * test changes and puts back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "localization/LocalizationData.h"

namespace {

using LangID = LocalizationData::LangID;
using TextID = LocalizationData::TextID;

constexpr LangID kLanguages[] = {LangID::ENGLISH, LangID::VIETNAMESE};

// Casts without a range check, so tests can also form ids outside the table, such as -2 or
// INT_MAX.
TextID Id(int value) {
    return static_cast<TextID>(value);
}

// Decodes strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
std::optional<std::vector<char32_t>> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        // Plain char may be signed, in which case a byte such as 0xC3 would be negative and pass
        // for ASCII in the comparison below.
        const auto b0 = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes; a lower result means the sequence is
        // overlong.
        char32_t min = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            // A continuation byte with no lead before it (0x80 to 0xBF), or a byte from 0xF8 up,
            // which starts no sequence.
            return std::nullopt;
        }
        // i + extra is the index of the last byte needed. For "M\xC3" at i = 1 that is 2, equal to
        // the size, so the string is refused before the loop reads beyond its text.
        if (i + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;  // cut short
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits. For "à" (C3 A0) the lead leaves 3, and (3 <<
            // 6) | 0x20 is U+00E0.
            cp = (cp << 6) | (b & 0x3F);
        }
        // These need the finished value: C0 AF decodes to 0x2F, below the two-byte minimum of
        // 0x80, and ED A0 80 to the surrogate 0xD800. The upper limit matters because four-byte
        // leads can encode up to 0x1FFFFF.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TEST(LocalizationDataTest, EveryTextIsFilledInBothLanguages) {
    int cells = 0;
    std::set<std::string_view> names;
    for (int id = 0; id < LocalizationData::kTextCount; ++id) {
        for (LangID lang : kLanguages) {
            EXPECT_FALSE(LocalizationData::GetText(lang, Id(id)).empty())
                << LocalizationData::GetName(Id(id)) << " language " << static_cast<int>(lang);
            ++cells;
        }
        // insert reports false for a name already in the set, so two ids that share a name fail
        // here.
        EXPECT_TRUE(names.insert(LocalizationData::GetName(Id(id))).second) << id;
    }
    // 78 texts in 2 languages. A text added to the table changes this number, and the highest id
    // below is 77 for the same reason.
    EXPECT_EQ(cells, 156);
    EXPECT_EQ(static_cast<int>(TextID::TEXT_ADS_REVIVE), 68) << "stored ids never move";
    EXPECT_EQ(static_cast<int>(TextID::TEXT_AD_BANNER_LINE), 77);
    EXPECT_EQ(static_cast<int>(LangID::VIETNAMESE), 1);
    EXPECT_EQ(LocalizationData::GetName(TextID::TEXT_OKEY), "TEXT_OKEY");
    EXPECT_EQ(LocalizationData::GetName(TextID::TEXT_ADS_REVIVE), "TEXT_ADS_REVIVE");
}

// The fonts render precomposed Vietnamese letters; a decomposed letter (base plus combining
// accent, U+0300-U+036F) shows as a detached accent. Typographic quotes would break the plain
// apostrophes the texts are written with.
TEST(LocalizationDataTest, TextsAreValidPrecomposedUtf8) {
    for (int id = 0; id < LocalizationData::kTextCount; ++id) {
        const std::string_view name = LocalizationData::GetName(Id(id));
        // Bytes of 0x80 and above fail whether char is signed or not: as negative values they miss
        // the lower bound, as positive ones the upper.
        for (char c : LocalizationData::GetText(LangID::ENGLISH, Id(id))) {
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << name << " has a non-ASCII English letter";
        }
        const auto vi = DecodeUtf8(LocalizationData::GetText(LangID::VIETNAMESE, Id(id)));
        // Has to stop the test, because the loop below dereferences the result.
        ASSERT_TRUE(vi.has_value()) << name << " is not valid UTF-8";
        for (char32_t cp : *vi) {
            EXPECT_FALSE(cp >= 0x0300 && cp <= 0x036F) << name << " has a combining mark";
            // Besides the four curly quotes this refuses control characters, so a text can't hold
            // a line break or a tab.
            EXPECT_FALSE(cp < 0x20 || cp == 0x2018 || cp == 0x2019 || cp == 0x201C || cp == 0x201D)
                << name << " has U+" << std::hex << static_cast<std::uint32_t>(cp);
        }
    }
}

TEST(LocalizationDataTest, DecoderRejectsBrokenUtf8) {
    EXPECT_TRUE(DecodeUtf8("M\xC3\xA0n").has_value());             // "Màn"
    EXPECT_FALSE(DecodeUtf8("M\xC3").has_value());                 // cut short
    EXPECT_FALSE(DecodeUtf8("\xC0\xAF").has_value());              // overlong
    EXPECT_FALSE(DecodeUtf8("\xED\xA0\x80").has_value());          // surrogate
    // A decomposed letter is valid UTF-8, so the decoder must let it through and hand over the
    // accent as its own code point; otherwise the combining-mark check above could not find it.
    EXPECT_EQ(DecodeUtf8("a\xCC\x80")->back(), char32_t{0x0300});  // decomposed accent is seen
}

// Compares whole texts, which catches swapped languages or rows shifted by one; the tests for
// filled and valid texts would accept both. "Joystick" shows that a text may be the same in both
// languages.
TEST(LocalizationDataTest, SpotChecks) {
    struct Case {
        TextID id;
        const char* english;
        const char* vietnamese;
    };
    const Case cases[] = {
        {TextID::TEXT_NEW_GAME, "New Game", "Game Mới"},
        {TextID::TEXT_OKEY, "Okay", "Đồng Ý"},
        {TextID::TEXT_YES, "Yes", "Ừm"},
        {TextID::TEXT_JOYSTICK, "Joystick", "Joystick"},
        {TextID::MSG_START_LEVEL, "Level {0}. Go, Mouse, go!", "Màn {0}. Đi thôi, Chuột!"},
        {TextID::TEXT_LOCK_CONTROL_LAYOUT_DESC, "This is only used for 'Buttons' control mode",
         "Việc đổi này chỉ dùng cho chế độ điều khiển 'Nút bấm'"},
        {TextID::TEXT_TIP_GAIN_LIFE,
         "TIP: You gain an extra life when capturing a large portion of the board. This is "
         "essential in heroic mode because you gain no extra life when complete a level.",
         "Mẹo: Bạn sẽ nhận thêm mạng khi chiếm một vùng khá lớn của bảng. Điều này rất quan "
         "trọng trong chế độ chơi hại não vì bạn sẽ không nhận thêm mạng khi hoàn thành màn "
         "chơi trong chế độ này."},
        {TextID::TEXT_ADS_REVIVE, "Watch ad video to revive", "Xem QC để hồi sinh"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizationData::GetText(LangID::ENGLISH, c.id), c.english);
        EXPECT_EQ(LocalizationData::GetText(LangID::VIETNAMESE, c.id), c.vietnamese);
    }
}

// Labels fill "{0}" with a level number or a percentage; a translation that lost its placeholder
// (or gained a stray brace) would show a wrong message without any other sign.
TEST(LocalizationDataTest, OnlyTheParameterisedTextsCarryPlaceholders) {
    // A text that gains or loses a parameter has to be changed in both languages and in this list
    // together.
    const std::set<int> expected = {static_cast<int>(TextID::MSG_START_LEVEL),
                                    static_cast<int>(TextID::MSG_END_LEVEL),
                                    static_cast<int>(TextID::TEXT_RESUME_LEVEL),
                                    static_cast<int>(TextID::TEXT_AD_REWARDED_REMAINING)};
    for (LangID lang : kLanguages) {
        std::set<int> found;
        for (int id = 0; id < LocalizationData::kTextCount; ++id) {
            const std::string& text = LocalizationData::GetText(lang, Id(id));
            const std::size_t at = text.find("{0}");
            if (at != std::string::npos) found.insert(id);
            // Cuts out the first "{0}" and then allows no brace at all. "Level {0}. Go, Mouse,
            // go!" leaves "Level . Go, Mouse, go!", while a second "{0}", a "{1}" or a lone brace
            // would remain and fail.
            const std::string rest =
                at == std::string::npos ? text : text.substr(0, at) + text.substr(at + 3);
            EXPECT_EQ(rest.find_first_of("{}"), std::string::npos)
                << LocalizationData::GetName(Id(id));
        }
        EXPECT_EQ(found, expected) << "language " << static_cast<int>(lang);
    }
}

TEST(LocalizationDataTest, IdsOutsideTheTableAnswerEmptyText) {
    // The lookups below cause warnings on purpose, so these are kept off stderr until the test has
    // counted them.
    engine::Log::SetEchoToStderr(false);
    std::vector<std::string> warnings;
    const auto handler = engine::Log::AddHandler(
        [&](const std::string& msg, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Warning) warnings.push_back(msg);
        });
    // Two negative ids, the lowest int, the first id past the end and the highest int. Only the
    // last two are expected to warn, once per language in GetText, which makes four; GetName stays
    // silent.
    for (int id : {-1, -2, INT_MIN, LocalizationData::kTextCount, INT_MAX}) {
        for (LangID lang : kLanguages) {
            EXPECT_EQ(LocalizationData::GetText(lang, Id(id)), "") << id;
        }
        EXPECT_EQ(LocalizationData::GetName(Id(id)), "") << id;
    }
    EXPECT_EQ(LocalizationData::GetText(LangID::ENGLISH, LocalizationData::kNoText), "");
    // Removed before the ASSERT below, which can leave the function early: the handler writes to
    // the local warnings vector and must not outlive it.
    engine::Log::RemoveHandler(handler);
    engine::Log::SetEchoToStderr(true);

    // "No text" is a normal request; only ids past the table are reported.
    ASSERT_EQ(warnings.size(), 4u);
    // kTextCount is tried before INT_MAX, so the first warning is about id 78.
    EXPECT_NE(warnings[0].find("78"), std::string::npos) << warnings[0];
}

TEST(LocalizationDataTest, LanguageOutsideTheTableAnswersEnglish) {
    // 2 is the first value past VIETNAMESE, and -1 and INT_MAX cover both sides of the range. The
    // text falls back to English instead of being empty as it is for a bad id.
    for (int lang : {-1, 2, INT_MAX}) {
        EXPECT_EQ(LocalizationData::GetText(static_cast<LangID>(lang), TextID::TEXT_OKEY), "Okay");
    }
}

TEST(LocalizationDataTest, FormatFillsPlaceholders) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    // An empty argument and a missing one differ: "" fills {0} with nothing, while an empty list
    // leaves "{0}" in view. In "{{{0}}}" the outer pairs become single braces around the 7. A
    // positive width pads on the left, a negative one on the right; "Màn" is four bytes but three
    // letters, so width 4 adds one space, where counting bytes would add none.
    const Case cases[] = {
        {"Resume Level {0}", {"4"}, "Resume Level 4"},
        {"{0}/{1}%", {"37", "75"}, "37/75%"},
        {"{0}H {1}M {2}S", {"1", "2", "5"}, "1H 2M 5S"},
        {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
        {"#{0}", {"12"}, "#12"},
        {"Level {0}.", {""}, "Level ."},               // a parameter never set
        {"{0}", {"{1}", "x"}, "{1}"},                  // arguments are not expanded again
        {"{{0}} {{{0}}}", {"7"}, "{0} {7}"},           // doubled braces are literal braces
        {"[{0,3}|{0,-3}]", {"7"}, "[  7|7  ]"},        // alignment
        {"[{0,4}]", {"Màn"}, "[ Màn]"},                // alignment counts letters
        {"[{0,2}]", {"long"}, "[long]"},               // never truncates
        {"{0:D2}", {"5"}, "5"},                        // format suffix ignored
        {"Resume Level {0}", {}, "Resume Level {0}"},  // no parameters: shown literally
        {"{0} and {1}", {"a"}, "a and {1}"},           // missing parameter stays visible
        {"{ { } {x} {0 {-1} {0,} {0,x} {9999999} }",
         {"a"},
         "{ { } {x} {0 {-1} {0,} {0,x} {9999999} }"},  // malformed braces are plain text
        {"}{0}{", {"a"}, "}a{"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizationData::Format(c.pattern, c.args), c.expected) << c.pattern;
    }
}

// The percent sign is part of the table text, so the caller passes the bare number "75".
TEST(LocalizationDataTest, FormatWithTableTexts) {
    EXPECT_EQ(LocalizationData::Format(
                  LocalizationData::GetText(LangID::VIETNAMESE, TextID::MSG_END_LEVEL), {"75"}),
              "Hoàn thành màn chơi. Đã đạt 75%.");
    EXPECT_EQ(LocalizationData::Format(
                  LocalizationData::GetText(LangID::ENGLISH, TextID::MSG_START_LEVEL), {"1"}),
              "Level 1. Go, Mouse, go!");
}

}  // namespace
