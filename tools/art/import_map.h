// Importers for the adventure map's pictures: riders for the heroes, and upright pieces
// (scenery, constructions, castles, map items, battlefield obstacles) stood where our drawing
// stands.
#pragma once

#include "tools/art/importers.h"

namespace art {

// The collection's pictures carry their own soft shadow; the game draws its own, so those
// half-transparent pixels go (alpha below `keep_from`), and the rest become fully opaque.
void DropSoftShadow(RgbaImage* img, int keep_from = 160);

// via=rider, on a range of one hero class's 72 sprites (8 facings x standing + 8 walking
// frames). The source names the standing picture; walking frames come from the files next to
// it (NAME-ne-runK / NAME-se-runK when they exist, else NAME-moving with a bob), left-facing
// views are mirrored. The rider's feet stand on the diamond's centre, as our drawing's do.
bool ImportRider(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);

// via=piece: the picture, without its soft shadow, fitted into the box (by default the box our
// drawing fills) and stood on its bottom edge, centred across; scale=, fit=, dx=, dy= apply.
bool ImportPiece(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);

}  // namespace art
