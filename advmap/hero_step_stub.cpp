// Stands in for the hero's walk until it lands with the hero's movement: a step that cannot
// be carried out ends the walk. Delete this file when Hero::Step is defined there.
#include "world/hero.h"

int Hero::Step() {
    moving = 0;
    return 0;
}
