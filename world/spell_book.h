// A hero's spell book: the spells he knows and the ones he has cast in battle, each id at
// most once, in the order added.
#pragma once

#include <cstdint>

#include "engine/util/array.h"

class Spell;

class SpellBook {
public:
    // Each adds an id that is not there yet; ids outside the spell table are ignored.
    void Learn(uint16_t id);
    void LearnAll(const Array<uint16_t>& ids);
    void MarkUsed(uint16_t id);

    bool Contains(uint16_t id) const { return Find(known_, id); }
    bool WasUsed(uint16_t id) const { return Find(used_, id); }

    // The spell object of the i-th known or used id (null past the end).
    Spell* KnownSpellAt(u32 i) const;
    Spell* UsedSpellAt(u32 i) const;

    static void ClearList(Array<uint16_t>& list) { list.Clear(); }

    Array<uint16_t>& Known() { return known_; }
    const Array<uint16_t>& Known() const { return known_; }
    Array<uint16_t>& Used() { return used_; }
    const Array<uint16_t>& Used() const { return used_; }

private:
    static bool Find(const Array<uint16_t>& list, uint16_t id);
    static void AddOnce(Array<uint16_t>& list, uint16_t id);

    Array<uint16_t> known_;
    Array<uint16_t> used_;
};
