#include "screens/widgets/game_painters.h"

#include "engine/gfx/painters.h"
#include "world/army.h"
#include "world/hero.h"
#include "world/spell_info.h"
#include "world/stat_block.h"

void DrawArmyStrip(Image16& target, Point origin, Size cell, const Army& army, i32 countMode) {
    for (i32 slot = 0; slot < Army::kSlots; ++slot) {
        const bool top = slot < 3;
        const i32 i = top ? slot : slot - 3;
        const Point at(origin.x + (top ? 15 : 0) + 31 * i, origin.y + (top ? 0 : cell.height + 1));
        DrawArmySlot(target, Rect(at, cell), army[slot].creature, army[slot].count, countMode);
    }
}

void DrawSpellLevelPips(Image16& target, Rect rect, i32 spell, const Hero& hero) {
    if (!IsSpellId(spell)) return;
    const SpellInfo& info = kSpellInfo[spell];
    DrawSpellPips(target, rect, info.level, info.school, hero.GetStat(Stat::SchoolMastery + info.school));
}
