// The game's icon: a red tower on a golden shield on a blue rounded square, drawn at any size
// for the desktop's icon files and the window.
#pragma once

#include <vector>

#include "engine/util/types.h"

// size x size pixels, row by row from the top, each 0xAARRGGBB (straight alpha).
std::vector<u32> DrawAppIcon(i32 size);
