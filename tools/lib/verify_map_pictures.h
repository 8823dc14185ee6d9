// The content verifier's check of the map pictures: each castle's and construction's avatar in
// Avatars.dat, drawn from game.gfx, against its template's footprint. Every footprint cell is
// covered (no bare ground inside the object), nothing stands over a cell beside or in front of
// it (cells a hero may enter), the entry cell is the footprint's front cell, where the picture's
// door is, and the owner's flag stands on the picture. Scenery is held to its cells the same way
// but need not cover them.
#pragma once

#include <string>
#include <vector>

#include "tools/lib/sprite_bank_writer.h"
#include "tools/lib/verify.h"

struct Avatar;

namespace tools {

// The share of a footprint cell's diamond the picture must cover, in percent.
constexpr int kFootprintCoverPercent = 90;

// One avatar checked against its footprint: `what` names it in messages.
void VerifyMapPicture(const FootprintRequirement& footprint, const Avatar& avatar, const std::vector<SpriteImage>& bank,
                      const std::string& file, VerifyReport* report);

void VerifyMapPictures(const std::string& game_dir, const RequiredList& required, VerifyReport* report);

}  // namespace tools
