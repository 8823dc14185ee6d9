// A stack of creatures standing on one cell of the map. Its encounter and growth are
// completed with the map objects.
#pragma once

#include <cstdint>

#include "engine/util/point.h"
#include "world/map_object.h"

struct WeekEvent;

class MapGuard : public MapObject {
public:
    TW_TYPE_TAG(MapGuard)

    explicit MapGuard(Point cell) {
        x = cell.x;
        y = cell.y;
        movable = 1;
    }

    uint32_t avatar = 0;  // the picture 785 + creature type: drawn on the map, faded when it leaves

    virtual void OnNewWeek(const WeekEvent&) {}
};
