// The content verifier's check of objects.dat and Avatars.dat: the game's loader accepts both,
// and every text number and picture a record names exists in the built language file and
// sprite bank.
#pragma once

#include <string>

#include "tools/lib/verify.h"

namespace tools {

void VerifyWorldData(const std::string& game_dir, const RequiredList& required, VerifyReport* report);

}  // namespace tools
