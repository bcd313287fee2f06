/*
 * Turns the program's arguments into a filled CommandLine, or into one error message. Parse walks
 * the list once from left to right and stops at the first bad argument; options that take a value
 * fetch it through a local helper, and numbers go through ParseInt, which holds them to a range. A
 * repeated option overwrites its earlier value. Combinations that exclude each other are checked
 * after the walk, so the order of the options does not matter. The limits in the usage text and
 * the error messages are written out by hand and must be changed together with the checks.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace {

// The whole string must be the number: "12x" stops before the end and fails, as do an empty
// string, a leading space or plus sign, and a value too large for long long. A number outside min
// to max is still written to out before the answer is false, so callers use out only after true.
bool ParseInt(const std::string& s, long long min, long long max, long long& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && out >= min && out <= max;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: mousetrail [options]\n"
           "  --data-dir DIR     keep settings and the saved run in DIR\n"
           "  --size WxH         window size in pixels, 160x120 to 7680x4320 (default 1280x720)\n"
           "  --fullscreen       start in fullscreen (F11 toggles)\n"
           "  --seed N           seed the random generator (repeatable runs)\n"
           "  --test-config      play with the short test levels and difficulty\n"
           "  --headless         render off-screen, without a window\n"
           "  --no-render        draw nothing (benchmarks)\n"
           "  --frames N         quit after N frames\n"
           "  --autoplay         let the bot play\n"
           "  --offline          the game service refuses every request (sign-in, scores)\n"
           "  --screenshot FILE  write the last rendered frame to FILE (PNG) at exit\n"
           "  --record FILE      write a replay of what is played to FILE\n"
           "  --replay FILE      play the replay FILE back (exit 3 if it ends elsewhere)\n"
           "  --record-clips DIR record the guide's clips from their scripts into DIR\n"
           "  --guide            open the main menu with the guide showing\n"
           "  --until PATH[+N]   stop N frames after the object at PATH (\"MainMenu/Logo\")\n"
           "                     is first shown; exit 4 if it is not shown before the end\n"
           "  --help             print this help\n"
           "  --version          print the version\n";
}

// Answers nullopt exactly when it has set error; on success error is left as it was. --help and
// --version only set their flags and the walk goes on, so a bad argument after them still fails.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own step then passes it. A next argument starting
        // with "--" counts as missing: "--record --headless" complains about --record instead of
        // recording to a file named "--headless". A single dash gets through, so "--frames -5" is
        // refused by the range check instead.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            // An empty dataDir means the platform's settings folder, so an empty argument would
            // quietly select the player's own settings.
            if (v->empty()) {
                error = "--data-dir needs a folder, not an empty name";
                return std::nullopt;
            }
            c.dataDir = *v;
        } else if (a == "--size") {
            const std::string* v = value("a size like 1280x720");
            if (!v) return std::nullopt;
            size_t x = v->find('x');
            long long w = 0, h = 0;
            // The npos test has to come first: npos + 1 wraps to 0, so without it "1280" would be
            // read as both width and height. In "1280x720x2" the split at the first x leaves
            // "720x2", which ParseInt refuses.
            if (x == std::string::npos || !ParseInt(v->substr(0, x), kMinWidth, kMaxWidth, w) ||
                !ParseInt(v->substr(x + 1), kMinHeight, kMaxHeight, h)) {
                error = "--size " + *v + ": expected WIDTHxHEIGHT from 160x120 to 7680x4320";
                return std::nullopt;
            }
            c.width = int(w);
            c.height = int(h);
            c.sizeGiven = true;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            long long n = 0;
            // The upper limit is the largest 32-bit unsigned value, so the cast below loses
            // nothing.
            if (!ParseInt(*v, 0, 4294967295LL, n)) {
                error = "--seed " + *v + ": expected a number from 0 to 4294967295";
                return std::nullopt;
            }
            c.seed = std::uint32_t(n);
        } else if (a == "--test-config") {
            c.testConfig = true;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--no-render") {
            c.noRender = true;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return std::nullopt;
            long long n = 0;
            // Starts at 1 because 0 in frames stands for no limit.
            if (!ParseInt(*v, 1, 100000000, n)) {
                error = "--frames " + *v + ": expected a number from 1 to 100000000";
                return std::nullopt;
            }
            c.frames = int(n);
        } else if (a == "--autoplay") {
            c.autoplay = true;
        } else if (a == "--offline") {
            c.offline = true;
        } else if (a == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) return std::nullopt;
            c.screenshot = *v;
        } else if (a == "--record" || a == "--replay") {
            const std::string* v = value("a file name");
            if (!v) return std::nullopt;
            (a == "--record" ? c.record : c.replay) = *v;
        } else if (a == "--guide") {
            c.guide = true;
        } else if (a == "--until") {
            const std::string* v = value("an object path like MainMenu/Popups/SettingsDialog");
            if (!v) return std::nullopt;
            // The last plus sign splits off the count: "MainMenu/Logo+30" gives the path
            // "MainMenu/Logo" and 30 extra frames. Without a plus, substr up to npos keeps the
            // whole text and extra stays 0. "+30" fails for its empty path and "MainMenu/Logo+"
            // for its empty count.
            const size_t plus = v->rfind('+');
            long long extra = 0;
            c.untilPath = v->substr(0, plus);
            if (c.untilPath.empty() ||
                (plus != std::string::npos &&
                 !ParseInt(v->substr(plus + 1), 0, 100000000, extra))) {
                error = "--until " + *v + ": expected an object path, then +FRAMES if wanted";
                return std::nullopt;
            }
            c.untilExtraFrames = int(extra);
        } else if (a == "--record-clips") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            c.recordClips = *v;
        } else {
            // Reached by plain words too, since the program takes no positional arguments.
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (c.noRender && !c.screenshot.empty()) {
        error = "--screenshot needs rendering; it cannot go with --no-render";
        return std::nullopt;
    }
    // c.seed tests whether a seed was given, not its value, so --seed 0 conflicts with --replay as
    // well.
    if (!c.replay.empty() && (!c.record.empty() || c.autoplay || c.seed || c.testConfig || c.offline)) {
        error = "--replay plays with the seed, configuration and input of its file; it cannot "
                "go with --record, --autoplay, --seed, --test-config or --offline";
        return std::nullopt;
    }
    return c;
}
