/*
 * Turns records of objects.dat into ownable-construction templates, and templates into map
 * objects. Read takes the fixed fields, then a stat list for kind 1 only, then the cell list; this
 * order is the file layout. The kind stored in the template later selects the class that
 * CreateInstance builds.
 */
#include "world/own_cnst_template.h"

#include "world/data_reader.h"
#include "world/own_cnst.h"

bool ReadStatList(DataReader& reader, StatBlock& block) {
    u16 n = 0;
    if (!reader.U16(n)) return false;
    if (static_cast<u32>(n) * 4 > reader.Remaining())
        return reader.Fail("stat list of %u entries runs past the end of the file", n);
    // An empty list leaves the block as the caller passed it; otherwise stats not listed end up
    // cleared.
    if (n != 0) block.Clear();
    for (u16 i = 0; i < n; ++i) {
        u16 stat = 0;
        i16 value = 0;
        if (!reader.U16(stat) || !reader.I16(value)) return false;
        if (stat >= Stat::Count) return reader.Fail("stat index %u is above 44", stat);
        block[stat] = value;
    }
    return true;
}

OwnCnstTemplate* OwnCnstTemplate::Read(u16 index, DataReader& reader) {
    u16 kind = 0, picture = 0;
    u8 vision = 0;
    i16 name = 0, info = 0;
    if (!reader.U16(kind) || !reader.U8(vision) || !reader.I16(name) || !reader.I16(info) || !reader.U16(picture))
        return nullptr;
    OwnCnstTemplate* t = nullptr;
    if (kind == 0) {
        t = new OwnCnstTemplate(name, index, info, picture, vision);
    } else if (kind == 1) {
        StatBlock bonuses;
        // Nothing is allocated yet, so a failed stat list can return without freeing.
        if (!ReadStatList(reader, bonuses)) return nullptr;
        t = new BonusOwnCnstTemplate(name, index, info, picture, vision, bonuses);
    } else {
        // Unknown kind: no bonus list; its cells are consumed and dropped.
        OwnCnstTemplate placeholder(name, index, info, picture, vision);
        // Reading the cells moves the reader to the end of this record, so the next one can still
        // be read.
        ReadCellList(reader, placeholder);
        return nullptr;
    }
    if (!ReadCellList(reader, *t)) {
        // The template is not yet handed out, so it is freed here, through the virtual destructor
        // of Object.
        delete t;
        return nullptr;
    }
    return t;
}

Construction* OwnCnstTemplate::CreateInstance(World& world, Point position) {
    // kind becomes 1 in the BonusOwnCnstTemplate constructor, so the new object will find its
    // bonuses through this template.
    if (kind == 1) return new BonusOwnCnst(world, this, position);
    return new OwnCnst(world, this, position);
}
