// The language file: any bytes parsed into a text table, every text read back.
#include <cstddef>
#include "engine/util/types.h"

#include "engine/platform/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    TextTable table;
    table.LoadBytes(data, static_cast<u32>(size));
    u32 units = 0;
    for (u32 n = 0; n <= table.Count(); ++n) units += table.Get(n).Length();
    (void)units;
    return 0;
}
