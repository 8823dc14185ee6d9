// What `twtool check` prints for objects.dat and Avatars.dat: the game's loader reads the bytes,
// then every record is listed on out; a refused file gets its reason on err.
#pragma once

#include "engine/util/types.h"
#include <cstdio>
#include <string>
#include <vector>

namespace tools {

// 0 when the game accepts the file, 1 when it refuses it.
int CheckObjectsFile(const std::string& path, const std::vector<u8>& bytes, FILE* out, FILE* err);
int CheckAvatarsFile(const std::string& path, const std::vector<u8>& bytes, FILE* out, FILE* err);

}  // namespace tools
