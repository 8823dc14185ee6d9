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

// via=building, on the map constructions: the picture fitted into the whole sprite as via=piece
// does, then seated on the construction's footprint (SeatMapPiece): shrunk onto the middle of
// a yard that covers every footprint cell, nothing left over the cells beside or in front.
bool ImportBuilding(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);
// via=scenery, on the scenery of the map: placed as via=piece does, then cut to its cells and
// what stands straight above them (ClipToFootprint).
bool ImportScenery(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);
// The same for a castle of the faction (`faction` < 0: a construction).
bool ImportSeated(const ImportJob& job, const RgbaImage& source, int faction, Canvas* out, std::string* why);

// via=flag, on the flags 134..145: the collection's flag, whose cloth is painted in pure green
// shades, in the player colour of the index ((index - 134) % 6), placed as via=piece does.
bool ImportFlag(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);

// via=castle, on the map castles (1467 + 6 (size class - 1) + faction): the source names a keep
// as the collection shows it on its own ground (KEEP-tile.png). The ground is cut away where the
// picture matches the floor tile beside it (tile.png, cobbles.png, castle-tile.png or
// ruin-tile.png, whichever fits best); larger size classes gather more towers behind the keep.
// Seated on its footprint as via=building does, with the castle's walls and gate.
bool ImportCastle(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);

// via=castleicon, on the 32 x 20 castle pictures of buttons and lists, with a bank source
// holding the map castle of the same faction and size class (and size=32,20): that castle
// before a sky and a meadow, as our drawn pictures show theirs.
bool ImportCastleIcon(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);

// Cuts the ground out of a keep picture: pixels that match the floor and connect to the
// picture's edge through such pixels, and loose specks left around the building.
void CutGround(RgbaImage* keep, const RgbaImage& floor);

// via=pool, on flat scenery lying with the ground (a tar pit): a pool of the source's surface
// (a terrain cell, tinted as the recipe says) in the middle of the picture, the ground showing
// all round it: an uneven shore, darker where it soaks the ground, a streak of shine and a few
// bubbles.
bool ImportPool(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);

// via=refill with over=drawn and a bank source holding a terrain cell: the water of our drawing
// (its blue pixels) takes that cell's texture, repeated as the map repeats it, so that a pond
// shows the same water as the cells around it. Everything else of the drawing stays.
bool ImportRefill(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);

}  // namespace art
