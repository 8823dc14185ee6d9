// System layer: time, sleeping, the clock on the status bar and the battery.
//
// Every call goes through the current Clock, a table of function pointers. The system clock
// (monotonic milliseconds, nanosleep, the local time, the battery of /sys/class/power_supply)
// is the default; the headless back end installs a virtual clock whose Sleep advances its tick
// count, so tests run at full speed and can jump the time (wrap-around included):
//
//   static u32 now = 0;
//   static sys::Clock virtual_clock = sys::SystemClock();
//   virtual_clock.tickCount = [] { return now; };
//   virtual_clock.sleep = [](u32 ms) { now += ms; };
//   sys::SetClock(&virtual_clock);    // ...; sys::SetClock(nullptr) restores the system clock
#pragma once

#include "engine/util/types.h"

namespace sys {

struct LocalTime {
    u16 year;
    u16 month;      // 1..12
    u16 dayOfWeek;  // 0 Sunday .. 6 Saturday
    u16 day;        // 1..31
    u16 hour;
    u16 minute;
    u16 second;
    u16 milliseconds;
};

inline constexpr int kBatteryUnknown = 255;

struct Clock {
    u32 (*tickCount)();  // milliseconds, wrapping at 2^32
    void (*sleep)(u32 ms);
    LocalTime (*localTime)();
    int (*batteryPercent)();  // 0..100, or kBatteryUnknown
};

// The real clock of this machine.
const Clock& SystemClock();
// Installs clock (which must outlive its use); null restores the system clock.
void SetClock(const Clock* clock);
const Clock& CurrentClock();

u32 TickCount();
void Sleep(u32 ms);
LocalTime GetLocalTime();
int BatteryPercent();

}  // namespace sys
