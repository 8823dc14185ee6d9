// A castle's faction, size class, orientation and footprint. Its name text is 486 + faction.
#pragma once

#include "engine/util/types.h"

#include "world/object_template.h"

class CastleType : public ObjectTemplate {
public:
    TW_TYPE_TAG(CastleType)

    CastleType(u16 index, i32 faction, i32 sizeClass, i32 orientation)
        : ObjectTemplate(static_cast<i16>(486 + faction), index),
          faction(faction),
          sizeClass(sizeClass),
          orientation(orientation) {}

    // The castle sees a circle of 3 x size class + 5.
    int VisionRadius() const { return 3 * sizeClass + 5; }
    // A hero put into a castle of the type faces direction 1 (orientation 0) or 7.
    int HeroFacing() const { return orientation == 0 ? 1 : 7; }
    // The castle picture of the type: 700 + 6 x size class + faction.
    int Picture() const { return 700 + 6 * sizeClass + faction; }

    i32 faction;      // 0..5
    i32 sizeClass;    // 1..3
    i32 orientation;  // 0 or 1
};
