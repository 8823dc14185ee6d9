// Painters that draw game things: an army as a strip of cells, a spell's level pips, a hero's
// primary stats.
#pragma once

#include "engine/util/point.h"
#include "engine/util/rect.h"
#include "engine/util/size.h"
#include "engine/gfx/text_style.h"
#include "engine/util/types.h"

class Army;
class Hero;
class Image16;

// Stacks 0..2 in the top row from origin x + 15, stacks 3..6 below from origin x; a cell every
// 31 pixels whatever the cell width, the rows one pixel apart.
void DrawArmyStrip(Image16& target, Point origin, Size cell, const Army& army, i32 countMode);

// The pips of a spell's level in its school: filled up to the hero's mastery of the school.
void DrawSpellLevelPips(Image16& target, Rect rect, i32 spell, const Hero& hero);

// A hero's four primary stats in one line, each its icon and its value (markup colour[i] before
// it, none when colour is null; "?" for each when values is null), fitted to the room: whole in the style's font and then
// in each smaller one, a space after each icon while there is room for it, then short ("12k")
// the same way. The four are centred in the room, top-aligned, with even gaps of at most
// widestGap pixels.
void DrawPrimaryStats(Image16& target, const Rect& room, const i32* values, const TextStyle& style,
                      const char16_t* const colour[4], i32 widestGap);
// The hero's four primary stats, in the order DrawPrimaryStats shows them.
void PrimaryStatsOf(const Hero& hero, i32 stats[4]);
// The width the four values take in their narrowest form (short, in font 0, no spaces).
i32 MeasurePrimaryStats(const i32* values, const TextStyle& style);
