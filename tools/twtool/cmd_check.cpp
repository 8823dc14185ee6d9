// twtool check FILE [--data DIR]: loads a game file with the game's own loader and prints what it holds,
// or why it is refused (exit 1).
#include <cstdio>
#include <string>
#include <vector>

#include "tools/lib/file_bytes.h"
#include "tools/twtool/check_format.h"
#include "tools/twtool/command.h"

namespace twtool {

// Carries the --data folder from Check to the format checks, whose signature has room only for
// path and bytes. It stays empty if the option is not given.
static std::string& DataDir() {
    static std::string dir;
    return dir;
}

const std::string& CheckDataDir() { return DataDir(); }

// Built on first use, because formats register during static initialisation, before main runs.
static std::vector<CheckFormat>& Formats() {
    static std::vector<CheckFormat> formats;
    return formats;
}

bool RegisterCheckFormat(const CheckFormat& format) {
    Formats().push_back(format);
    return true;
}

// Both kinds of slash separate folders: "a/b\c.dat" gives "c.dat". A path without either is
// returned whole.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace twtool

namespace {

int Check(const twtool::Args& args) {
    std::string path;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data" && i + 1 < args.size()) {
            twtool::DataDir() = args[++i];
        } else if (path.empty() && args[i].rfind("--", 0) != 0) {
            path = args[i];
        } else {
            // Clearing the path sends a second file name or an unknown option into the usage
            // branch below.
            path.clear();
            break;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "usage: twtool check FILE [--data DIR]\n");
        return 2;
    }
    std::vector<u8> bytes;
    std::string error;
    if (!tools::ReadFileBytes(path, &bytes, &error)) {
        std::fprintf(stderr, "twtool check: %s\n", error.c_str());
        return 1;
    }
    // The first match wins and its result becomes the exit code. Registration order is fixed only
    // within one source file, so two formats matching the same file would make the choice depend
    // on how the program is linked.
    for (const twtool::CheckFormat& format : twtool::Formats())
        if (format.matches(path, bytes)) return format.check(path, bytes);
    std::fprintf(stderr, "twtool check: %s: not a file this tool knows\n", path.c_str());
    return 1;
}

}  // namespace

TWTOOL_COMMAND("check", "FILE [--data DIR]", Check);
