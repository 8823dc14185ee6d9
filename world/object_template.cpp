/*
 * Holds the base template's fallback, which creates nothing, and the footprint reader that
 * template loaders call.
 */
#include "world/object_template.h"

#include "world/data_reader.h"

Construction* ObjectTemplate::CreateInstance(World&, Point) { return nullptr; }

bool ReadCellList(DataReader& reader, ObjectTemplate& object_template) {
    u16 n = 0;
    if (!reader.U16(n)) return false;
    // A cell is two i16, 4 bytes, so n = 3 needs 12 bytes left; a bad count is refused before any
    // cell is appended.
    if (static_cast<u32>(n) * 4 > reader.Remaining())
        return reader.Fail("cell list of %u cells runs past the end of the file", n);
    for (u16 i = 0; i < n; ++i) {
        CellOffset cell{0, 0};
        if (!reader.I16(cell.dx) || !reader.I16(cell.dy)) return false;
        object_template.cells.Append(cell);
    }
    return true;
}
