// The base of the map objects that cover several cells (castle, OwnCnst, VisCnst). The
// object's cell is its entry cell, from which its footprint is counted; constructions never
// move.
#pragma once

#include "engine/util/point.h"
#include "world/map_object.h"

class Hero;

class Construction : public MapObject {
public:
    TW_TYPE_TAG(Construction)

    Construction(World& world, Point cell) : MapObject(world) {
        x = cell.x;
        y = cell.y;
        movable = 0;
    }

    // A hero reaches the construction; his player answers what it asks. 1: the hero may go on.
    virtual int OnVisit(Hero* hero);
};
