/*
 * Checks how sprite banks load and how their sprites are drawn into 16-bit images. Test pictures
 * are built in memory, written out as bank bytes and loaded through a stream, so every drawing
 * test exercises the loader as well. The results are compared with images computed pixel by pixel,
 * or with single pixels worked out by hand. The fixture loads bank 0 with eleven sprites that its
 * tests address by number, so changing one sprite affects several tests. The later tests damage
 * single fields of a small valid bank and expect the load to be refused, and the last one loads
 * the game's bank when it has been built.
 */
#include "engine/gfx/sprite_store.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/gfx/blend.h"
#include "engine/gfx/image16.h"
#include "support/engine/gfx_fixtures.h"

namespace {

using testgfx::ByteStream;
using tools::SpriteBankWriter;
using tools::SpriteImage;

constexpr u16 kWhite = 0xFFFF;
// Neither black nor white, so an untouched pixel can be told from a drawn black, white or darkened
// white one. It is 2113, above the largest number in the fixture's numbered sprites (1024).
constexpr u16 kBackground = 0x0841;

// The stream lives only for this call, so later draws have to work from what LoadBank took out of
// it.
bool LoadInto(SpriteStore& store, u32 bank, const SpriteBankWriter& writer) {
    ByteStream stream(testgfx::BankBytes(writer));
    return store.LoadBank(bank, stream);
}

// What a sprite looks like drawn at (x, y) (anchor included), pixel by pixel from the picture:
// the reference every blitter is compared with.
void DrawReference(const SpriteImage& s, Image16& target, i32 x, i32 y) {
    for (int sy = 0; sy < s.height; ++sy)
        for (int sx = 0; sx < s.width; ++sx) {
            // The anchor is added to the drawing position: with anchorX = -2 and x = 5, column 0
            // lands at 3.
            const i32 tx = x + s.anchorX + sx, ty = y + s.anchorY + sy;
            // Transparency exists only in run-length sprites. A plain sprite overwrites its whole
            // rectangle, pixels of value 0 included.
            if (s.runLength && !s.IsOpaque(sx, sy)) continue;
            // Clipping is decided per pixel before At is called. The casts keep the comparison
            // signed, as the image sizes are unsigned.
            if (tx < 0 || ty < 0 || tx >= i32(target.Width()) || ty >= i32(target.Height())) continue;
            target.At(tx, ty) = s.At(sx, sy);
        }
}

// Stops at the first differing pixel, so a shifted sprite gives one message instead of thousands.
// A fatal assertion leaves only this helper; the calling test goes on.
void ExpectSameImage(const Image16& a, const Image16& b, const std::string& what) {
    ASSERT_EQ(a.Width(), b.Width());
    for (u32 y = 0; y < a.Height(); ++y)
        for (u32 x = 0; x < a.Width(); ++x)
            ASSERT_EQ(a.At(i32(x), i32(y)), b.At(i32(x), i32(y))) << what << " at " << x << "," << y;
}

// A run-length picture with gaps, runs across its whole width and an empty row.
SpriteImage Holey() {
    SpriteImage s = testgfx::SpriteFromRows(
        {
            "abcdefghij",
            "..cd...hi.",
            "..........",
            "a........j",
            ".bcdefghi.",
        },
        true);
    // One negative and one positive offset, so that a mistake in sign or a swap of the axes moves
    // the picture. Even drawing at (0, 0) cuts off two columns.
    s.anchorX = -2;
    s.anchorY = 1;
    return s;
}

// Each test gets a freshly loaded store, so a test may load other banks without affecting the next
// one.
class SpriteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpriteBankWriter writer;
        // Numbered sprites count their pixels row by row from 1, so a colour found in the target
        // tells which source pixel landed there: in this 4 x 4 sprite, (3, 3) is 16.
        SpriteImage anchored = testgfx::NumberedSprite(4, 4, false);
        anchored.anchorX = -5;
        anchored.anchorY = -10;
        writer.Set(0, anchored);
        writer.Set(1, testgfx::NumberedSprite(40, 16, false));
        writer.Set(2, testgfx::NumberedSprite(32, 32, false));
        writer.Set(3, Holey());
        SpriteImage white = testgfx::SpriteFromRows({"ww", "w."}, true);
        // Turns the letters' colours into white but leaves 0 as it is, so the transparent corner
        // at (1, 1) stays 0.
        for (u16& p : white.pixels) p = p ? kWhite : 0;
        writer.Set(4, white);
        SpriteImage plainWhite(2, 2, false);
        for (int i = 0; i < 4; ++i) plainWhite.Set(i % 2, i / 2, kWhite);
        writer.Set(5, plainWhite);
        writer.Set(6, testgfx::SpriteFromRows({"..aa..", ".aaaa.", "aaaaaa"}, true));  // mask
        // Same size as mask 6, which masked drawing requires. The numbering starts at 100, so
        // pixel (x, y) is 100 + x + 6 * y.
        writer.Set(7, testgfx::NumberedSprite(6, 3, false, 100));                      // picture
        SpriteImage kinded = testgfx::NumberedSprite(1, 1, false);
        kinded.kind = 5;
        writer.Set(8, kinded);
        // Every row different, for the sheared shadow: row r has an opaque pixel at x = r.
        writer.Set(
            9, testgfx::SpriteFromRows({"x.........", ".x........", "..x.......", "...x......", "....x....."}, true));
        SpriteImage wide(300, 2, true);  // gaps longer than one run can skip
        // Row 0 has 298 transparent pixels between its two opaque ones; row 1 starts with 200 and
        // ends with 99.
        wide.Set(0, 0, 7);
        wide.Set(299, 0, 8);
        wide.Set(200, 1, 9);
        writer.Set(10, wide);
        // Keeps the pictures as they were before encoding, for tests that compute the expected
        // result from them.
        sprites_ = writer;
        // A fatal failure here keeps the test body from running on an empty store.
        ASSERT_TRUE(LoadInto(store_, 0, writer));
    }

    Image16 Blank(i32 w = 64, i32 h = 48) {
        Image16 image(Size(w, h));
        image.Fill(kBackground);
        return image;
    }

    SpriteStore store_;
    SpriteBankWriter sprites_;
};

TEST_F(SpriteStoreTest, RecordsAndMissingIds) {
    EXPECT_EQ(store_.Bank(0).Count(), 11u);
    EXPECT_EQ(store_.GetSize(1), Size(40, 16));
    EXPECT_EQ(store_.GetAnchor(0), Point(-5, -10));
    EXPECT_EQ(store_.GetKind(8), 5u);
    EXPECT_TRUE(store_.Exists(MakeSpriteId(0, 10)));
    // Another bank, an index beyond the bank, a bank number beyond 15.
    for (SpriteId id : {MakeSpriteId(1, 0), SpriteId(11), SpriteId(0xFFFF), SpriteId(16u << 16)}) {
        // The bank number sits above the low 16 bits: 11 and 0xFFFF are both indices in bank 0,
        // which ends at 10, and 16 << 16 is index 0 of bank 16.
        EXPECT_FALSE(store_.Exists(id)) << id;
        EXPECT_EQ(store_.GetSize(id), Size(0, 0));
        Image16 image = Blank();
        store_.Draw(id, image, 0, 0);
        store_.DrawBlended(id, image, 0, 0, 32);
        store_.FillRect(id, image, Rect(0, 0, 64, 48));
        store_.DrawWithEffect(id, image, 0, 0, 2);
        // Mask 6 exists, so here it is the missing picture alone that must stop the drawing.
        store_.DrawMasked(id, 6, image, 0, 0);
        ExpectSameImage(image, Blank(), "missing sprite");
    }
}

TEST_F(SpriteStoreTest, AnchorMovesTheTopLeftPixel) {
    Image16 image = Blank(120, 120);
    store_.Draw(0, image, 100, 100);
    // 100 - 5 = 95 and 100 - 10 = 90. Sprite pixel (3, 3) is then at (98, 93).
    EXPECT_EQ(image.At(95, 90), 1);  // the sprite's pixel (0, 0)
    EXPECT_EQ(image.At(98, 93), 16);
    EXPECT_EQ(image.At(94, 90), kBackground);
}

TEST_F(SpriteStoreTest, DrawPartTakesTheSourceColumns) {
    Image16 image = Blank();
    // Columns 10 to 29 of all 16 rows land at x 5 to 24 and y 2 to 17. The part's own corner goes
    // to (5, 2), not the place column 10 would have in the whole sprite.
    store_.DrawPart(1, image, Rect(10, 0, 20, 16), 5, 2);
    EXPECT_EQ(image.At(5, 2), 1 + 10);              // column 10 at x
    EXPECT_EQ(image.At(24, 17), 1 + 29 + 15 * 40);  // column 29, last row
    EXPECT_EQ(image.At(25, 2), kBackground);
    EXPECT_EQ(image.At(4, 2), kBackground);
}

TEST_F(SpriteStoreTest, TilingCutsTheLastColumnAndRow) {
    Image16 image = Blank(100, 60);
    // 70 = 32 + 32 + 6 and 40 = 32 + 8, so both directions end in a partial tile.
    store_.FillRect(2, image, Rect(3, 4, 70, 40));
    for (i32 y = 0; y < 60; ++y)
        for (i32 x = 0; x < 100; ++x) {
            const bool inside = x >= 3 && x < 73 && y >= 4 && y < 44;
            // The pattern starts at the rectangle's corner, not at the image's: at x = 35, (35 -
            // 3) % 32 = 0 begins the second tile.
            const u16 want = inside ? u16(1 + (x - 3) % 32 + ((y - 4) % 32) * 32) : kBackground;
            ASSERT_EQ(image.At(x, y), want) << x << "," << y;
        }
    Image16 part = Blank();
    store_.Tile(2, part, Rect(4, 4, 0, 8), Rect(0, 0, 64, 48));  // empty source: nothing
    ExpectSameImage(part, Blank(), "empty tile");
    // A 2 x 2 source repeated over 5 x 3: tiles start at x 10, 12 and 14, the last one cut to a
    // single column. Pixel (14, 11) is therefore source column 4, row 5.
    store_.Tile(2, part, Rect(4, 4, 2, 2), Rect(10, 10, 5, 3));
    EXPECT_EQ(part.At(10, 10), 1 + 4 + 4 * 32);
    EXPECT_EQ(part.At(12, 12), 1 + 4 + 4 * 32);
    EXPECT_EQ(part.At(14, 11), 1 + 4 + 5 * 32);
    EXPECT_EQ(part.At(15, 10), kBackground);
}

TEST_F(SpriteStoreTest, RunLengthClippingMatchesTheReference) {
    // Positions putting the sprite across every edge, wholly outside, and inside.
    const Point places[] = {{5, 5},  {0, 0},  {-1, 3}, {-5, 3}, {-7, 3}, {-9, 3}, {-20, 3},
                            {58, 3}, {61, 3}, {5, -3}, {5, -5}, {5, 45}, {5, 48}, {-4, -4}};
    const SpriteImage holey = Holey();
    // The sprite covers x - 2 to x + 7 and y + 1 to y + 5. At x = -7 only its last column is
    // visible and at -9 nothing is; at x = 58 two columns are cut off on the right; at y = 45 two
    // rows remain and at 48 none.
    for (const Point& at : places) {
        Image16 got = Blank(), want = Blank();
        store_.Draw(3, got, at.x, at.y);
        DrawReference(holey, want, at.x, at.y);
        ExpectSameImage(got, want, "at " + std::to_string(at.x) + "," + std::to_string(at.y));
        // Part of it: columns 1..7 of rows 1..3.
        Image16 gotPart = Blank(), wantPart = Blank();
        store_.DrawPart(3, gotPart, Rect(1, 1, 7, 3), at.x, at.y);
        for (int sy = 1; sy < 4; ++sy)
            for (int sx = 1; sx < 8; ++sx) {
                // The anchor applies to the part as it does to the whole: source pixel (1, 1)
                // lands where (0, 0) would when the entire sprite is drawn.
                const i32 tx = at.x - 2 + sx - 1, ty = at.y + 1 + sy - 1;
                if (holey.IsOpaque(sx, sy) && tx >= 0 && ty >= 0 && tx < 64 && ty < 48)
                    wantPart.At(tx, ty) = holey.At(sx, sy);
            }
        ExpectSameImage(gotPart, wantPart, "part at " + std::to_string(at.x));
    }
    // Wide enough for all 300 columns from x = 10, so the check concerns the long gaps and not
    // clipping.
    Image16 wide = Blank(320, 4), wideWant = Blank(320, 4);
    store_.Draw(10, wide, 10, 1);
    DrawReference(sprites_.Get(10), wideWant, 10, 1);
    ExpectSameImage(wide, wideWant, "long gaps");
}

// Runs are copied by moves of fixed sizes that overlap in the middle: every length, alone or
// among others, whole or cut by an edge, must land as the picture has it, through a plain
// drawing, a blended one and a masked one.
TEST(SpriteRuns, EveryRunLengthLandsAsThePictureHasIt) {
    // 70 rows of single runs and 3 rows with several runs each.
    const int w = 90, h = 73;
    SpriteImage runs(w, h, true);
    // The start, k * 13 modulo w - k, is at most w - k - 1, so a run of k + 1 pixels still ends
    // inside the row. It varies the position from row to row: for k = 69 it is 897 % 21 = 15, and
    // the run covers columns 15 to 84.
    for (int k = 0; k < 70; ++k)  // row k: one run of k + 1 pixels
        for (int x = 0; x <= k; ++x) runs.Set((k * 13) % (w - k) + x, k, u16(1 + x + k * w));
    // The 0 ends the shorter list. The longest row starts at 2 and needs 16 + 31 + 32 pixels and
    // two gaps, which stays within the 90 columns.
    const int rowsOfMany[3][4] = {{1, 2, 3, 5}, {7, 8, 9, 15}, {16, 31, 32, 0}};
    for (int r = 0; r < 3; ++r) {
        int x = r;  // runs one pixel apart
        for (int len : rowsOfMany[r]) {
            if (len == 0) break;
            for (int i = 0; i < len; ++i, ++x) runs.Set(x, 70 + r, u16(1 + x + (70 + r) * w));
            ++x;
        }
    }
    SpriteBankWriter writer;
    writer.Set(0, runs);
    // Numbered from 7, so at any opaque place its colour differs from that of the mask. Masked
    // drawing that took the mask's colours would show up.
    writer.Set(1, testgfx::NumberedSprite(w, h, false, 7));
    SpriteStore store;
    ASSERT_TRUE(LoadInto(store, 0, writer));
    const SpriteImage picture = writer.Get(1);
    const Point places[] = {{10, 10}, {-5, 5}, {-40, 0}, {60, 5}, {10, -3}, {-1, -1}, {37, 30}};
    for (const Point& at : places) {
        const std::string where = std::to_string(at.x) + "," + std::to_string(at.y);
        // Larger than the 90 x 73 sprite, so (10, 10) shows it whole while the other places cut it
        // at one or two edges.
        Image16 got(Size(128, 96)), want(Size(128, 96));
        got.Fill(kBackground);
        want.Fill(kBackground);
        store.Draw(0, got, at.x, at.y);
        DrawReference(runs, want, at.x, at.y);
        ExpectSameImage(got, want, "plain at " + where);
        // Factor 63 of 64 blends every pixel; the reference blends pixel by pixel.
        got.Fill(kBackground);
        want.Fill(kBackground);
        // No pixel is drawn twice in one call, so the expected value can be blended from the plain
        // background colour without reading the target.
        store.DrawBlended(0, got, at.x, at.y, 63);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const i32 tx = at.x + x, ty = at.y + y;
                if (runs.IsOpaque(x, y) && tx >= 0 && ty >= 0 && tx < 128 && ty < 96)
                    want.At(tx, ty) = blend::Blend64(kBackground, runs.At(x, y), 63);
            }
        ExpectSameImage(got, want, "blended at " + where);
        got.Fill(kBackground);
        want.Fill(kBackground);
        // The picture comes first, then the mask: colours from sprite 1, shape from the runs of
        // sprite 0.
        store.DrawMasked(1, 0, got, at.x, at.y);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const i32 tx = at.x + x, ty = at.y + y;
                if (runs.IsOpaque(x, y) && tx >= 0 && ty >= 0 && tx < 128 && ty < 96)
                    want.At(tx, ty) = picture.At(x, y);
            }
        ExpectSameImage(got, want, "masked at " + where);
    }
}

TEST_F(SpriteStoreTest, BlendedDrawing) {
    Image16 black(Size(4, 4));
    // Factor 0 keeps the target as it was. Half of white over black is then rounded down per
    // channel: 31 / 2 gives 15 and 63 / 2 gives 31.
    store_.DrawBlended(4, black, 0, 0, 0);
    EXPECT_EQ(black.At(0, 0), 0);
    store_.DrawBlended(4, black, 0, 0, 32);
    EXPECT_EQ(black.At(0, 0), blend::Pack(15, 31, 15));
    EXPECT_EQ(black.At(1, 1), 0);            // transparent pixel
    store_.DrawBlended(5, black, 2, 2, 32);  // plain sprites are copied unblended
    EXPECT_EQ(black.At(3, 3), kWhite);
    Image16 clipped(Size(4, 4));
    // Column 0 is cut off, so column 1 lands at x = 0: opaque in row 0, transparent in row 1. At
    // 63 of 64, a channel of 31 becomes 30 and one of 63 becomes 62.
    store_.DrawBlended(4, clipped, -1, 0, 63);
    EXPECT_EQ(clipped.At(0, 0), blend::Pack(30, 62, 30));
    EXPECT_EQ(clipped.At(0, 1), 0);
}

TEST_F(SpriteStoreTest, EffectsAndShadows) {
    Image16 plain = Blank(), viaEffect = Blank();
    store_.Draw(3, plain, 10, 10);
    // Effect 4 adds nothing of its own and must equal a plain drawing.
    store_.DrawWithEffect(3, viaEffect, 10, 10, 4);
    ExpectSameImage(viaEffect, plain, "effect 4");

    // Checks a shadow that is the sprite's shape moved by (dx, dy). It walks the target and maps
    // each pixel back to the sprite, so pixels outside the shape are checked too. On a white
    // target, a pixel darkened twice would also differ from the expected colour.
    auto shape = [&](u32 effect, i32 dx, i32 dy, u16 (*darken)(u16)) {
        Image16 white(Size(40, 40));
        white.Fill(kWhite);
        store_.DrawWithEffect(3, white, 10, 10, effect);
        const SpriteImage s = Holey();
        for (i32 y = 0; y < 40; ++y)
            for (i32 x = 0; x < 40; ++x) {
                const i32 sx = x - (10 + s.anchorX + dx), sy = y - (10 + s.anchorY + dy);
                const bool under = sx >= 0 && sy >= 0 && sx < s.width && sy < s.height && s.IsOpaque(sx, sy);
                ASSERT_EQ(white.At(x, y), under ? darken(kWhite) : kWhite) << effect << " " << x << "," << y;
            }
    };
    // Effect 1 darkens right under the sprite; effect 3 is one pixel to the left, two down and
    // uses the other darkening function.
    shape(1, 0, 0, blend::Darken75);
    shape(3, -1, 2, blend::Darken50);

    Image16 plainShadow = Blank();
    store_.DrawWithEffect(5, plainShadow, 0, 0, 1);  // plain sprites cast no shadow
    store_.DrawWithEffect(5, plainShadow, 0, 0, 2);
    store_.DrawWithEffect(5, plainShadow, 0, 0, 3);
    ExpectSameImage(plainShadow, Blank(), "plain shadow");
}

TEST_F(SpriteStoreTest, ShearedShadowBox) {
    // 10 x 5 at (0, 0): box (-3, 1, 12, 3) with the sprite's rows 0, 2 and 4. Drawn at (5, 0)
    // to see the whole box; row r of the sprite has its pixel at column r.
    Image16 image(Size(30, 10));
    image.Fill(kWhite);
    store_.DrawShearedShadow(9, image, 5, 0);
    std::set<std::pair<i32, i32>> want;
    // Box row k shows sprite row 2k, whose pixel is at column 2k, and starts k pixels further
    // right than the box. This gives (2, 1), (5, 2) and (8, 3).
    for (i32 k = 0; k < 3; ++k) want.insert({5 - 3 + k + 2 * k, 1 + k});
    for (i32 y = 0; y < 10; ++y)
        for (i32 x = 0; x < 30; ++x)
            EXPECT_EQ(image.At(x, y), want.count({x, y}) ? blend::Darken50(kWhite) : kWhite) << x << "," << y;

    // At (0, 0) the box starts left of the target: only what lies inside is darkened.
    Image16 edge(Size(30, 10));
    edge.Fill(kWhite);
    // The same three pixels moved left by 5: (-3, 1) is cut off, (0, 2) and (3, 3) remain.
    store_.DrawShearedShadow(9, edge, 0, 0);
    EXPECT_EQ(edge.At(0, 2), blend::Darken50(kWhite));  // sprite row 2: -3 + 1 + 2
    EXPECT_EQ(edge.At(3, 3), blend::Darken50(kWhite));  // sprite row 4: -3 + 2 + 4
    EXPECT_EQ(edge.At(0, 1), kWhite);                   // row 0's pixel would be at x = -3
}

TEST_F(SpriteStoreTest, MaskedDrawing) {
    Image16 image = Blank();
    store_.DrawMasked(7, 6, image, 1, 1);
    const SpriteImage mask = sprites_.Get(6);
    for (i32 y = 0; y < 3; ++y)
        for (i32 x = 0; x < 6; ++x)
            EXPECT_EQ(image.At(1 + x, 1 + y), mask.IsOpaque(x, y) ? u16(100 + x + 6 * y) : kBackground);
    Image16 clipped = Blank();
    // Columns 3 to 5 land at x 0 to 2. Mask row 0 is opaque at column 3 but not at 4, while row 2
    // is opaque up to column 5.
    store_.DrawMasked(7, 6, clipped, -3, 0);
    EXPECT_EQ(clipped.At(0, 0), u16(100 + 3));
    EXPECT_EQ(clipped.At(1, 0), kBackground);
    EXPECT_EQ(clipped.At(0, 1), u16(100 + 3 + 6));
    EXPECT_EQ(clipped.At(2, 2), u16(100 + 5 + 12));
    // A mask that is not run-length or of another size draws nothing.
    Image16 wrong = Blank();
    // Sprite 7 has the right size but is plain; sprite 4 is run-length but 2 x 2. Either fault
    // alone is enough to refuse.
    store_.DrawMasked(7, 7, wrong, 0, 0);
    store_.DrawMasked(7, 4, wrong, 0, 0);
    ExpectSameImage(wrong, Blank(), "wrong mask");
}

TEST_F(SpriteStoreTest, LoadBankSixteenChangesNothing) {
    SpriteBankWriter other;
    other.Set(0, testgfx::NumberedSprite(2, 2, false));
    ByteStream stream(testgfx::BankBytes(other));
    // The bank number is checked before anything is read, so the stream stays at its start and the
    // loaded banks are kept.
    EXPECT_FALSE(store_.LoadBank(16, stream));
    EXPECT_EQ(stream.Tell(), 0u);
    EXPECT_EQ(store_.Bank(0).Count(), 11u);
    EXPECT_TRUE(LoadInto(store_, 15, other));  // banks other than 0 work alike
    EXPECT_EQ(store_.GetSize(MakeSpriteId(15, 0)), Size(2, 2));
}

// --- damaged bank files ------------------------------------------------------------------------

struct Bank {
    // Layout of the file: a 16-byte header with the sprite count at byte 4 and the block size at
    // byte 8, the pixel block, 16 more bytes, then one record of 13 bytes per sprite.
    std::vector<u8> bytes;
    u32 count, blockBytes;
    size_t Record(u32 i) const { return 16 + blockBytes + 16 + 13 * size_t(i); }
    // Bytes 1 to 4 of a record, low byte first: where the sprite's data starts in the pixel block,
    // counted in 16-bit words. Width and height follow at bytes 5 and 7. The casts come before the
    // shifts so that the top byte is not shifted into the sign of an int.
    u32 Offset(u32 i) const {
        const size_t r = Record(i) + 1;
        return u32(bytes[r]) | u32(bytes[r + 1]) << 8 | u32(bytes[r + 2]) << 16 | u32(bytes[r + 3]) << 24;
    }
    // Byte position in the file of a word of the sprite's data. For a run-length sprite word 0 is
    // the word count and the runs begin at word 1.
    size_t Word(u32 sprite, u32 word) const { return 16 + 2 * size_t(Offset(sprite) + word); }
};

Bank GoodBank() {
    SpriteBankWriter writer;
    writer.Set(0, testgfx::NumberedSprite(3, 2, false));
    writer.Set(1, testgfx::SpriteFromRows({"ab.", "..c"}, true));  // N, 0x8002 a b, 0x8201 c
    Bank bank;
    bank.bytes = testgfx::BankBytes(writer);
    bank.count = 2;
    // Two bytes are enough, as this bank's block is far below 64 KB.
    bank.blockBytes = u32(bank.bytes[8]) | u32(bank.bytes[9]) << 8;
    return bank;
}

TEST(SpriteBankLoad, DamagedFilesAreRefused) {
    struct Case {
        const char* name;
        void (*damage)(Bank&);
    };
    // In sprite 1, word 4 is 0x8201: the top bit ends the row, 2 pixels are skipped, 1 is opaque.
    // So 0x0201 lacks the end, 0x8301 skips all 3 columns before its pixel, and 0x8104 makes 1 + 4
    // = 5 columns. For the plain sprite, an offset 5 words before the block's end is one too few
    // for its 6 pixels.
    const Case cases[] = {
        {"empty file", [](Bank& b) { b.bytes.clear(); }},
        {"header cut short", [](Bank& b) { b.bytes.resize(10); }},
        {"pixel block cut short", [](Bank& b) { b.bytes.resize(16 + b.blockBytes / 2); }},
        {"last record cut short", [](Bank& b) { b.bytes.pop_back(); }},
        {"count beyond the records", [](Bank& b) { testgfx::PutU32(b.bytes, 4, b.count + 1); }},
        {"huge count", [](Bank& b) { testgfx::PutU32(b.bytes, 4, 0x7FFFFFFF); }},
        {"block size beyond the file", [](Bank& b) { testgfx::PutU32(b.bytes, 8, 0xFFFFFFF0); }},
        {"odd block size",
         [](Bank& b) {
             testgfx::PutU32(b.bytes, 8, b.blockBytes + 1);
             // The extra byte keeps the records where the enlarged block size puts them, so the
             // odd size is the only thing wrong.
             b.bytes.insert(b.bytes.begin() + 16 + b.blockBytes, 0);
         }},
        {"plain pixels past the block",
         [](Bank& b) { testgfx::PutU32(b.bytes, b.Record(0) + 1, b.blockBytes / 2 - 5); }},
        {"plain sprite taller than the block", [](Bank& b) { testgfx::PutU16(b.bytes, b.Record(0) + 7, 1000); }},
        {"run-length offset outside", [](Bank& b) { testgfx::PutU32(b.bytes, b.Record(1) + 1, 0xFFFFFFFF); }},
        {"word count past the block", [](Bank& b) { testgfx::PutU16(b.bytes, b.Word(1, 0), 200); }},
        {"word count short of the rows", [](Bank& b) { testgfx::PutU16(b.bytes, b.Word(1, 0), 4); }},
        // Row 1 ends with no pixel, leaving the word of 'c' unused.
        {"more words than the rows use", [](Bank& b) { testgfx::PutU16(b.bytes, b.Word(1, 4), 0x8200); }},
        {"row without an end", [](Bank& b) { testgfx::PutU16(b.bytes, b.Word(1, 4), 0x0201); }},
        {"skip past the width", [](Bank& b) { testgfx::PutU16(b.bytes, b.Word(1, 4), 0x8301); }},
        {"opaque run past the width", [](Bank& b) { testgfx::PutU16(b.bytes, b.Word(1, 1), 0x8104); }},
        {"sprite taller than its rows", [](Bank& b) { testgfx::PutU16(b.bytes, b.Record(1) + 7, 3); }},
        {"sprite narrower than its runs", [](Bank& b) { testgfx::PutU16(b.bytes, b.Record(1) + 5, 2); }},
    };
    {
        // The undamaged bank must load first; otherwise the refusals below would prove nothing
        // about the damage.
        Bank good = GoodBank();
        SpriteStore store;
        ByteStream stream(good.bytes);
        ASSERT_TRUE(store.LoadBank(0, stream)) << store.Bank(0).LastError();
    }
    for (const Case& c : cases) {
        // A new bank for each case, so damage does not add up. The helpers find their positions
        // from the bank's own bytes, which must still be intact when they are called.
        Bank bank = GoodBank();
        c.damage(bank);
        SpriteStore store;
        ByteStream stream(bank.bytes);
        EXPECT_FALSE(store.LoadBank(0, stream)) << c.name;
        // A refused load leaves an empty bank together with a reason, not the sprites read before
        // the fault.
        EXPECT_EQ(store.Bank(0).Count(), 0u) << c.name;
        EXPECT_STRNE(store.Bank(0).LastError(), "") << c.name;
        EXPECT_FALSE(store.Exists(0)) << c.name;
        Image16 image(Size(8, 8));
        store.Draw(1, image, 0, 0);  // a refused bank draws nothing
    }
}

TEST(SpriteBankLoad, ARefusedBankReplacesTheOldOne) {
    SpriteStore store;
    Bank good = GoodBank();
    ByteStream first(good.bytes);
    ASSERT_TRUE(store.LoadBank(0, first));
    Bank bad = GoodBank();
    // Keeps the header and only 4 bytes of the pixel block.
    bad.bytes.resize(20);
    ByteStream second(bad.bytes);
    EXPECT_FALSE(store.LoadBank(0, second));
    // Unlike a bad bank number, a bad file costs the bank its old content: sprite 0 was there
    // after the first load.
    EXPECT_FALSE(store.Exists(0));
}

}  // namespace

#include <filesystem>

#include "engine/platform/file_stream.h"
#include "engine/util/string.h"

namespace {

TEST(SpriteBankLoad, TheGamesOwnBankLoads) {
    const std::string path = std::string(TW_GAME_DIR) + "/game.gfx";
    // The bank is a product of the build, so its absence skips the test instead of failing it.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "game.gfx is not built yet";
    FileStream* file = FileStream::OpenRead(String(testgfx::Utf16(path).c_str()));
    ASSERT_NE(file, nullptr);
    SpriteStore store;
    // Not a fatal assertion: the test has to reach the delete below, as the opened stream belongs
    // to it.
    EXPECT_TRUE(store.LoadBank(0, *file)) << store.Bank(0).LastError();
    EXPECT_GE(store.Bank(0).Count(), 1329u);
    delete file;
}

}  // namespace
