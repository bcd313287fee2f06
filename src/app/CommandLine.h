// The program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::string dataDir;          // "" = the platform's settings folder
    // A window from a small phone's to an 8K display's.
    static constexpr int kMinWidth = 160, kMinHeight = 120, kMaxWidth = 7680, kMaxHeight = 4320;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;       // --size was given (else the window the player left is used)
    bool fullscreen = false;
    std::optional<std::uint32_t> seed;
    bool testConfig = false;      // the test configurations replace the normal ones
    bool headless = false;        // render off-screen: no window
    bool noRender = false;        // draw nothing at all
    int frames = 0;               // stop after this many frames (0 = run until quit)
    bool autoplay = false;        // a bot plays through the input registry
    bool offline = false;         // the game service refuses every request
    std::string screenshot;       // PNG of the last rendered frame, written at exit
    std::string record;           // write a replay of what is played to this file
    std::string replay;           // play this replay back, with no other input
    bool guide = false;           // the main menu opens with its guide open
    // --until PATH[+N]: stop N frames after the object at PATH is first shown (exit 4 if it
    // never is); for screenshots of a given screen.
    std::string untilPath;
    int untilExtraFrames = 0;
    std::string recordClips;      // record the guide's clips into this folder, then exit
    bool help = false;
    bool version = false;

    // Parses argv[1..]; answers the error message (naming the argument) on bad input.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* Usage();
};
