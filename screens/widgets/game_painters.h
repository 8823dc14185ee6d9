// Painters that draw game things: an army as a strip of cells, a spell's level pips.
#pragma once

#include "engine/util/point.h"
#include "engine/util/rect.h"
#include "engine/util/size.h"
#include "engine/util/types.h"

class Army;
class Hero;
class Image16;

// Stacks 0..2 in the top row from origin x + 15, stacks 3..6 below from origin x; a cell every
// 31 pixels whatever the cell width, the rows one pixel apart.
void DrawArmyStrip(Image16& target, Point origin, Size cell, const Army& army, i32 countMode);

// The pips of a spell's level in its school: filled up to the hero's mastery of the school.
void DrawSpellLevelPips(Image16& target, Rect rect, i32 spell, const Hero& hero);
