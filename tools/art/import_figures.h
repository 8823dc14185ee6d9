// Importers for battle figures made from another picture of the bank (via=selection,
// via=corpse): the source is the creature's standing figure.
#pragma once

#include "tools/art/importers.h"

namespace art {

// The dotted yellow ring two pixels around the figure, shown over the selected stack.
bool ImportSelection(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);
// The fallen figure, darkened and lying on its ground line (14 pixels below the cell origin)
// over a pool of blood: an upright body falls on its side, a long body rolls on its back.
bool ImportCorpse(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);

}  // namespace art
