/*
 * Learn, LearnAll and MarkUsed pass their ids through AddOnce, which scans the list before
 * appending, so repeating a call changes nothing.
 */
#include "world/spell_book.h"

#include "world/game_database.h"
#include "world/spell_info.h"

bool SpellBook::Find(const Array<u16>& list, u16 id) {
    for (u16 v : list)
        if (v == id) return true;
    return false;
}

void SpellBook::AddOnce(Array<u16>& list, u16 id) {
    if (!IsSpellId(id) || Find(list, id)) return;
    list.Append(id);
}

void SpellBook::Learn(u16 id) { AddOnce(known_, id); }

void SpellBook::LearnAll(const Array<u16>& ids) {
    for (u16 id : ids) Learn(id);
}

// The known list is not consulted, so an id can be marked used without having been learned.
void SpellBook::MarkUsed(u16 id) { AddOnce(used_, id); }

// i is a position in the list, not a spell id.
Spell* SpellBook::KnownSpellAt(const GameDatabase& db, u32 i) const {
    return i < known_.Count() ? db.SpellAt(known_[i]) : nullptr;
}

Spell* SpellBook::UsedSpellAt(const GameDatabase& db, u32 i) const {
    return i < used_.Count() ? db.SpellAt(used_[i]) : nullptr;
}
