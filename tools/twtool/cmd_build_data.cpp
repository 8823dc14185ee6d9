// twtool build-data DIR [--content DIR]: every file the game reads, built from content/.
#include <cstdio>
#include <filesystem>

#include "tools/twtool/command.h"

namespace {

int BuildData(const twtool::Args& args) {
    if (args.empty()) {
        std::fprintf(stderr, "twtool build-data: missing the output folder\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(args[0], ec);
    if (ec) {
        std::fprintf(stderr, "twtool build-data: cannot create %s: %s\n", args[0].c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

TWTOOL_COMMAND("build-data", "DIR [--content DIR]", BuildData);
