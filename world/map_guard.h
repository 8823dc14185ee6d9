// A stack of creatures standing on one cell of the map. Its encounter is completed with the
// map objects; construction, growth and its saved fields are here.
#pragma once

#include <cstdint>

#include "engine/util/point.h"
#include "engine/util/string.h"
#include "world/army.h"
#include "world/map_object.h"

class Hero;
class Object;
struct WeekEvent;

class MapGuard : public MapObject {
public:
    TW_TYPE_TAG(MapGuard)

    enum Disposition : int32_t { Joins = 0, MayJoin = 1, Hostile = 2 };

    // A count of 0 draws trunc((150 + random % 50) / sqrt(power)) creatures.
    MapGuard(Point cell, int32_t creature, int32_t count, int32_t joinRoll, int32_t disposition, uint8_t fixedCount);

    // 1 when the guard is gone from the hero's way, 0 when a battle was started.
    int Encounter(Hero* hero, bool interactive, Object* cellObject);
    virtual void OnNewWeek(const WeekEvent& event);

    int32_t joinRoll;
    CreatureStack stack;
    String message;
    int32_t avatar;
    int32_t disposition;
    uint8_t fixedCount;
};
