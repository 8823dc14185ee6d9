// Avatars.dat: any bytes through the avatar loader.
#include <cstddef>
#include "engine/util/types.h"

#include "fuzz/support/fuzz_support.h"
#include "game/game.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    // The loader takes a path, so the bytes go through a file; a failed write ends the run
    // untested.
    if (!fuzz::WriteScratchFile("Avatars.dat", data, size)) return 0;
    GameDatabase& db = TheGame.Database();
    db.LoadAvatarsFile(fuzz::ConcatPath(fuzz::ScratchFolder(), u"Avatars.dat").Chars());
    // The load result is ignored: whatever entries it leaves must be readable.
    for (u32 i = 0; i < db.avatars.Count(); ++i) (void)db.AvatarAt(i);
    return 0;
}
