// Graphics checks of the content verifier: the sprite bank and the three fonts, read back with
// the game's own loaders.
#pragma once

#include <string>

#include "tools/lib/verify.h"

class SpriteBank;
class SpriteStore;

namespace tools {

// Every required sprite of a loaded bank: present, not an empty placeholder, coded and sized
// as its drawing needs.
void VerifySpriteBank(const SpriteBank& bank, const RequiredList& required, const std::string& file,
                      VerifyReport* report);

// Pictures a player must tell apart: every spell icon from every other, and the standing battle
// figure of every creature from the others of its faction (the neutral creatures count as one).
// Banks without those sprites are not checked.
void VerifyDistinctPictures(const SpriteStore& store, const std::string& file, VerifyReport* report);

// File checks: "game.gfx" and "sml.fnt", "std.fnt", "big.fnt".
void VerifySpriteFile(const std::string& game_dir, const RequiredList& required, VerifyReport* report);
void VerifyFontFiles(const std::string& game_dir, const RequiredList& required, VerifyReport* report);

}  // namespace tools
