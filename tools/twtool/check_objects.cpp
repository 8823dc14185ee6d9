// twtool check for objects.dat (recognised by its magic or name) and Avatars.dat (by name: the
// file has no magic).
#include <cstdio>
#include <strings.h>

#include "tools/lib/world_data_check.h"
#include "tools/twtool/check_format.h"

namespace {

bool IsObjects(const std::string& path, const std::vector<u8>& bytes) {
    if (bytes.size() >= 4 && bytes[0] == 0x7F && bytes[1] == 0xC8 && bytes[2] == 0xAB && bytes[3] == 0xAE) return true;
    return strcasecmp(twtool::BaseName(path).c_str(), "objects.dat") == 0;
}

bool IsAvatars(const std::string& path, const std::vector<u8>&) {
    return strcasecmp(twtool::BaseName(path).c_str(), "Avatars.dat") == 0;
}

int CheckObjects(const std::string& path, const std::vector<u8>& bytes) {
    return tools::CheckObjectsFile(path, bytes, stdout, stderr);
}

int CheckAvatars(const std::string& path, const std::vector<u8>& bytes) {
    return tools::CheckAvatarsFile(path, bytes, stdout, stderr);
}

}  // namespace

TWTOOL_CHECK_FORMAT("objects.dat", IsObjects, CheckObjects);
TWTOOL_CHECK_FORMAT("Avatars.dat", IsAvatars, CheckAvatars);
