// A stack of creatures standing on one cell of the map. Its encounter and growth are
// completed with the map objects.
#pragma once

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

    virtual void OnNewWeek(const WeekEvent&) {}
};
