/*
 * Turns [avatar] text blocks into records and packs records into the bytes of Avatars.dat. Loading
 * runs folder, file, blocks, records: each file is split by LoadBlocks and its blocks are checked
 * and appended to one shared vector by ReadAvatarBlocks. Limits are checked while reading, because
 * the writer narrows counts to bytes without a test of its own.
 */
#include "tools/lib/avatars_data.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "tools/lib/file_bytes.h"

namespace tools {

// Packs the records back to back with no padding or offsets, so a reader must walk them in order.
// A piece takes 7 bytes, a cell 5 and a flag 4. The id is not written; it exists only on the
// source side.
std::vector<uint8_t> WriteAvatarsDat(const std::vector<AvatarRecord>& avatars) {
    std::vector<uint8_t> b;
    auto u8 = [&](unsigned v) { b.push_back(static_cast<uint8_t>(v)); };
    // Low byte first: name 1090 is 0x0442 and goes out as 42 04.
    auto u16 = [&](unsigned v) {
        u8(v & 0xFF);
        u8(v >> 8 & 0xFF);
    };
    // Masking keeps the two's complement bits, so -12 becomes 0xFFF4 and is stored as F4 FF.
    auto i16 = [&](int v) { u16(static_cast<unsigned>(v) & 0xFFFF); };
    u16(static_cast<unsigned>(avatars.size()));
    for (const AvatarRecord& a : avatars) {
        i16(a.name);
        u8(static_cast<unsigned>(a.pieces.size()));
        for (const AvatarPieceEntry& p : a.pieces) {
            u16(p.sprite);
            u8(p.layer);
            i16(p.dx);
            i16(p.dy);
        }
        u8(static_cast<unsigned>(a.cells.size()));
        for (const CellEntry& c : a.cells) {
            // A cell entry has a leading zero byte that a flag entry lacks, although both come
            // from CellEntry.
            u8(0);
            i16(c.dx);
            i16(c.dy);
        }
        u8(static_cast<unsigned>(a.flags.size()));
        for (const CellEntry& c : a.flags) {
            i16(c.dx);
            i16(c.dy);
        }
    }
    return b;
}

// Tests the range before narrowing, so a value such as 40000 is refused rather than wrapped to a
// negative offset.
static bool Pair(const BlockField& f, const Block& b, CellEntry* out, std::string* error) {
    std::vector<long> v;
    if (!ParseIntList(f.value, &v) || v.size() != 2 || v[0] < -32768 || v[0] > 32767 || v[1] < -32768 || v[1] > 32767) {
        if (error) *error = b.Where(&f) + "'" + f.key + "' is 'dx dy'";
        return false;
    }
    out->dx = static_cast<int16_t>(v[0]);
    out->dy = static_cast<int16_t>(v[1]);
    return true;
}

bool ReadAvatarBlocks(const std::vector<Block>& blocks, std::vector<AvatarRecord>* avatars, std::string* error) {
    std::set<std::string> ids;
    // Seeding from the records already present makes a duplicate id fail across files as well as
    // within one.
    for (const AvatarRecord& a : *avatars) ids.insert(a.id);
    for (const Block& b : blocks) {
        if (b.kind != "avatar") {
            if (error) *error = b.Where() + "unknown block [" + b.kind + "]";
            return false;
        }
        AvatarRecord a;
        bool named = false;
        for (const BlockField& f : b.fields) {
            if (f.key == "id") {
                a.id = f.value;
                if (!ids.insert(a.id).second) {
                    if (error) *error = b.Where(&f) + "avatar id '" + a.id + "' used twice";
                    return false;
                }
            } else if (f.key == "name") {
                long v = 0;
                if (!ParseInt(f.value, 0, 32767, &v)) {
                    if (error) *error = b.Where(&f) + "'name' is a text number";
                    return false;
                }
                a.name = static_cast<int16_t>(v);
                named = true;
            } else if (f.key == "piece") {
                std::vector<long> v;
                if (!ParseIntList(f.value, &v) || v.size() != 4 || v[0] < 0 || v[0] > 65535 || v[1] < 0 || v[1] > 255) {
                    if (error) *error = b.Where(&f) + "'piece' is 'sprite layer dx dy'";
                    return false;
                }
                a.pieces.push_back({static_cast<uint16_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<int16_t>(v[2]),
                                    static_cast<int16_t>(v[3])});
            } else if (f.key == "cell" || f.key == "flag") {
                CellEntry c;
                if (!Pair(f, b, &c, error)) return false;
                (f.key == "cell" ? a.cells : a.flags).push_back(c);
            } else {
                if (error) *error = b.Where(&f) + "unknown field '" + f.key + "' in [avatar]";
                return false;
            }
        }
        // Zero is a valid name, so a flag rather than the value tells whether the field was given.
        if (!named) {
            if (error) *error = b.Where() + "missing 'name'";
            return false;
        }
        // Each list's length is stored in one byte; 256 entries would be written as 0 and shift
        // everything after it.
        if (a.pieces.size() > 255 || a.cells.size() > 255 || a.flags.size() > 255) {
            if (error) *error = b.Where() + "at most 255 pieces, cells and flags";
            return false;
        }
        avatars->push_back(a);
    }
    return true;
}

// Stops at the first bad file. Records appended before the error stay in the vector, so the caller
// must not use it after false.
bool LoadAvatarsSources(const std::string& folder, std::vector<AvatarRecord>* avatars, std::string* error) {
    std::vector<std::string> files;
    if (!ListFiles(folder, ".txt", &files, error)) return false;
    for (const std::string& path : files) {
        std::vector<Block> blocks;
        if (!LoadBlocks(path, &blocks, error) || !ReadAvatarBlocks(blocks, avatars, error)) return false;
    }
    return true;
}

// Linear search; the result is an index into this vector and follows the load order.
int FindAvatar(const std::vector<AvatarRecord>& avatars, const std::string& id) {
    for (size_t i = 0; i < avatars.size(); ++i)
        if (avatars[i].id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace tools
