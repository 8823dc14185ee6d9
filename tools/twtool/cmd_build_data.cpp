// twtool build-data DIR [--content DIR]: every file the game reads, built from content/.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/twtool/command.h"
#include "tools/twtool/data_step.h"

namespace twtool {

// The list is a local static, built on the first call. Steps register from static initialisers in
// other source files, whose order is not fixed, so a plain global might not exist yet when the
// first one arrives.
static std::vector<DataStep>& Steps() {
    static std::vector<DataStep> steps;
    return steps;
}

// The result is there only to give the macro's static bool an initialiser; it does not report
// success or failure.
bool RegisterDataStep(const DataStep& step) {
    Steps().push_back(step);
    return true;
}

}  // namespace twtool

namespace {

int BuildData(const twtool::Args& args) {
    twtool::BuildContext context;
    context.contentDir = TW_CONTENT_DIR;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content" && i + 1 < args.size()) {
            context.contentDir = args[++i];
        } else if (context.outDir.empty()) {
            context.outDir = args[i];
        } else {
            std::fprintf(stderr, "twtool build-data: unexpected argument '%s'\n", args[i].c_str());
            return 2;
        }
    }
    if (context.outDir.empty()) {
        std::fprintf(stderr, "twtool build-data: missing the output folder\n");
        return 2;
    }
    while (context.outDir.size() > 1 && context.outDir.back() == '/') context.outDir.pop_back();
    std::error_code ec;
    // A folder that already exists is not an error. The ec overload reports failure through the
    // code instead of throwing.
    std::filesystem::create_directories(context.outDir, ec);
    if (ec) {
        std::fprintf(stderr, "twtool build-data: cannot create %s: %s\n", context.outDir.c_str(), ec.message().c_str());
        return 1;
    }
    // Sorting a copy leaves the registered list as it was. The stable sort keeps steps of equal
    // order in the sequence in which they registered.
    auto steps = twtool::Steps();
    std::stable_sort(steps.begin(), steps.end(),
                     [](const twtool::DataStep& a, const twtool::DataStep& b) { return a.order < b.order; });
    for (const auto& step : steps) {
        // The first failure ends the build, and files written by earlier steps stay in the folder.
        if (!step.run(context)) {
            std::fprintf(stderr, "twtool build-data: step '%s' failed\n", step.name);
            return 1;
        }
    }
    return 0;
}

}  // namespace

TWTOOL_COMMAND("build-data", "DIR [--content DIR]", BuildData);
