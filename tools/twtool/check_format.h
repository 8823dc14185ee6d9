// The file formats `twtool check` knows. Each format registers itself from its own file with
// TWTOOL_CHECK_FORMAT; check asks each in turn whether it recognises the file (by name or by
// its first bytes) and lets the first that does load it with the game's own loader.
#pragma once

#include "engine/util/types.h"
#include <string>
#include <vector>

#include "tools/twtool/command.h"

namespace twtool {

struct CheckFormat {
    const char* name;
    // True when the file is of this format (path as given, whole contents).
    bool (*matches)(const std::string& path, const std::vector<u8>& bytes);
    // Prints what the file holds, or the reason it is refused; the exit code (0 good, 1 bad).
    int (*check)(const std::string& path, const std::vector<u8>& bytes);
};

bool RegisterCheckFormat(const CheckFormat& format);

// The folder given to check with --data, empty when none: where a map's game data are read.
const std::string& CheckDataDir();

// The file name without its folders.
std::string BaseName(const std::string& path);

}  // namespace twtool

#define TWTOOL_CHECK_FORMAT(name, matches, check) \
    static const bool TWTOOL_CAT(twtool_check_format_, __LINE__) = ::twtool::RegisterCheckFormat({name, matches, check})
