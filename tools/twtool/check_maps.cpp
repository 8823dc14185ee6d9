// twtool check for maps and saved games, and twtool roundtrip.
#include <cstdio>
#include <string>

#include "engine/util/string.h"
#include "tools/lib/language_writer.h"
#include "tools/lib/map_builder.h"
#include "tools/twtool/check_format.h"
#include "game/game.h"
#include "world/map_header.h"

namespace {

bool IsMap(const std::string&, const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 4 && bytes[0] == 0x78 && bytes[1] == 0x52 && bytes[2] == 0x23 && bytes[3] == 0x76;
}

int CheckMap(const std::string& path, const std::vector<uint8_t>&) {
    std::string error;
    if (!tools::LoadDatabaseNear(path, &error) || !tools::LoadWorldFile(path, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: valid\n%s", path.c_str(), tools::DescribeWorld().c_str());
    return 0;
}

int Roundtrip(const twtool::Args& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: twtool roundtrip IN OUT\n");
        return 2;
    }
    std::string error;
    if (!tools::LoadDatabaseNear(args[0], &error) || !tools::LoadWorldFile(args[0], &error)) {
        std::fprintf(stderr, "%s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    std::u16string out;
    tools::Utf8ToUtf16(args[1], &out);
    if (!TheGame.GetWorld().SaveFile(String(out.data(), static_cast<u32>(out.size())))) {
        std::fprintf(stderr, "%s: cannot be written\n", args[1].c_str());
        return 1;
    }
    std::printf("%s -> %s\n", args[0].c_str(), args[1].c_str());
    return 0;
}

}  // namespace

TWTOOL_CHECK_FORMAT("map or saved game", IsMap, CheckMap);
TWTOOL_COMMAND("roundtrip", "IN OUT", Roundtrip);
