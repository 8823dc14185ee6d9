/*
 * Reads a map header into memory and orders its player slots. HeaderReader tracks the bytes left
 * and remembers the first failure, so every later read fails too and Read may check once after a
 * run of reads. Read fills a local header and copies it over only when everything has passed its
 * checks, so a refusal changes nothing but error. PutHumansFirst is a separate step on the slots
 * already read.
 */
#include "world/map_header.h"

#include "engine/platform/stream.h"

namespace {

// Reads through a Stream and stops at the first value the data cannot hold.
class HeaderReader {
public:
    explicit HeaderReader(Stream& s) : stream_(s) {
        // Counts from the current position, not the start; a position past the end leaves 0, and
        // sizes beyond 32 bits are capped.
        const u64 size = s.Size64();
        const u64 at = s.Tell();
        const u64 left = at < size ? size - at : 0;
        remaining_ = left > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(left);
    }

    bool Bytes(void* out, u32 n) {
        // The order matters: once failed, or when too few bytes are left, the stream is not
        // touched.
        if (failed_ || n > remaining_ || stream_.Read(out, n) != n) {
            failed_ = true;
            return false;
        }
        remaining_ -= n;
        return true;
    }
    bool U8(u8& v) { return Bytes(&v, 1); }
    bool U16(u16& v) {
        u8 b[2];
        if (!Bytes(b, 2)) return false;
        // Lowest byte first, whatever the machine's own order: bytes 0E 00 give 14.
        v = static_cast<u16>(b[0] | b[1] << 8);
        return true;
    }
    bool U32(u32& v) {
        u8 b[4];
        if (!Bytes(b, 4)) return false;
        v = static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 | static_cast<u32>(b[2]) << 16 |
            static_cast<u32>(b[3]) << 24;
        return true;
    }
    // u32 count, then count UTF-16 units; refused beyond the data or the length limit.
    bool Text(String& out, const char*& error) {
        u32 n = 0;
        if (!U32(n)) return false;
        // Checked before any unit is read: the length limit keeps the loop inside the fixed buffer
        // below, and the 64-bit product cannot wrap. Only these two refusals set error; a short
        // read leaves the caller's text standing.
        if (n > MapHeader::kMaxTextLength || static_cast<u64>(n) * 2 > remaining_) {
            error =
                n > MapHeader::kMaxTextLength ? "text longer than 4096 units" : "text runs past the end of the file";
            failed_ = true;
            return false;
        }
        if (n == 0) {
            out.Clear();
            return true;
        }
        char16_t units[MapHeader::kMaxTextLength];
        for (u32 i = 0; i < n; ++i) {
            u16 u = 0;
            if (!U16(u)) return false;
            units[i] = static_cast<char16_t>(u);
        }
        out.Assign(units, n);
        return true;
    }
    bool Failed() const { return failed_; }

private:
    Stream& stream_;
    u32 remaining_ = 0;
    bool failed_ = false;
};

}  // namespace

int MapHeader::Read(Stream& stream) {
    HeaderReader r(stream);
    u32 file_version = 0;
    if (!r.U32(file_version)) {
        error = "the file ends inside its header";
        return 0;
    }
    if (file_version != kVersion) {
        error = "not version 14";
        return 0;
    }

    MapHeader h;
    const char* why = "the file ends inside its header";
    u8 sizeIndex = 0;
    u16 count = 0;
    h.version = file_version;
    // The calls run left to right and stop at the first failure, so their order is the file's
    // field order.
    if (!r.U32(h.seed) || !r.U8(sizeIndex) || !r.Text(h.name, why) || !r.Text(h.description, why) || !r.U32(h.day) ||
        !r.U16(count)) {
        error = why;
        return 0;
    }
    if (sizeIndex >= kMapSizeCount) {
        error = "map size index above 3";
        return 0;
    }
    if (count > kMaxPlayers) {
        error = "more than 6 player slots";
        return 0;
    }
    h.mapSize = sizeIndex;
    bool human_given = false;
    u32 colours_seen = 0;
    for (u16 i = 0; i < count; ++i) {
        PlayerSlot slot;
        u8 colour = 0, flag = 0, controller = 0, skipped = 0;
        u16 skipped16 = 0;
        // A break here skips the Append; the reader's remembered failure is what turns it into a
        // refusal after the loop.
        if (!r.U8(colour) || !r.U8(flag) || !r.U8(controller) || !r.U8(skipped)) break;
        for (int k = 0; k < Resources::kCount; ++k) {
            u32 amount = 0;
            // Leaves only the resource loop; the reads just after it then fail too and end the
            // slot loop.
            if (!r.U32(amount)) break;
            slot.resources[k] = static_cast<i32>(amount);
        }
        if (!r.U16(skipped16) || !r.U16(skipped16)) break;
        // Read as a signed byte, so 255 becomes -1 and is refused below. The range check must come
        // before the shift that uses the id.
        slot.colourId = static_cast<i8>(colour);
        if (slot.colourId < 0 || slot.colourId >= static_cast<i32>(kMaxPlayers)) {
            error = "player colour id outside 0..5";
            return 0;
        }
        // One bit per colour: colour 3 sets bit 3, and a second slot with 3 finds it set.
        if (colours_seen & (1u << slot.colourId)) {
            error = "player colour id used twice";
            return 0;
        }
        colours_seen |= 1u << slot.colourId;
        slot.flagPicture = flag;
        slot.controller = controller;
        slot.filePosition = i;
        slot.kind = PlayerKind::Computer;
        // Only the first slot a human may play becomes Human; the others stay Computer.
        if (!human_given && slot.HumanMayPlay()) {
            slot.kind = PlayerKind::Human;
            human_given = true;
        }
        h.players.Append(slot);
    }
    u16 end_mark = 0;
    // Catches the breaks above as well as a missing end mark, whose value is not checked.
    if (r.Failed() || !r.U16(end_mark)) {
        error = "the file ends inside its header";
        return 0;
    }

    // Only what the file holds; the caller's new-game flag, path and row stay.
    version = h.version;
    seed = h.seed;
    mapSize = h.mapSize;
    name = h.name;
    description = h.description;
    day = h.day;
    players = h.players;
    error = "";
    return 1;
}

// Two passes keep the order within each group: computer A, human B, computer C, human D become B,
// D, A, C. Each slot's filePosition goes with it, so its place in the file is still known.
void MapHeader::PutHumansFirst() {
    Array<PlayerSlot> ordered;
    for (const PlayerSlot& s : players)
        if (s.kind == PlayerKind::Human) ordered.Append(s);
    for (const PlayerSlot& s : players)
        if (s.kind != PlayerKind::Human) ordered.Append(s);
    players = ordered;
}
