// twtool check for maps and saved games, and twtool roundtrip.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/util/string.h"
#include "tools/lib/language_writer.h"
#include "tools/lib/map_builder.h"
#include "tools/twtool/check_format.h"
#include "game/game.h"
#include "world/map_header.h"

namespace {

// Only the first four bytes decide, so a map is recognised under any file name. The size test has
// to come first: it keeps the indexing inside the vector for a file of 0 to 3 bytes.
bool IsMap(const std::string&, const std::vector<u8>& bytes) {
    return bytes.size() >= 4 && bytes[0] == 0x78 && bytes[1] == 0x52 && bytes[2] == 0x23 && bytes[3] == 0x76;
}

int CheckMap(const std::string& path, const std::vector<u8>&) {
    std::string error;
    // The database is loaded before the world file, and if it fails the world is not tried, so
    // error holds the message of the step that failed. The world is read again from path; the
    // bytes already in memory go unused here.
    if (!tools::LoadDatabaseNear(path, &error, twtool::CheckDataDir()) || !tools::LoadWorldFile(path, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: valid\n%s", path.c_str(), tools::DescribeWorld().c_str());
    return 0;
}

int Roundtrip(const twtool::Args& args) {
    std::vector<std::string> files;
    std::string dataDir;
    bool bad = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // A "--data" that comes last has no value and falls through to the final branch, which
        // leads to the usage text and exit code 2.
        if (args[i] == "--data" && i + 1 < args.size())
            dataDir = args[++i];
        else if (args[i].rfind("--", 0) != 0)
            files.push_back(args[i]);
        else
            bad = true;
    }
    if (bad || files.size() != 2) {
        std::fprintf(stderr, "usage: twtool roundtrip IN OUT [--data DIR]\n");
        return 2;
    }
    const std::string& in = files[0];
    const std::string& outPath = files[1];
    std::string error;
    if (!tools::LoadDatabaseNear(in, &error, dataDir) || !tools::LoadWorldFile(in, &error)) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), error.c_str());
        return 1;
    }
    std::u16string out;
    tools::Utf8ToUtf16(outPath, &out);
    // SaveFile writes the world held by the global TheGame, so it may only run after LoadWorldFile
    // has succeeded.
    if (!TheGame.GetWorld().SaveFile(String(out.data(), static_cast<u32>(out.size())))) {
        std::fprintf(stderr, "%s: cannot be written\n", outPath.c_str());
        return 1;
    }
    std::printf("%s -> %s\n", in.c_str(), outPath.c_str());
    return 0;
}

}  // namespace

TWTOOL_CHECK_FORMAT("map or saved game", IsMap, CheckMap);
TWTOOL_COMMAND("roundtrip", "IN OUT [--data DIR]", Roundtrip);
