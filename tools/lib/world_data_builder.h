// Builds objects.dat and Avatars.dat from content/objects/ and content/avatars/, checking the
// rules our own data keeps beyond the file format, and reads both back with the game's loader.
#pragma once

#include <string>

#include "tools/lib/avatars_data.h"
#include "tools/lib/objects_data.h"

namespace tools {

// Rules of our content: heroes see (Vision above 0), know every school at mastery 1, may learn
// level-0 spells (SpellLevelLimit at least 1) and hold at most 8 skills; every avatar piece and
// record names a picture from the bank's own range (no index 0xFFFF except "no picture").
bool CheckContentRules(const ObjectsData& objects, const std::vector<AvatarRecord>& avatars, std::string* error);

bool BuildWorldData(const std::string& contentDir, const std::string& outDir, std::string* error);

}  // namespace tools
