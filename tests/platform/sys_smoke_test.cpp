/*
 * Checks that a replaced clock serves both sleeping and reading the time, and that time still
 * passes after its removal.
 */
#include <gtest/gtest.h>

#include "engine/platform/sys/sys.h"

namespace {

u32 g_now = 0;
u32 VirtualTick() { return g_now; }
void VirtualSleep(u32 ms) { g_now += ms; }

TEST(SysTime, ClockCanBeReplaced) {
    sys::Clock clock = sys::SystemClock();
    clock.tick_count = VirtualTick;
    clock.sleep = VirtualSleep;
    // 16 ticks before the wrap, so sleeping 32 ends at 16.
    g_now = 0xFFFFFFF0u;
    sys::SetClock(&clock);
    sys::Sleep(32);
    EXPECT_EQ(sys::TickCount(), 16u);  // wraps like the handheld's counter
    sys::SetClock(nullptr);
    const u32 a = sys::TickCount();
    sys::Sleep(2);
    EXPECT_GE(static_cast<u32>(sys::TickCount() - a), 2u);
}

}  // namespace
