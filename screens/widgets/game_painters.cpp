/*
 * Draws an army strip, a spell's pips and a hero's four primary stats onto an image. The stats
 * take two steps: fitting builds four marked-up texts with their advances, trying wide forms
 * before narrow ones, and drawing then spreads those same texts over the room. Measuring alone
 * uses the narrowest form, so a caller can widen its room beforehand. No state is kept between
 * calls.
 */
#include "screens/widgets/game_painters.h"

#include <algorithm>

#include "engine/gfx/font_set.h"
#include "engine/gfx/painters.h"
#include "engine/util/string.h"
#include "world/army.h"
#include "world/hero.h"
#include "world/spell_info.h"
#include "world/stat_block.h"

void DrawArmyStrip(Image16& target, Point origin, Size cell, const Army& army, i32 countMode) {
    for (i32 slot = 0; slot < Army::kSlots; ++slot) {
        const bool top = slot < 3;
        const i32 i = top ? slot : slot - 3;
        // Slot 4 is the second cell of the lower row: i is 1, so it stands at origin.x + 31,
        // origin.y + cell.height + 1.
        const Point at(origin.x + (top ? 15 : 0) + 31 * i, origin.y + (top ? 0 : cell.height + 1));
        DrawArmySlot(target, Rect(at, cell), army[slot].creature, army[slot].count, countMode);
    }
}

void DrawSpellLevelPips(Image16& target, Rect rect, i32 spell, const Hero& hero) {
    // Must come before the lookup, since the id indexes the table directly.
    if (!IsSpellId(spell)) return;
    const SpellInfo& info = kSpellInfo[spell];
    DrawSpellPips(target, rect, info.level, info.school, hero.GetStat(Stat::SchoolMastery + info.school));
}

namespace {

constexpr i32 kStatIcon = 81;  // + stat 0..3

// The four groups in one form, font and spacing: their texts and advances; gives the width of
// all four drawn side by side (their advances and the last letter's outline).
i32 LayPrimaryStats(const i32* values, const TextStyle& style, const char16_t* const colour[4],
                    FontSet::NumberForm form, const char16_t* space, String groups[4], i32 widths[4]) {
    i32 total = 0;
    for (int i = 0; i < 4; ++i) {
        const String value = values != nullptr ? FontSet::FormatNumber(values[i], form) : String(u"?");
        // The icon number is written as four hex digits: 81 gives #I0051, and the fourth stat
        // #I0054.
        groups[i] = String::Format(u"#I%04X%s%s%s", kStatIcon + i, space, colour[i], value);
        TextStyle measured = style;
        widths[i] = TheFontSet.MeasureLine(measured, groups[i]).width - 2;  // each line's 2 once
        total += widths[i];
    }
    return total + 2;
}

// The groups of the first form, font and spacing that fit the limit (else of the last, the
// narrowest), the style given the font; gives their width.
i32 FitPrimaryStats(const i32* values, TextStyle& style, const char16_t* const colour[4], i32 limit, String groups[4],
                    i32 widths[4]) {
    const TextStyle given = style;
    i32 total = 0;
    for (const FontSet::NumberForm form : {FontSet::kWholeNumber, FontSet::kShortNumber}) {
        // From font 1 the tries are font 1 with and without spaces, then font 0 likewise, and only
        // then the short numbers in the same order.
        for (i32 font = given.font; font >= 0; --font) {
            for (const char16_t* space : {u" ", u""}) {
                style = given;
                style.font = font;
                total = LayPrimaryStats(values, style, colour, form, space, groups, widths);
                // Style, groups and widths all belong to this try, so the caller can draw them as
                // they are.
                if (total <= limit) return total;
            }
        }
    }
    return total;
}

const char16_t* const kPlain[4] = {u"", u"", u"", u""};

}  // namespace

void PrimaryStatsOf(const Hero& hero, i32 stats[4]) {
    for (int i = 0; i < 4; ++i) stats[i] = hero.GetStat(i);
}

i32 MeasurePrimaryStats(const i32* values, const TextStyle& style) {
    String groups[4];
    i32 widths[4];
    TextStyle narrowest = style;
    narrowest.font = 0;
    return LayPrimaryStats(values, narrowest, kPlain, FontSet::kShortNumber, u"", groups, widths);
}

void DrawPrimaryStats(Image16& target, const Rect& room, const i32* values, const TextStyle& style,
                      const char16_t* const colour[4], i32 widestGap) {
    String groups[4];
    i32 widths[4];
    TextStyle chosen = style;
    const i32 total = FitPrimaryStats(values, chosen, colour != nullptr ? colour : kPlain, room.width, groups, widths);
    // In a room of 150 with a total of 120 and widestGap 6, the gap is min(6, 10) = 6 and the
    // first group starts 6 pixels in. A total of 160 leaves no gap and starts 5 pixels left of the
    // room.
    const i32 gap = total < room.width ? std::min(widestGap, (room.width - total) / 3) : 0;
    i32 at = room.x + (room.width - total - 3 * gap) / 2;
    for (int i = 0; i < 4; at += widths[i] + gap, ++i) {
        // A copy for each group, so a change DrawLine makes to the style cannot reach the next
        // one.
        TextStyle drawn = chosen;
        TheFontSet.DrawLine(drawn, target, Point(at, room.y), groups[i]);
    }
}
