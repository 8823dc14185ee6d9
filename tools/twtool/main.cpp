/*
 * Runs the command named by the first argument and returns its result as the exit code. Commands
 * add themselves to a list during static initialisation, so it is filled before main searches it.
 * The list is a local static, so it exists whichever source file registers first. The command
 * receives only the arguments after its own name.
 */
#include <cstdio>
#include <cstring>

#include "tools/twtool/command.h"

namespace twtool {

static std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

bool RegisterCommand(const Command& command) {
    Registry().push_back(command);
    return true;
}

const std::vector<Command>& Commands() { return Registry(); }

}  // namespace twtool

static void PrintUsage() {
    std::fprintf(stderr, "usage: twtool COMMAND [ARGS...]\n");
    for (const auto& c : twtool::Commands()) std::fprintf(stderr, "  twtool %s %s\n", c.name, c.usage);
}

int main(int argc, char** argv) {
    // Asking for help exits with 0; giving no command prints the same text but exits with 2.
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help")) {
        PrintUsage();
        return argc < 2 ? 2 : 0;
    }
    for (const auto& c : twtool::Commands()) {
        if (!std::strcmp(c.name, argv[1])) {
            twtool::Args args(argv + 2, argv + argc);
            return c.run(args);
        }
    }
    std::fprintf(stderr, "twtool: unknown command '%s'\n", argv[1]);
    PrintUsage();
    return 2;
}
