// A one-cell object a hero picks up by stepping on it. Its kinds are completed with the map
// objects.
#pragma once

#include <cstdint>

#include "engine/util/point.h"
#include "world/map_object.h"

class MapItem : public MapObject {
public:
    TW_TYPE_TAG(MapItem)

    explicit MapItem(Point cell) {
        x = cell.x;
        y = cell.y;
        movable = 1;
    }

    uint32_t avatar = 0;  // the picture the map draws it with and fades when it leaves
};
