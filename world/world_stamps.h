// The counters that hand out the object-cell stamps and the terrain versions of every world.
// They are kept with the program's statics, not in a world: no two worlds share a stamp or a
// version, so what is kept under one world's stamp is never taken for another's.
#pragma once

#include "engine/util/types.h"

struct WorldStamps {
    u64 objectStamp = 0;     // the newest object-cell stamp handed out
    u64 terrainVersion = 0;  // the newest terrain version handed out
};

extern WorldStamps& TheWorldStamps;
