// The picture of a map object or piece of scenery: sprites placed around a cell, a name, and
// the points where an owner's flag is planted. The tile grid names each cell's avatar by its
// position in the database's avatar list, read from Avatars.dat.
#pragma once

#include "engine/util/types.h"
#include <string>

#include "engine/util/array.h"
#include "world/object_template.h"

class DataReader;

struct AvatarPiece {
    u16 sprite;  // bank 0
    i16 dx;
    i16 dy;
    u8 layer;  // 0 with the ground pictures, any other with the upright ones
};

struct AvatarCell {
    i16 dx;
    i16 dy;
};

struct Avatar {
    explicit Avatar(i16 name) : nameText(name) {}

    Array<CellOffset> cells;  // read from the file; nothing in the game uses it
    i16 nameText;
    Array<AvatarPiece> pieces;
    Array<AvatarCell> flagPoints;  // pixel offsets of the owner's flag (sprite 134 + colour)
};

// Parses an Avatars.dat image into the list (appending). False when the data breaks the
// format (a count past the end, a file ending inside a record, bytes left over); the reader
// then says why. What was appended before the fault stays in the list for the caller to free.
bool ParseAvatars(DataReader& reader, Array<Avatar*>& avatars);

// Reads the file whole and parses it. 0 when the file cannot be opened or is broken.
int LoadAvatars(const char16_t* path, Array<Avatar*>& avatars, std::string* error = nullptr);
