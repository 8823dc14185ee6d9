// twtool: one command-line program for building and checking the game's files.
// Each command lives in its own file and registers itself with TWTOOL_COMMAND.
#pragma once

#include <string>
#include <vector>

namespace twtool {

using Args = std::vector<std::string>;
using CommandFn = int (*)(const Args& args);

struct Command {
    const char* name;
    const char* usage;
    CommandFn run;
};

bool RegisterCommand(const Command& command);
const std::vector<Command>& Commands();

}  // namespace twtool

#define TWTOOL_CAT2(a, b) a##b
#define TWTOOL_CAT(a, b) TWTOOL_CAT2(a, b)
#define TWTOOL_COMMAND(name, usage, fn) \
    static const bool TWTOOL_CAT(twtool_registered_, __LINE__) = ::twtool::RegisterCommand({name, usage, fn})
