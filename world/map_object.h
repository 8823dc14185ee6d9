// The head of every one-cell object that stands on the map (hero, guard, item).
#pragma once

#include <cstdint>

#include "world/object.h"

class MapObject : public Object {
public:
    TW_TYPE_TAG(MapObject)

    static constexpr int32_t kNoCell = 0x7FFF;  // the none point, while a hero is off the map

    // Set by each derived constructor.
    int32_t x = kNoCell;
    int32_t y = kNoCell;
    uint8_t movable = 1;  // 1 for heroes, guards and items: known only while in sight

    // Links of whichever intrusive list holds the object.
    MapObject* next = nullptr;
    MapObject* prev = nullptr;

protected:
    MapObject() = default;
};
