// The counters that hand out the object-cell stamps and the terrain versions of every world.
// They are kept with the program's statics, not in a world: no two worlds share a stamp or a
// version, so what is kept under one world's stamp is never taken for another's.
#pragma once

#include <cstdint>

struct WorldStamps {
    uint64_t objectStamp = 0;     // the newest object-cell stamp handed out
    uint64_t terrainVersion = 0;  // the newest terrain version handed out
};

extern WorldStamps TheWorldStamps;
