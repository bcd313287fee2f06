// Bad command lines end with a message naming the argument; good ones fill the fields.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// Each case must fail to parse and leave a message containing its second field, which is either
// the argument as typed or the limit it breaks. 7681x720 is one pixel too wide, so the message has
// to quote 7680x4320; 159x120 is one too narrow and has to quote 160x120.
TEST(CommandLineTest, BadArgumentsAreRefusedNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* named;  // part of the message
    };
    const Case cases[] = {
        {{"--size", "16384x16384"}, "--size 16384x16384"},
        {{"--size", "7681x720"}, "7680x4320"},
        {{"--size", "1280x4321"}, "7680x4320"},
        {{"--size", "159x120"}, "160x120"},
        {{"--size", "1280x"}, "--size 1280x"},
        {{"--size", "-1280x720"}, "--size"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--data-dir"}, "--data-dir needs"},
        {{"--frames", "0"}, "--frames 0"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--bogus"}, "--bogus"},
        {{"--no-render", "--screenshot", "a.png"}, "--screenshot"},
        {{"--until", "+5"}, "--until +5"},
        {{"--until", "MainMenu/Logo+x"}, "--until MainMenu/Logo+x"},
        {{"--until", "MainMenu/Logo+-1"}, "--until"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a message left by the case before cannot satisfy
        // the search.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

// Both limits are inclusive: the exact sizes that the refusals quote must parse.
TEST(CommandLineTest, TheLargestAndSmallestWindowsAreAccepted) {
    std::string error;
    auto big = CommandLine::Parse({"--size", "7680x4320", "--data-dir", "d"}, error);
    ASSERT_TRUE(big) << error;
    EXPECT_EQ(big->width, 7680);
    EXPECT_EQ(big->height, 4320);
    EXPECT_EQ(big->dataDir, "d");
    auto small = CommandLine::Parse({"--size", "160x120"}, error);
    ASSERT_TRUE(small) << error;
    EXPECT_EQ(small->width, 160);
    // The usage text repeats the upper limit, so a change of the limit has to reach both.
    EXPECT_NE(std::string(CommandLine::Usage()).find("7680x4320"), std::string::npos);
}

// The number after the plus sign is split off the path: FailDialog+40 gives the path and 40
// frames. Without a plus the whole argument is the path, spaces included, and the extra frames are
// 0.
TEST(CommandLineTest, UntilTakesAPathAndFramesAfterIt) {
    std::string error;
    auto at = CommandLine::Parse({"--until", "InGameMenu/Dialogs/FailDialog+40"}, error);
    ASSERT_TRUE(at) << error;
    EXPECT_EQ(at->untilPath, "InGameMenu/Dialogs/FailDialog");
    EXPECT_EQ(at->untilExtraFrames, 40);
    auto bare = CommandLine::Parse({"--until", "Main Camera"}, error);
    ASSERT_TRUE(bare) << error;
    EXPECT_EQ(bare->untilPath, "Main Camera");
    EXPECT_EQ(bare->untilExtraFrames, 0);
}

}  // namespace
