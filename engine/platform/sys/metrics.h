#pragma once
// Screen metrics of the device.
#include "engine/util/types.h"

namespace sys {

enum class ScreenMetric { Width, Height };

// The screen size in panel pixels, as the system reports it at start-up.
i32 GetScreenMetric(ScreenMetric metric);

}  // namespace sys
