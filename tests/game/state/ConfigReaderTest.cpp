// The one reader of each kind of configuration value: numbers against their ranges, pairs,
// sizes, ranges and colours, each refusal naming the file and the field.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "game/state/ConfigReader.h"

namespace {

TEST(ConfigReaderTest, ColoursAreSixOrEightHexadecimalDigits) {
    // expected is compared for valid rows alone, so refused rows leave it at its default.
    struct Case {
        const char* text;
        bool valid;
        engine::Color expected;
    };
    // Six digits imply full opacity; the last two of eight are the alpha, so d9 is 217 / 255,
    // about 0.85. The rows with a sign or a space have the right length and would pass a lenient
    // number parser such as strtol, so each character has to be checked as a digit.
    const Case cases[] = {
        {"#1B3C47", true, engine::Color::FromHex("#1B3C47")},
        {"#ffffffd9", true, {1.f, 1.f, 1.f, 0xd9 / 255.f}},
        {"#000000", true, {0.f, 0.f, 0.f, 1.f}},
        {"#GG3C47", false, {}},
        {"#FFFFFFZZ", false, {}},
        {"#12345G", false, {}},
        {"#-12345", false, {}},
        {"#+12345", false, {}},
        {"# 12345", false, {}},
        {"#1B3C4", false, {}},
        {"#1B3C47A", false, {}},
        {"1B3C47", false, {}},
        {"1B3C47AA", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ConfigReader::ParseColour(c.text);
        // ASSERT, because a valid row that failed to parse would otherwise dereference an empty
        // optional below.
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*parsed, c.expected);
        }
    }
    // The same refusal seen through a reader: the message is put together from the file name, the
    // section, the field and the offending text.
    const nlohmann::json doc = {{"tint", "#FFFFFFZZ"}};
    const ConfigReader r("f.json", "joystick", doc);
    try {
        r.Colour("tint");
        FAIL() << "accepted";
    } catch (const ConfigError& e) {
        EXPECT_STREQ(e.what(),
                     "f.json: joystick.tint: expected a colour like \"#RRGGBB\" or "
                     "\"#RRGGBBAA\" (not \"#FFFFFFZZ\")");
    }
}

TEST(ConfigReaderTest, NumbersOutsideTheirRangeAreRefusedNamingTheField) {
    using Read = std::function<void(const ConfigReader&)>;
    struct Case {
        // A braced list of numbers turns into a JSON array, so {1, 2e6} is a pair whose second
        // element is too large.
        nlohmann::json value;
        Read read;
        const char* refusal;  // the field named; nullptr when accepted
    };
    // Int bounds are inclusive (64 passes, 65 does not), while FloatAbove leaves out its lower
    // bound and takes the upper one. Float and Pair without bounds still refuse 1.1e6 and 2e6.
    // 1e20 fits no 64-bit integer, so it must be refused before any conversion. A fault in one
    // element is reported with its index, as s.v[1], but a minimum above the maximum concerns the
    // whole field, s.v.
    const Case cases[] = {
        {64, [](const ConfigReader& r) { r.Int("v", 0, 64); }, nullptr},
        {65, [](const ConfigReader& r) { r.Int("v", 0, 64); },
         "s.v: expected an integer from 0 to 64"},
        {1.5, [](const ConfigReader& r) { r.Int("v", 0, 64); }, "s.v: expected an integer"},
        {1e20, [](const ConfigReader& r) { r.Int("v"); }, "s.v"},
        {18446744073709551615ull, [](const ConfigReader& r) { r.IntAtLeast("v", 0); }, "s.v"},
        {1e6, [](const ConfigReader& r) { r.Float("v"); }, nullptr},
        {1.1e6, [](const ConfigReader& r) { r.Float("v"); }, "s.v"},
        {0.0, [](const ConfigReader& r) { r.FloatAbove("v", 0.f, 1.f); },
         "s.v: expected a number above 0 up to 1"},
        {1.0, [](const ConfigReader& r) { r.FloatAbove("v", 0.f, 1.f); }, nullptr},
        {"3", [](const ConfigReader& r) { r.Float("v"); }, "s.v: expected a number"},
        {{1, 2, 3}, [](const ConfigReader& r) { r.Pair("v"); }, "s.v: expected [x, y]"},
        {{1, 2e6}, [](const ConfigReader& r) { r.Pair("v"); }, "s.v[1]"},
        {{0, 5},
         [](const ConfigReader& r) { r.Size("v", 10.f); },
         "s.v[0]: expected a number above 0"},
        {{10, 10}, [](const ConfigReader& r) { r.Size("v", 10.f); }, nullptr},
        {{3, 1},
         [](const ConfigReader& r) { r.Range("v", 0.f, 5.f); },
         "s.v: the minimum is above"},
        {{1, 6}, [](const ConfigReader& r) { r.Range("v", 0.f, 5.f); }, "s.v[1]"},
        {{0, 65}, [](const ConfigReader& r) { r.IntRange("v", 0, 64); }, "s.v[1]"},
        {{0.5, 2}, [](const ConfigReader& r) { r.IntRange("v", 0, 64); }, "s.v[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        const nlohmann::json doc = {{"v", c.value}};
        const ConfigReader r("f.json", "s", doc);
        // A row passes in one of two ways: no exception and a null refusal, or a ConfigError
        // containing the refusal text.
        try {
            c.read(r);
            EXPECT_EQ(c.refusal, nullptr) << "accepted";
        } catch (const ConfigError& e) {
            // This has to stop the test on a null refusal, since the next statement appends that
            // pointer to a std::string.
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::string("f.json: ") + c.refusal),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
