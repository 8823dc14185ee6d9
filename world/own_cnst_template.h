// Templates of the ownable constructions: kind 0 plain, kind 1 with bonuses for its owner
// (the StatBlock entries 38 to 44 of the bonuses are daily income).
#pragma once

#include "engine/util/types.h"

#include "world/object_template.h"
#include "world/stat_block.h"

class DataReader;

class OwnCnstTemplate : public ObjectTemplate {
public:
    TW_TYPE_TAG(OwnCnstTemplate)

    static constexpr u16 kNoPicture = 0xFFFF;

    OwnCnstTemplate(i16 nameText, u16 index, i16 infoText, u16 picture, u8 vision)
        : ObjectTemplate(nameText, index), infoText(infoText), picture(picture), visionRadius(vision) {}

    // Builds the template of one section-3 record of objects.dat. An unknown kind consumes its
    // cells and gives null with the reader still good; a broken record gives null with the
    // reader failed.
    static OwnCnstTemplate* Read(u16 index, DataReader& reader);

    // A new OwnCnst at the cell (a BonusOwnCnst for a bonus template).
    Construction* CreateInstance(World& world, Point position) override;

    i16 infoText;
    u16 picture;  // SpriteId, 0xFFFF none
    i32 kind = 0;
    u8 visionRadius;
};

class BonusOwnCnstTemplate : public OwnCnstTemplate {
public:
    TW_TYPE_TAG(BonusOwnCnstTemplate)

    BonusOwnCnstTemplate(i16 nameText, u16 index, i16 infoText, u16 picture, u8 vision, const StatBlock& bonuses)
        : OwnCnstTemplate(nameText, index, infoText, picture, vision), bonuses(bonuses) {
        kind = 1;
    }

    StatBlock bonuses;
};

// u16 n, then n x {u16 stat index, s16 value}: when n is not 0 the block is zeroed first and
// each entry sets its value (a repeated index keeps the last). An index of 45 or more refuses
// the file.
bool ReadStatList(DataReader& reader, StatBlock& block);
