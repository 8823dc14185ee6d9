// The event of the current week, drawn when a week begins and handed to every week handler.
#pragma once

#include <cstdint>

struct WeekKind {
    enum : int32_t {
        Ordinary = 0,
        DwellingsLose = 1,   // only at a month's start
        CreatureWeek = 2,    // only in ordinary weeks
        CreatureMonth = 3,   // only at a month's start, with wandering guards
    };
};

struct WeekEvent {
    uint8_t monthStart = 0;
    int32_t kind = WeekKind::Ordinary;
    int32_t creature = -1;  // the featured creature of kinds 2 and 3
};
