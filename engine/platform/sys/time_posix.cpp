// The system clock on POSIX, behind the replaceable Clock table.
#include <dirent.h>
#include <sys/time.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/platform/sys/time.h"

namespace sys {

namespace {

// Reads the monotonic clock, which setting the wall time does not move, so the difference of two
// ticks measures elapsed time.
u32 SystemTickCount() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Worked out in 64 bits before the cut to 32: 5 s and 250000000 ns give 5250.
    const u64 ms = static_cast<u64>(ts.tv_sec) * 1000u + static_cast<u64>(ts.tv_nsec) / 1000000u;
    return static_cast<u32>(ms);  // wraps at 2^32, as the handheld's counter does
}

void SystemSleep(u32 ms) {
    timespec ts;
    // Split because nanosleep refuses a nanosecond part of a full second or more: 1500 ms becomes
    // 1 s and 500000000 ns.
    ts.tv_sec = static_cast<time_t>(ms / 1000);
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // A signal ends the sleep early and leaves the unslept time in ts, so the next round sleeps
    // only the rest. Other errors end the wait.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

LocalTime SystemLocalTime() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    // Seconds and milliseconds come from this one reading, so they belong to the same instant.
    const time_t seconds = tv.tv_sec;
    std::tm t;
    localtime_r(&seconds, &t);
    LocalTime lt;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and January as 1.
    lt.year = static_cast<u16>(t.tm_year + 1900);
    lt.month = static_cast<u16>(t.tm_mon + 1);
    lt.dayOfWeek = static_cast<u16>(t.tm_wday);
    lt.day = static_cast<u16>(t.tm_mday);
    lt.hour = static_cast<u16>(t.tm_hour);
    lt.minute = static_cast<u16>(t.tm_min);
    lt.second = static_cast<u16>(t.tm_sec);
    lt.milliseconds = static_cast<u16>(tv.tv_usec / 1000);
    return lt;
}

// The first battery the kernel lists; unknown without one (a desktop).
int SystemBatteryPercent() {
    DIR* dir = opendir("/sys/class/power_supply");
    if (!dir) return kBatteryUnknown;
    int percent = kBatteryUnknown;
    while (dirent* e = readdir(dir)) {
        if (std::strncmp(e->d_name, "BAT", 3) != 0) continue;
        char path[512];
        std::snprintf(path, sizeof(path), "/sys/class/power_supply/%s/capacity", e->d_name);
        if (std::FILE* f = std::fopen(path, "r")) {
            int value = -1;
            // An unreadable value or one outside 0 to 100 leaves percent unknown, and the loop
            // goes on to the next BAT entry.
            if (std::fscanf(f, "%d", &value) == 1 && value >= 0 && value <= 100) percent = value;
            std::fclose(f);
        }
        if (percent != kBatteryUnknown) break;
    }
    closedir(dir);
    return percent;
}

const Clock kSystemClock = {SystemTickCount, SystemSleep, SystemLocalTime, SystemBatteryPercent};
// Never null, since SetClock puts the system table in place of null; the forwarding functions
// below therefore call through it unchecked.
const Clock* g_clock = &kSystemClock;

}  // namespace

const Clock& SystemClock() { return kSystemClock; }
// Keeps the pointer, not a copy: the table must outlive its time as the current clock.
void SetClock(const Clock* clock) { g_clock = clock ? clock : &kSystemClock; }
const Clock& CurrentClock() { return *g_clock; }

u32 TickCount() { return g_clock->tickCount(); }
void Sleep(u32 ms) { g_clock->sleep(ms); }
LocalTime GetLocalTime() { return g_clock->localTime(); }
int BatteryPercent() { return g_clock->batteryPercent(); }

}  // namespace sys
