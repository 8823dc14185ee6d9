// The settings file: any bytes as vrk.cfg, read with the game's reader.
#include <cstddef>
#include "engine/util/types.h"

#include "engine/platform/settings.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    if (!fuzz::WriteScratchFile("vrk.cfg", data, size)) return 0;
    Settings settings;
    settings.Load(fuzz::ScratchFolder());
    // Whatever the file said, the values the screens read stay in their ranges.
    if (settings.surveyScale < 1 || settings.surveyScale > 3) __builtin_trap();
    return 0;
}
