#include "engine/platform/memory_stream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/util/types.h"
#include <cstring>

#include "engine/util/string.h"
#include "support/engine/temp_folder.h"

namespace {

TEST(MemoryStream, TypedReadersStopAtTheEnd) {
    const u8 bytes[] = {0x01, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12};
    struct Case {
        u32 start;  // cursor before the read
        int width;  // 1, 2, 4; negative: signed
        bool ok;
        i64 value;
    } cases[] = {
        {0, 1, true, 0x01},       {1, 2, true, 0x1234},      {3, -2, true, -2},
        {5, 4, true, 0x12345678}, {5, -4, true, 0x12345678}, {8, 2, false, 0},  // exactly one byte left
        {7, 2, true, 0x1234},                                                   // exactly two left: reaches the end
        {9, 1, false, 0},                                                       // at the end
        {6, 4, false, 0},                                                       // three left
        {8, -2, false, 0},        {7, -4, false, 0},
    };
    for (const Case& c : cases) {
        MemoryStream m(sizeof(bytes), 0);
        std::memcpy(m.Data(), bytes, sizeof(bytes));
        ASSERT_TRUE(m.SetPosition(c.start));
        i64 got = 0;
        bool ok = false;
        const i64 sentinel = 0x5A;
        switch (c.width) {
            case 1: {
                u8 v = sentinel;
                ok = m.ReadU8(&v);
                got = v;
                break;
            }
            case 2: {
                u16 v = sentinel;
                ok = m.ReadU16(&v);
                got = v;
                break;
            }
            case -2: {
                i16 v = sentinel;
                ok = m.ReadI16(&v);
                got = v;
                break;
            }
            case 4: {
                u32 v = sentinel;
                ok = m.ReadU32(&v);
                got = v;
                break;
            }
            case -4: {
                i32 v = sentinel;
                ok = m.ReadI32(&v);
                got = v;
                break;
            }
        }
        EXPECT_EQ(ok, c.ok) << c.start << " " << c.width;
        if (c.ok) {
            EXPECT_EQ(got, c.value) << c.start << " " << c.width;
            EXPECT_EQ(m.Position(), c.start + static_cast<u32>(c.width < 0 ? -c.width : c.width));
        } else {
            EXPECT_EQ(got, sentinel) << "target left unchanged";
            EXPECT_EQ(m.Position(), c.start) << "cursor stays";
        }
    }
    MemoryStream m(4, 0);
    EXPECT_FALSE(m.ReadU32(nullptr));
    MemoryStream empty;
    u8 v = 7;
    EXPECT_FALSE(empty.ReadU8(&v));
    EXPECT_EQ(v, 7);
}

TEST(MemoryStream, ReadChecksItsOwnBounds) {
    MemoryStream m(4, 0);
    u8 out[8] = {};
    EXPECT_FALSE(m.Read(out, 5));
    EXPECT_EQ(m.Position(), 0u);
    EXPECT_FALSE(m.Read(out, 0));
    EXPECT_FALSE(m.Read(nullptr, 1));
    EXPECT_TRUE(m.Read(out, 4));
    EXPECT_FALSE(m.Read(out, 1));
}

MemoryStream* StringData(u32 count, u32 unit_bytes) {
    MemoryStream* m = new MemoryStream(4 + unit_bytes, 0);
    u8* d = m->Data();
    d[0] = static_cast<u8>(count);
    d[1] = static_cast<u8>(count >> 8);
    d[2] = static_cast<u8>(count >> 16);
    d[3] = static_cast<u8>(count >> 24);
    for (u32 i = 0; i < unit_bytes; ++i) d[4 + i] = (i % 2) ? 0 : static_cast<u8>('a' + i / 2);
    return m;
}

TEST(MemoryStream, ReadString) {
    struct Case {
        u32 count, bytesAfter;
        bool ok;
        const char16_t* want;
        u32 end;
    } cases[] = {
        {3, 6, true, u"abc", 10},
        {3, 5, false, u"keep", 4},            // the count stays consumed, the target unchanged
        {0, 0, true, u"", 4},                 // empty: only the count bytes
        {0x80000000u, 6, false, u"keep", 4},  // 2 x count would wrap in 32 bits
        {0xFFFFFFFFu, 6, false, u"keep", 4},
    };
    for (const Case& c : cases) {
        MemoryStream* m = StringData(c.count, c.bytesAfter);
        String target(u"keep");
        EXPECT_EQ(m->ReadString(&target), c.ok) << c.count;
        EXPECT_TRUE(target == c.want) << c.count;
        EXPECT_EQ(m->Position(), c.end) << c.count;
        if (c.ok && c.count == 0) {
            EXPECT_TRUE(target.UsesSharedEmpty());
        }
        delete m;
    }
    MemoryStream short_count(3, 0);
    String t(u"x");
    EXPECT_FALSE(short_count.ReadString(&t));
    EXPECT_EQ(short_count.Position(), 0u);
}

TEST(MemoryStream, WritesGrowInSteps) {
    MemoryStream m;
    u8 ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(m.Write(ten, 10, 1), 10u);
    EXPECT_EQ(m.Size(), 512u);
    EXPECT_EQ(m.Length(), 10u);
    u8 big[600] = {};
    EXPECT_EQ(m.Write(big, 300, 2), 300u);
    EXPECT_EQ(m.Size(), 1024u);
    EXPECT_EQ(m.Length(), 610u);
    EXPECT_EQ(std::memcmp(m.Data(), ten, 10), 0);
    EXPECT_EQ(m.Write(nullptr, 1, 1), 0u);
    EXPECT_EQ(m.Write(ten, 0, 4), 0u);
    EXPECT_EQ(m.Write(ten, 0x80000000u, 4), 0u);  // count x size beyond 32 bits
    // Going back to patch a value keeps the length.
    ASSERT_TRUE(m.SetPosition(2));
    EXPECT_TRUE(m.WriteU32(0xAABBCCDDu));
    EXPECT_EQ(m.Length(), 610u);
    EXPECT_EQ(m.Data()[2], 0xDD);
    EXPECT_EQ(m.Data()[5], 0xAA);

    MemoryStream stepped(0, 100);
    EXPECT_EQ(stepped.Write(ten, 10, 1), 10u);
    EXPECT_EQ(stepped.Size(), 100u);
    EXPECT_TRUE(stepped.Reserve(91));
    EXPECT_EQ(stepped.Size(), 200u);
    EXPECT_FALSE(stepped.Reserve(0xFFFFFFFFu));  // would pass 4 GiB
    EXPECT_EQ(stepped.Size(), 200u);
}

// A write that had bytes to write and found no room is remembered through the writes that
// follow and succeed, until the stream is freed; writing nothing is no failure.
TEST(MemoryStream, AFailedWriteIsKeptUntilTheStreamIsFreed) {
    MemoryStream m;
    const u8 ten[10] = {};
    EXPECT_EQ(m.Write(nullptr, 1, 1), 0u);
    EXPECT_EQ(m.Write(ten, 0, 4), 0u);
    EXPECT_FALSE(m.WriteFailed());
    EXPECT_TRUE(m.WriteU32(7));
    EXPECT_EQ(m.Write(ten, 0x80000000u, 4), 0u);  // beyond 4 GiB
    EXPECT_TRUE(m.WriteFailed());
    EXPECT_TRUE(m.WriteU8(1));
    EXPECT_TRUE(m.WriteFailed());
    m.Free();
    EXPECT_FALSE(m.WriteFailed());
}

TEST(MemoryStream, WriteRawNeedsRoom) {
    MemoryStream m(4, 0);
    const u8 b[5] = {};
    EXPECT_FALSE(m.WriteRaw(b, 5));
    EXPECT_TRUE(m.WriteRaw(b, 4));
    MemoryStream none;
    EXPECT_FALSE(none.WriteRaw(b, 1));
}

TEST(MemoryStream, TypedWritesReadBack) {
    MemoryStream w;
    EXPECT_TRUE(w.WriteU8(0xAB));
    EXPECT_TRUE(w.WriteI16(-2));
    EXPECT_TRUE(w.WriteU16(0xBEEF));
    EXPECT_TRUE(w.WriteI32(-123456));
    EXPECT_TRUE(w.WriteU32(0xCAFEBABEu));
    EXPECT_TRUE(w.WriteString(String(u"H\u00e9ro")));
    EXPECT_TRUE(w.WriteString(String()));
    const u8 le[] = {0xAB, 0xFE, 0xFF, 0xEF, 0xBE};
    EXPECT_EQ(std::memcmp(w.Data(), le, sizeof(le)), 0);
    EXPECT_EQ(w.Length(), 1u + 2 + 2 + 4 + 4 + 4 + 8 + 4);

    MemoryStream r(w.Length(), 0);
    std::memcpy(r.Data(), w.Data(), w.Length());
    u8 a;
    i16 b;
    u16 c;
    i32 d;
    u32 e;
    String s, empty(u"x");
    EXPECT_TRUE(r.ReadU8(&a) && r.ReadI16(&b) && r.ReadU16(&c) && r.ReadI32(&d) && r.ReadU32(&e));
    EXPECT_TRUE(r.ReadString(&s) && r.ReadString(&empty));
    EXPECT_EQ(a, 0xAB);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 0xBEEF);
    EXPECT_EQ(d, -123456);
    EXPECT_EQ(e, 0xCAFEBABEu);
    EXPECT_TRUE(s == u"H\u00e9ro");
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(r.Remaining(), 0u);
}

}  // namespace

// A data file of 4 GiB and more is refused, not read as its size modulo 4 GiB (here the size
// of the few good bytes in front).
TEST(MemoryStream, LoadFileRefusesFilesOf4GiBAndMore) {
    TempFolder folder;
    ASSERT_TRUE(folder.Write("data.dat", "good"));
    MemoryStream small;
    ASSERT_TRUE(small.LoadFile(folder.Path("data.dat")));
    EXPECT_EQ(small.Size(), 4u);
    ASSERT_EQ(truncate(folder.NativePath("data.dat").c_str(), static_cast<off_t>((u64{1} << 32) + 4)), 0);
    MemoryStream huge;
    EXPECT_FALSE(huge.LoadFile(folder.Path("data.dat")));
    EXPECT_EQ(huge.Data(), nullptr);
}
