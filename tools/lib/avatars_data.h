// The records of Avatars.dat, the writer of the exact file format and the reader of their
// readable source in content/avatars/.
//
//   [avatar]
//   id = mine_gold            -- a symbolic name the map sources use
//   name = 1090               -- the language text that names the cell
//   piece = 1480 1 0 0        -- sprite, layer, dx, dy (layer 0 ground, other upright)
//   cell = 0 0                -- cells the picture covers (kept in the file, unused)
//   flag = -12 -30            -- pixel offsets of an owner's flag
#pragma once

#include "engine/util/types.h"
#include <string>
#include <vector>

#include "tools/lib/block_file.h"
#include "tools/lib/objects_data.h"

namespace tools {

struct AvatarPieceEntry {
    u16 sprite = 0;
    u8 layer = 1;
    i16 dx = 0, dy = 0;
};

struct AvatarRecord {
    std::string id;
    i16 name = 0;
    std::vector<AvatarPieceEntry> pieces;
    std::vector<CellEntry> cells;
    std::vector<CellEntry> flags;
};

std::vector<u8> WriteAvatarsDat(const std::vector<AvatarRecord>& avatars);

bool ReadAvatarBlocks(const std::vector<Block>& blocks, std::vector<AvatarRecord>* avatars, std::string* error);
// Every *.txt of the folder, in name order.
bool LoadAvatarsSources(const std::string& folder, std::vector<AvatarRecord>* avatars, std::string* error);

// The position of the avatar with that id, or -1.
int FindAvatar(const std::vector<AvatarRecord>& avatars, const std::string& id);

}  // namespace tools
