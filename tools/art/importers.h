// Named importers: recipe lines with `via=NAME` hand their source picture to a function that
// makes the sprite itself, for pictures that need more than placement in a box.
#pragma once

#include <string>

#include "tools/art/canvas.h"
#include "tools/art/png_image.h"
#include "tools/art/recipe.h"
#include "tools/lib/sprite_bank_writer.h"

namespace art {

struct ImportJob {
    const RecipeLine* line = nullptr;
    int index = 0;                                  // the sprite being made
    int width = 0, height = 0;                      // its size (the drawn one, or the line's size=)
    int anchorX = 0, anchorY = 0;                   // its anchor
    const tools::SpriteBankWriter* bank = nullptr;  // the bank so far: drawn, with earlier lines applied
    std::string collection;                         // the collection's images folder
};

// `source` is the line's picture after crop, mirror and tint (the opaque bounds of the file
// when the line has no crop). `out` comes sized width x height: empty, or holding our drawing
// with over=drawn. False with the reason refuses, and the index keeps our drawing.
using ImporterFn = bool (*)(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);

// The importer of that name, or null.
ImporterFn FindImporter(const std::string& name);

}  // namespace art
