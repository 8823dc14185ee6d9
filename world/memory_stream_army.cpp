/*
 * Carries an army through a memory stream slot by slot, each slot an i16 creature followed by an
 * i32 count, so reading and writing must keep the same order and widths.
 */
#include "engine/platform/memory_stream.h"
#include "world/army.h"

bool ReadArmy(MemoryStream& in, Army* target) {
    if (!target) return false;
    bool ok = false;
    for (int slot = 0; slot < Army::kSlots; ++slot) {
        CreatureStack& stack = (*target)[slot];
        i16 creature = 0;
        if (in.ReadI16(&creature)) stack.creature = creature;  // sign-extended
        ok = in.ReadI32(&stack.count);                         // a failed read keeps the slot's values
    }
    return ok;
}

bool WriteArmy(MemoryStream& out, const Army& source) {
    bool ok = true;
    for (int slot = 0; slot < Army::kSlots; ++slot) {
        // The write stands left of && so that it still runs after an earlier failure, while ok
        // stays false.
        ok = out.WriteI16(static_cast<i16>(source[slot].creature)) && ok;
        ok = out.WriteI32(source[slot].count) && ok;
    }
    return ok;
}
