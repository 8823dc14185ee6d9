// A hero's spell book: the spells he knows and the ones he has cast in battle, each id at
// most once, in the order added.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"

class GameDatabase;
class Spell;

class SpellBook {
public:
    // Each adds an id that is not there yet; ids outside the spell table are ignored.
    void Learn(u16 id);
    void LearnAll(const Array<u16>& ids);
    void MarkUsed(u16 id);

    bool Contains(u16 id) const { return Find(known_, id); }
    bool WasUsed(u16 id) const { return Find(used_, id); }

    // The spell object of the database for the i-th known or used id (null past the end).
    Spell* KnownSpellAt(const GameDatabase& db, u32 i) const;
    Spell* UsedSpellAt(const GameDatabase& db, u32 i) const;

    static void ClearList(Array<u16>& list) { list.Clear(); }

    Array<u16>& Known() { return known_; }
    const Array<u16>& Known() const { return known_; }
    Array<u16>& Used() { return used_; }
    const Array<u16>& Used() const { return used_; }

private:
    static bool Find(const Array<u16>& list, u16 id);
    static void AddOnce(Array<u16>& list, u16 id);

    Array<u16> known_;
    Array<u16> used_;
};
