// The head of every one-cell object that stands on the map (hero, guard, item).
#pragma once

#include "engine/util/types.h"

#include "world/object.h"

class World;

class MapObject : public Object {
public:
    TW_TYPE_TAG(MapObject)

    static constexpr i32 kNoCell = 0x7FFF;  // the none point, while a hero is off the map

    // Set by each derived constructor.
    i32 x = kNoCell;
    i32 y = kNoCell;
    u8 movable = 1;  // 1 for heroes, guards and items: known only while in sight

    // Links of whichever intrusive list holds the object.
    MapObject* next = nullptr;
    MapObject* prev = nullptr;

    // The world the object was made for; it never changes.
    World& GetWorld() const { return *world_; }

protected:
    explicit MapObject(World& world) : world_(&world) {}

private:
    World* world_;
};
