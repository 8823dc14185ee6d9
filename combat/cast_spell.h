// What a hero's spell in battle touches: the cell patterns of the area spells around the
// chosen cell, by the parity of its row. The casting itself is Battle::CommandCastSpell.
#pragma once

#include "engine/util/point.h"
#include "engine/util/types.h"

// How the battle collects a spell's targets (the spell table's target kind).
enum SpellTargetKind : i32 {
    SpellTargetSummon = 1,     // none of its own; the first unit of the opposing army stands in
    SpellTargetWalls = 2,      // up to two standing wall segments
    SpellTargetUnit = 3,       // the unit on the chosen cell
    SpellTargetSmallArea = 4,  // the chosen cell and its six neighbours
    SpellTargetLargeArea = 5,  // every cell within two steps
    SpellTargetRing = 6,       // the six neighbours alone
    SpellTargetEveryUnit = 7,  // every unit the spell accepts
};

struct AreaShape {
    i32 count;
    Point offsets[2][19];  // [row parity][i]
};

// The shape of target kinds 4, 5 and 6; null for any other kind.
const AreaShape* AreaShapeOf(i32 targetKind);
