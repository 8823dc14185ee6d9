// The header of a map or saved-game file as a record in memory: the menus list files by
// reading their headers, the player setup changes the slots, the game start hands it to the
// loader.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"
#include "engine/util/string.h"
#include "world/resources.h"

class Stream;

struct PlayerKind {
    enum : i32 { Human = 1, Computer = 2 };
};

struct PlayerSlot {
    Resources resources;  // as stored in the file
    i32 colourId = 0;     // 0..5
    i32 controller = 0;   // 0 or 2: a human may play this player
    i32 kind = PlayerKind::Computer;
    i32 flagPicture = 0;
    // The slot's place in the file: the body's per-player blocks (the fog) are stored in that
    // order, which a new game's reordering of the slots does not change. -1: the list's order.
    i32 filePosition = -1;

    bool HumanMayPlay() const { return controller == 0 || controller == 2; }
};

// The name of a map size (0..3: S, M, L, XL).
inline int MapSizeNameText(u32 size) { return 162 + static_cast<int>(size); }

class MapHeader {
public:
    static constexpr u32 kMagic = 0x76235278;
    static constexpr u32 kVersion = 14;
    static constexpr u32 kMaxTextLength = 4096;
    static constexpr u32 kMaxPlayers = 6;
    static constexpr u32 kMapSizeCount = 4;

    MapHeader() = default;

    // Reads the header from a stream that stands just after the magic number. 1 when it was
    // read; 0 when the version is not 14 or the header breaks its bounds (texts longer than
    // the data or 4096 units, more than 6 slots, colour ids outside 0..5 or repeated, a map
    // size index above 3, data ending inside the header). On 0 the header is left as it was.
    int Read(Stream& stream);

    // Every human slot, in order, then every other slot, in order: humans move first.
    void PutHumansFirst();
    // The slots a human may play (0 without slots).
    i32 CountHumanPlayable() const {
        i32 n = 0;
        for (const PlayerSlot& slot : players)
            if (slot.HumanMayPlay()) ++n;
        return n;
    }

    u8 newGame = 0;
    String path;
    i32 startingResourcesRow = 0;
    Array<PlayerSlot> players;
    u32 version = 0;
    u32 mapSize = 0;
    String name;
    String description;
    u32 day = 0;
    u32 seed = 0;

    // Why the last Read refused the header (empty after a successful read).
    const char* error = "";
};
// Its texts and slots are growable blocks of their own.
TW_MOVES_BITWISE(MapHeader);
