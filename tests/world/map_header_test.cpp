/*
 * Builds map headers byte by byte, reads them through a stream in memory and checks which are
 * accepted and how player slots get their kinds. Header writes a well-formed record with Bytes,
 * and Read passes it to MapHeader, returning 1 on success and 0 on refusal. The refused cases
 * break a bound or cut the data short. The last test checks the key computed from the terrains at
 * a map cell's corners.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/stream.h"
#include "world/map_grid.h"
#include "world/map_header.h"

namespace {

// A read-only Stream over bytes in memory.
class ByteStream : public Stream {
public:
    explicit ByteStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    u32 Seek(i32 offset, int origin) override {
        // Origin 1 counts from the current position, 2 from the end, and other values from the
        // start.
        i64 base = origin == 1 ? pos_ : origin == 2 ? static_cast<i64>(bytes_.size()) : 0;
        pos_ = static_cast<u32>(base + offset);
        return pos_;
    }
    u32 Tell() override { return pos_; }
    u32 Read(void* buffer, u32 n) override {
        // The position is compared first because the unsigned subtraction would wrap if it lay
        // past the end. A request for more than is left gets a short read, as from a file.
        u32 left = pos_ < bytes_.size() ? static_cast<u32>(bytes_.size()) - pos_ : 0;
        if (n > left) n = left;
        if (n) std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    u32 Write(const void*, u32) override { return 0; }
    bool IsOpen() override { return true; }
    u32 Size() override { return static_cast<u32>(bytes_.size()); }
    bool Flush() override { return true; }

private:
    std::vector<uint8_t> bytes_;
    u32 pos_ = 0;
};

// Writes numbers low byte first whatever the host's own order is. Each call returns the object so
// that fields can be chained. Inside the struct u8, u16 and u32 name these methods, hence the
// standard type names in the parameters.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u8(unsigned v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& u16(unsigned v) { return u8(v & 0xFF).u8(v >> 8 & 0xFF); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // The length prefix counts 16-bit units, not bytes, and no terminator follows the text.
    Bytes& text(const std::u16string& s) {
        u32(static_cast<uint32_t>(s.size()));
        for (char16_t c : s) u16(c);
        return *this;
    }
};

struct Slot {
    int colour, controller;
};

// Version, seed, size, name, description, day, the player records and the end mark.
Bytes Header(const std::vector<Slot>& slots, unsigned sizeIndex = 1, const std::u16string& name = u"Fenmoor") {
    Bytes h;
    h.u32(14).u32(1234).u8(sizeIndex).text(name).text(u"Two rivers").u32(3).u16(static_cast<unsigned>(slots.size()));
    for (const Slot& s : slots) {
        // The colour is written twice, each time as one byte, so -1 goes in as 0xFF.
        h.u8(static_cast<unsigned>(s.colour)).u8(s.colour).u8(s.controller).u8(0);
        // The amounts run from 100 to 700, all different, so a resource read from the wrong place
        // shows.
        for (int r = 0; r < 7; ++r) h.u32(100 * (r + 1));
        h.u16(0).u16(0);
    }
    h.u16(0xFFFF);
    return h;
}

int Read(MapHeader& header, const Bytes& bytes) {
    ByteStream s(bytes.b);
    return header.Read(s);
}

std::vector<int> Kinds(const MapHeader& h) {
    std::vector<int> kinds;
    for (const PlayerSlot& s : h.players) kinds.push_back(s.kind);
    return kinds;
}

}  // namespace

TEST(MapHeader, ReadsFieldsAndMakesOnlyTheFirstEligibleSlotHuman) {
    MapHeader h;
    ASSERT_EQ(Read(h, Header({{0, 1}, {1, 2}, {2, 0}})), 1) << h.error;
    EXPECT_EQ(h.version, 14u);
    EXPECT_EQ(h.seed, 1234u);
    EXPECT_EQ(h.mapSize, 1u);
    EXPECT_TRUE(h.name == u"Fenmoor");
    EXPECT_TRUE(h.description == u"Two rivers");
    EXPECT_EQ(h.day, 3u);
    // Controller 1 rules a slot out for a human. The second slot is the first eligible one and
    // gets kind 1; the third is eligible too but becomes kind 2, because one human is enough.
    EXPECT_EQ(Kinds(h), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(h.players[1].colourId, 1);
    EXPECT_EQ(h.players[2].resources[6], 700);

    MapHeader computers;
    ASSERT_EQ(Read(computers, Header({{0, 1}, {1, 1}})), 1);
    // With no eligible slot the header is still valid and every player is a computer.
    EXPECT_EQ(Kinds(computers), (std::vector<int>{2, 2}));

    MapHeader unnamed;
    ASSERT_EQ(Read(unnamed, Header({{0, 0}}, 0, u"")), 1);
    EXPECT_TRUE(unnamed.name.IsEmpty());
}

TEST(MapHeader, PutHumansFirstIsAStablePartition) {
    MapHeader h;
    const int kinds[] = {2, 1, 2, 1};
    for (int i = 0; i < 4; ++i) {
        PlayerSlot s;
        s.kind = kinds[i];
        // The colour records the original place, so the order within each kind can be checked
        // after the move: 1, 3, then 0, 2.
        s.colourId = i;
        h.players.Append(s);
    }
    h.PutHumansFirst();
    EXPECT_EQ(Kinds(h), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(h.players[0].colourId, 1);
    EXPECT_EQ(h.players[1].colourId, 3);
    EXPECT_EQ(h.players[2].colourId, 0);
    EXPECT_EQ(h.players[3].colourId, 2);
}

TEST(MapHeader, RefusesHeadersThatBreakTheirBounds) {
    Bytes wrong_version;
    wrong_version.u32(13).u32(0);
    Bytes long_name = Header({{0, 0}}, 1, std::u16string(4097, u'a'));
    Bytes name_past_end;
    // The name claims 50 units but one follows. That is within the length limit, so it is the end
    // of the data that must stop it.
    name_past_end.u32(14).u32(0).u8(0).u32(50).u16('a');
    Bytes truncated = Header({{0, 0}, {1, 2}});
    // Five bytes take away the end mark and the last three bytes of the second player's record.
    truncated.b.resize(truncated.b.size() - 5);

    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"version 13", wrong_version},
        {"size index 4", Header({{0, 0}}, 4)},
        {"seven slots", Header({{0, 0}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {0, 2}})},
        {"colour 6", Header({{0, 0}, {6, 2}})},
        {"colour -1", Header({{-1, 0}})},
        {"colour twice", Header({{2, 0}, {2, 2}})},
        {"name of 4097 units", long_name},
        {"name past the end", name_past_end},
        {"ends inside a slot", truncated},
        {"empty file", Bytes()},
    };
    for (const Case& c : cases) {
        MapHeader h;
        // Values set beforehand show that a refused header leaves the object's fields as they
        // were.
        h.name = u"kept";
        h.seed = 77;
        EXPECT_EQ(Read(h, c.bytes), 0) << c.what;
        EXPECT_TRUE(h.name == u"kept") << c.what;
        EXPECT_EQ(h.seed, 77u) << c.what;
        EXPECT_EQ(h.players.Count(), 0u) << c.what;
        EXPECT_STRNE(h.error, "") << c.what;
    }
    // The longest name allowed still reads.
    MapHeader h;
    // Both values sit on their upper bound: size index 3 and 4096 units, one below those refused
    // above.
    EXPECT_EQ(Read(h, Header({{0, 0}}, 3, std::u16string(4096, u'b'))), 1);
    EXPECT_EQ(h.name.Length(), 4096u);
}

TEST(MapGrid, TerrainBlendKey) {
    // Four equal corners set the top bit and put the terrain at bit 28. The avatar, here 0xFFFF,
    // must not leak into the key.
    EXPECT_EQ(MapGrid::TerrainBlendKey(MapGrid::MakeWord(3, 3, 3, 3, 0xFFFF)), 0x80000000u | 3u << 28);
    // With mixed corners the lowest terrain goes to bit 28, and each corner of another terrain
    // sets bit 4 * terrain + corner: terrain 3 at corners 1 and 2 gives bits 13 and 14.
    EXPECT_EQ(MapGrid::TerrainBlendKey(MapGrid::MakeWord(1, 3, 3, 1, 7)), 1u << 28 | 1u << 13 | 1u << 14);
    EXPECT_EQ(MapGrid::TerrainBlendKey(MapGrid::MakeWord(0, 0, 0, 0, 0)), 0x80000000u);
    // Terrain 2 at corner 0 gives bit 8, and terrain 5 at corner 2 gives bit 22.
    EXPECT_EQ(MapGrid::TerrainBlendKey(MapGrid::MakeWord(2, 0, 5, 0, 0)), 0u << 28 | 1u << 8 | 1u << 22);

    MapGrid grid;
    ASSERT_TRUE(grid.Resize(2, 2));
    grid.Fill(0);
    // The other cells stay 0, so reading the wrong one would give a different key.
    grid.At(1, 1) = MapGrid::MakeWord(4, 4, 4, 4, 12);
    EXPECT_EQ(grid.GetTerrainBlendKey(1, 1), 0x80000000u | 4u << 28);
    EXPECT_EQ(MapGrid::AvatarIndex(grid.At(1, 1)), 12u);
    EXPECT_EQ(MapGrid::CornerTerrain(MapGrid::MakeWord(1, 2, 3, 4, 0), 3), 4);
}
