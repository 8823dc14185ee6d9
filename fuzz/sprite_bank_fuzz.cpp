// The sprite bank: any bytes through the bank loader; every sprite of a bank it accepts (however
// many it holds) must draw in every way, partly off the target too, without touching memory
// outside the bank.
#include <cstddef>
#include "engine/util/types.h"

#include "engine/gfx/image16.h"
#include "engine/gfx/sprite_store.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static SpriteStore* store = new SpriteStore;
    static Image16* target = new Image16(Size(64, 48));
    fuzz::InputStream in(data, size);
    if (!store->LoadBank(3, in)) return 0;
    const u32 count = store->Bank(3).Count();
    for (u32 i = 0; i < count; ++i) {
        const SpriteId id = MakeSpriteId(3, i);
        const Size s = store->GetSize(id);
        store->Draw(id, *target, 5, 7);
        store->Draw(id, *target, -s.width / 2, 40);
        store->DrawBlended(id, *target, 10, -3, 31);
        store->DrawWithEffect(id, *target, 20, 20, 1);
        store->DrawWithEffect(id, *target, 60, 10, 2);
        store->DrawWithEffect(id, *target, -3, 44, 3);
        store->DrawPart(id, *target, Rect(1, 1, 5, 4), 2, 2);
        store->Tile(id, *target, Rect(0, 0, 7, 5), Rect(3, 3, 30, 20));
        store->FillRect(id, *target, Rect(0, 0, 20, 10));
        store->DrawMasked(id, MakeSpriteId(3, (i + 1) % count), *target, 4, 4);
    }
    store->FreeBank(3);
    return 0;
}
