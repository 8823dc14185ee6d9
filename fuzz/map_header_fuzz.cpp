// A map header: any bytes read as the header that follows a map's magic number.
#include <cstddef>
#include "engine/util/types.h"

#include "fuzz/support/fuzz_support.h"
#include "world/map_header.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    fuzz::InputStream in(data, size);
    MapHeader header;
    if (!header.Read(in)) return 0;
    if (header.players.Count() > MapHeader::kMaxPlayers || header.mapSize >= MapHeader::kMapSizeCount) __builtin_trap();
    header.PutHumansFirst();
    return 0;
}
