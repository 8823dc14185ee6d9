// The army fields of the memory stream: 7 x {i16 creature type, i32 count}. They live with
// the game's code because an Army is a game type.
#include "engine/platform/memory_stream.h"
#include "world/army.h"

bool MemoryStream::ReadArmy(Army* target) {
    if (!target) return false;
    bool last = false;
    for (int i = 0; i < Army::kSlots; ++i) {
        CreatureStack& stack = (*target)[i];
        i16 creature = 0;
        if (ReadI16(&creature)) stack.creature = creature;
        i32 count = 0;
        last = ReadI32(&count);
        if (last) stack.count = count;
    }
    return last;
}

bool MemoryStream::WriteArmy(const Army& source) {
    bool ok = true;
    for (int i = 0; i < Army::kSlots; ++i) {
        ok = WriteI16(static_cast<i16>(source[i].creature)) && ok;
        ok = WriteI32(source[i].count) && ok;
    }
    return ok;
}
