/*
 * By default a visit asks nothing and lets the hero go on.
 */
#include "world/construction.h"

int Construction::OnVisit(Hero*) { return 1; }
