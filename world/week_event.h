// The event of the current week, drawn when a week begins and handed to every week handler.
#pragma once

#include "engine/util/types.h"

struct WeekKind {
    enum : i32 {
        Ordinary = 0,
        DwellingsLose = 1,  // only at a month's start
        CreatureWeek = 2,   // only in ordinary weeks
        CreatureMonth = 3,  // only at a month's start, with wandering guards
    };
};

struct WeekEvent {
    u8 monthStart = 0;
    i32 kind = WeekKind::Ordinary;
    i32 creature = -1;  // the featured creature of kinds 2 and 3
};
