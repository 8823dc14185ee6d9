// The header of a map or saved-game file as a record in memory: the menus list files by
// reading their headers, the player setup changes the slots, the game start hands it to the
// loader.
#pragma once

#include <cstdint>

#include "engine/util/array.h"
#include "engine/util/string.h"
#include "world/resources.h"

class Stream;

struct PlayerKind {
    enum : int32_t { Human = 1, Computer = 2 };
};

struct PlayerSlot {
    Resources resources;       // as stored in the file
    int32_t colour_id = 0;     // 0..5
    int32_t controller = 0;    // 0 or 2: a human may play this player
    int32_t kind = PlayerKind::Computer;
    int32_t flag_picture = 0;
    // The slot's place in the file: the body's per-player blocks (the fog) are stored in that
    // order, which a new game's reordering of the slots does not change. -1: the list's order.
    int32_t file_position = -1;

    bool HumanMayPlay() const { return controller == 0 || controller == 2; }
};

class MapHeader {
public:
    static constexpr uint32_t kMagic = 0x76235278;
    static constexpr uint32_t kVersion = 14;
    static constexpr uint32_t kMaxTextLength = 4096;
    static constexpr uint32_t kMaxPlayers = 6;
    static constexpr uint32_t kMapSizeCount = 4;

    MapHeader() = default;

    // Reads the header from a stream that stands just after the magic number. 1 when it was
    // read; 0 when the version is not 14 or the header breaks its bounds (texts longer than
    // the data or 4096 units, more than 6 slots, colour ids outside 0..5 or repeated, a map
    // size index above 3, data ending inside the header). On 0 the header is left as it was.
    int Read(Stream& stream);

    // Every human slot, in order, then every other slot, in order: humans move first.
    void PutHumansFirst();
    // The slots a human may play (0 without slots).
    int32_t CountHumanPlayable() const {
        int32_t n = 0;
        for (const PlayerSlot& slot : players)
            if (slot.HumanMayPlay()) ++n;
        return n;
    }

    uint8_t new_game = 0;
    String path;
    int32_t starting_resources_row = 0;
    Array<PlayerSlot> players;
    uint32_t version = 0;
    uint32_t map_size = 0;
    String name;
    String description;
    uint32_t day = 0;
    uint32_t seed = 0;

    // Why the last Read refused the header (empty after a successful read).
    const char* error = "";
};
