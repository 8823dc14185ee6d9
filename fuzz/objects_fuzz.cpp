// objects.dat: any bytes parsed as the game's object tables (beside the shipped avatars); a
// file it accepts must also give a hero pool.
#include <cstddef>
#include "engine/util/types.h"

#include "fuzz/support/fuzz_support.h"
#include "game/game.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    GameDatabase& db = TheGame.Database();
    static const bool avatars = db.LoadAvatarsFile(fuzz::ConcatPath(fuzz::GameFolder(), u"Avatars.dat").Chars()) == 1;
    if (!avatars) __builtin_trap();
    if (db.ParseObjects(data, static_cast<u32>(size))) {
        db.BuildHeroPool();
        db.ClearHeroPool();
    }
    db.Unload();
    return 0;
}
