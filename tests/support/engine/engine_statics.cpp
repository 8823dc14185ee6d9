// The static objects of the engine's test programs, which link no layer above the engine: the
// engine's own, nothing of a layer among them.
#include "engine/platform/program_statics.h"

TW_PROGRAM_STATICS(NoLayerStatics, TheProgramStatics);
