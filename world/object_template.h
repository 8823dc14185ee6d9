// What every construction of one type shares: its footprint and name, read from objects.dat.
// The three families are VisCnstTemplate, OwnCnstTemplate and CastleType.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"
#include "engine/util/point.h"
#include "world/object.h"

class Construction;
class World;
class DataReader;

// A cell a construction covers, relative to the cell it is placed on.
struct CellOffset {
    i16 dx;
    i16 dy;
};

class ObjectTemplate : public Object {
public:
    TW_TYPE_TAG(ObjectTemplate)

    ObjectTemplate(i16 nameText, u16 index) : nameText(nameText), index(index) {}

    // A new map object of this type at the cell of the world, owned by the caller; null for
    // the families the map loader builds itself (castles) or whose objects do not exist.
    virtual Construction* CreateInstance(World& world, Point position);

    Array<CellOffset> cells;  // the footprint
    i16 nameText;
    u16 index;  // position in its section of objects.dat
};

// u16 n, then n x {s16 dx, s16 dy}, appended to the template's cells.
bool ReadCellList(DataReader& reader, ObjectTemplate& object_template);
