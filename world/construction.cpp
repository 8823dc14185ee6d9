#include "world/construction.h"

int Construction::OnVisit(Hero*, bool) { return 1; }
