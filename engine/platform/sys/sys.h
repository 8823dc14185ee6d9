// The system layer: what the engine expects of the handheld's OS, in our own names
// (namespace sys). One header per part; this umbrella includes them all, so engine code
// includes only "engine/platform/sys/sys.h". Each part adds its own include line below.
#pragma once

#include "engine/platform/sys/debug.h"
#include "engine/platform/sys/files.h"
#include "engine/platform/sys/time.h"
#include "engine/platform/sys/display.h"
#include "engine/platform/sys/input.h"
#include "engine/platform/sys/messages.h"
#include "engine/platform/sys/metrics.h"
