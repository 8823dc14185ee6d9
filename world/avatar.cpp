/*
 * Reads the avatar file into objects: LoadAvatars takes the file into memory, ParseAvatars walks
 * the records, and ReadAvatar fills one avatar with three lists, each led by a one-byte count.
 * Each count is compared with the bytes left before its loop runs, so a damaged count fails before
 * anything is appended for it. The first fault ends the parse.
 */
#include "world/avatar.h"

#include <cstdio>

#include "engine/platform/memory_stream.h"
#include "world/data_reader.h"

static bool ReadAvatar(DataReader& r, Avatar& avatar) {
    u8 n = 0;
    if (!r.U8(n)) return false;
    // A piece takes 7 bytes: sprite 2, layer 1, and 2 for each offset. Ten pieces thus need 70
    // bytes left.
    if (static_cast<u32>(n) * 7 > r.Remaining()) return r.Fail("%u pieces run past the end of the file", n);
    for (u8 i = 0; i < n; ++i) {
        AvatarPiece p{0, 0, 0, 0};
        if (!r.U16(p.sprite) || !r.U8(p.layer) || !r.I16(p.dx) || !r.I16(p.dy)) return false;
        avatar.pieces.Append(p);
    }
    if (!r.U8(n)) return false;
    // A cell takes 5 bytes: one that is read and dropped, then two offsets of 2 bytes.
    if (static_cast<u32>(n) * 5 > r.Remaining()) return r.Fail("%u cells run past the end of the file", n);
    for (u8 i = 0; i < n; ++i) {
        u8 ignored = 0;
        CellOffset c{0, 0};
        if (!r.U8(ignored) || !r.I16(c.dx) || !r.I16(c.dy)) return false;
        avatar.cells.Append(c);
    }
    if (!r.U8(n)) return false;
    if (static_cast<u32>(n) * 4 > r.Remaining()) return r.Fail("%u flag points run past the end of the file", n);
    for (u8 i = 0; i < n; ++i) {
        AvatarCell c{0, 0};
        if (!r.I16(c.dx) || !r.I16(c.dy)) return false;
        avatar.flagPoints.Append(c);
    }
    return true;
}

// The records are named within the file; the loader's message puts the file's name first.
bool ParseAvatars(DataReader& r, Array<Avatar*>& avatars) {
    r.SetRecord("header", -1);
    u16 count = 0;
    if (!r.U16(count)) return false;
    // Each avatar takes at least five bytes: its name and three empty counts.
    if (static_cast<u32>(count) * 5 > r.Remaining()) return r.Fail("%u avatars run past the end of the file", count);
    for (u16 i = 0; i < count; ++i) {
        r.SetRecord("avatar", i);
        i16 name = 0;
        if (!r.I16(name)) return false;
        Avatar* avatar = new Avatar(name);
        // Appended before it is filled, so that an avatar whose record breaks off is still in the
        // list and can be freed.
        avatars.Append(avatar);
        if (!ReadAvatar(r, *avatar)) return false;
    }
    r.SetRecord("end", -1);
    if (!r.AtEnd()) return r.Fail("%u bytes after the last avatar", r.Remaining());
    return true;
}

int LoadAvatars(const char16_t* path, Array<Avatar*>& avatars, std::string* error) {
    MemoryStream data;
    if (!data.LoadFile(path)) {
        if (error) *error = "Avatars.dat: cannot open the file";
        return 0;
    }
    DataReader r(data.Data(), data.Size());
    if (!ParseAvatars(r, avatars)) {
        if (error) *error = std::string("Avatars.dat: ") + r.Error();
        return 0;
    }
    return 1;
}
