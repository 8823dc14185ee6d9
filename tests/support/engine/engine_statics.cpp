// The static objects of the engine's test programs, which link no layer above the engine: the
// engine's own, in the order the program builds them (game/statics.cpp), nothing between them.
#include "engine/platform/engine_statics_first.inc"
#include "engine/platform/engine_statics_last.inc"
