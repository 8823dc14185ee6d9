// twtool shot SCRIPT OUT.bmp [--data DIR] [--save-dir DIR] [--out DIR] [--seed N]: the game
// played headless through a script of taps, drags, buttons and waits; the back buffer at the
// end goes into OUT.bmp. The script's own shots are written relative to --out (default: the
// folder of OUT.bmp).
#include <cstdio>

#include "tools/lib/play.h"
#include "tools/lib/shot.h"
#include "tools/twtool/command.h"

namespace {

int Shot(const twtool::Args& args) {
    twtool::ShotOptions options;
    std::string scriptPath, outPath;
    bool outDirGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--data" && hasValue) {
            options.dataDir = args[++i];
        } else if (a == "--save-dir" && hasValue) {
            options.saveDir = args[++i];
        } else if (a == "--out" && hasValue) {
            options.outDir = args[++i];
            outDirGiven = true;
        } else if (a == "--seed" && hasValue) {
            if (!twtool::ParseSeed(args[++i], &options.seed)) {
                std::fprintf(stderr, "twtool shot: '%s' is not a seed: a seed is a positive number\n", args[i].c_str());
                return 2;
            }
        } else if (a.rfind("--", 0) != 0 && scriptPath.empty()) {
            scriptPath = a;
        } else if (a.rfind("--", 0) != 0 && outPath.empty()) {
            outPath = a;
        } else {
            std::fprintf(stderr, "twtool shot: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (scriptPath.empty() || outPath.empty()) {
        std::fprintf(stderr, "twtool shot: a script and an output picture are needed\n");
        return 2;
    }
    if (!outDirGiven) {
        const size_t slash = outPath.rfind('/');
        options.outDir = slash == std::string::npos ? std::string() : outPath.substr(0, slash + 1);
    }
    twtool::ShotScript script;
    std::string error;
    if (!script.ParseFile(scriptPath, &error)) {
        std::fprintf(stderr, "twtool shot: %s\n", error.c_str());
        return 2;
    }
    const twtool::ShotResult r = twtool::RunShot(script, options, outPath);
    if (!r.ok) {
        std::fprintf(stderr, "twtool shot: %s: %s\n", scriptPath.c_str(), r.error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

TWTOOL_COMMAND("shot", "SCRIPT OUT.bmp [--data DIR] [--save-dir DIR] [--out DIR] [--seed N]", Shot);
