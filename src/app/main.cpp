// mousetrail: parses the command line and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"

// Answers 2 for a command line that does not parse, 0 after printing help or the version, and
// otherwise RunGame's own code. Usage goes to stderr after an error, to stdout when asked for.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cmd = CommandLine::Parse(args, error);
    if (!cmd) {
        std::fprintf(stderr, "mousetrail: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cmd->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cmd->version) {
        std::printf("mousetrail %s\n", MT_VERSION);
        return 0;
    }
    return RunGame(*cmd);
}
