// twtool verify DIR [--content DIR]: checks a built program folder against the lists of every
// text and sprite the game needs (content/required.tsv and content/art/extra_sprites.tsv).
#include <cstdio>
#include <string>

#include "tools/lib/verify.h"
#include "tools/twtool/command.h"

namespace {

// Exit code 2 means wrong arguments; 1 means that the requirements could not be loaded or that the
// folder failed a check.
int Verify(const twtool::Args& args) {
    std::string dir;
    // The default folder is fixed when the tool is built; --content replaces it for one run.
    std::string contentDir = TW_CONTENT_DIR;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content" && i + 1 < args.size()) {
            contentDir = args[++i];
        } else if (dir.empty()) {
            dir = args[i];
        } else {
            std::fprintf(stderr, "twtool verify: unexpected argument '%s'\n", args[i].c_str());
            return 2;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "twtool verify: missing the program folder\n");
        return 2;
    }
    tools::RequiredList required;
    std::string error;
    // The lists are loaded before the folder is looked at, since without them there is nothing to
    // compare it with.
    if (!tools::LoadContentRequirements(contentDir, &required, &error)) {
        std::fprintf(stderr, "twtool verify: %s\n", error.c_str());
        return 1;
    }
    tools::VerifyReport report;
    tools::VerifyGameDir(dir, required, &report);
    // The report gathers the problems, so one run shows them all, one per line, before the total.
    // They go to stderr, and stdout gets a line only on success.
    for (const auto& failure : report.Failures()) std::fprintf(stderr, "%s\n", failure.c_str());
    if (!report.Ok()) {
        std::fprintf(stderr, "twtool verify: %zu problems in %s\n", report.Failures().size(), dir.c_str());
        return 1;
    }
    std::printf("%s: every check passed\n", dir.c_str());
    return 0;
}

}  // namespace

TWTOOL_COMMAND("verify", "DIR [--content DIR]", Verify);
