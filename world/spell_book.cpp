#include "world/spell_book.h"

#include "world/game_core.h"
#include "world/spell_info.h"

bool SpellBook::Find(const Array<uint16_t>& list, uint16_t id) {
    for (uint16_t v : list)
        if (v == id) return true;
    return false;
}

void SpellBook::AddOnce(Array<uint16_t>& list, uint16_t id) {
    if (!IsSpellId(id) || Find(list, id)) return;
    list.Append(id);
}

void SpellBook::Learn(uint16_t id) { AddOnce(known_, id); }

void SpellBook::LearnAll(const Array<uint16_t>& ids) {
    for (uint16_t id : ids) Learn(id);
}

void SpellBook::MarkUsed(uint16_t id) { AddOnce(used_, id); }

Spell* SpellBook::KnownSpellAt(u32 i) const {
    return i < known_.Count() ? TheGameCore.Database().SpellAt(known_[i]) : nullptr;
}

Spell* SpellBook::UsedSpellAt(u32 i) const {
    return i < used_.Count() ? TheGameCore.Database().SpellAt(used_[i]) : nullptr;
}
