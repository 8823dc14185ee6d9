// The army readers and writers of MemoryStream; they name a game type, so they build with the
// game's library.
#include "engine/platform/memory_stream.h"
#include "world/army.h"

bool MemoryStream::ReadArmy(Army* target) {
    if (!target) return false;
    bool ok = false;
    for (int slot = 0; slot < Army::kSlots; ++slot) {
        CreatureStack& stack = (*target)[slot];
        i16 creature = 0;
        if (ReadI16(&creature)) stack.creature = creature;  // sign-extended
        ok = ReadI32(&stack.count);  // a failed read keeps the slot's values
    }
    return ok;
}

bool MemoryStream::WriteArmy(const Army& source) {
    bool ok = true;
    for (int slot = 0; slot < Army::kSlots; ++slot) {
        ok = WriteI16(static_cast<i16>(source[slot].creature)) && ok;
        ok = WriteI32(source[slot].count) && ok;
    }
    return ok;
}
