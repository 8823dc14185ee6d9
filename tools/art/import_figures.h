// Importers for battle figures: the selection ring and the corpse made from the creature's
// standing figure (via=selection, via=corpse), and its small icon (via=icon); items on an icon
// frame (via=framed), and the item of a framed icon off its frame (via=cutout, via=cutoutglow).
#pragma once

#include "tools/art/importers.h"

namespace art {

// The dotted yellow ring two pixels around the figure, shown over the selected stack.
bool ImportSelection(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);
// The fallen figure, darkened and lying on its ground line (14 pixels below the cell origin)
// over a pool of blood: an upright body falls on its side, a long body rolls on its back.
bool ImportCorpse(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);
// The small status-bar icon: the figure fitted into the sprite, standing on its bottom; of a
// tall figure only the upper part (head and body), so that it stays wide enough to tell apart.
bool ImportIcon(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);
// A free-standing item picture on the collection's empty icon frame (attacks/blank-attack.png),
// so that it matches the framed icons around it; fitted into the sprite.
bool ImportFramed(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);
// The item of a framed icon (icons/, attacks/) without its frame and the dark ground inside it,
// fitted into the sprite: it lies see-through on the map and in dialogs, as a free-standing
// item does.
bool ImportCutout(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);
// The same for an item that glows: the grey light it casts on the ground goes with the ground.
bool ImportCutoutGlow(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);

}  // namespace art
