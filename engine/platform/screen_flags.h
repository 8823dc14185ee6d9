#pragma once
// How the landscape back buffer meets the panel; given to Application::Init and passed on to the
// window, the input device and the display.
#include "engine/util/types.h"

namespace ScreenFlags {
constexpr u32 Rotate = 2;     // the back buffer is landscape and turned to fit the panel
constexpr u32 Landscape = 4;  // the screen is wider than tall
constexpr u32 OtherWay = 16;  // turn the other way (left-handed use)
}  // namespace ScreenFlags
