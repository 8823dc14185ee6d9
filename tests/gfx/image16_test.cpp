/*
 * Pins the 16-bit image's pixel arithmetic, clipping, format conversion, scaling and BMP output,
 * and the loading cycle of the image decoder. Most tests draw on a small image and then read
 * single pixels or count those of one colour with CountOf, so a stray write shows as well as a
 * missing one. Expected colours mostly come from the blend functions, which BlendRules checks
 * against fixed numbers first. The two fast paths, four-pixel darkening and the box filter, are
 * compared with plain versions. The screenshot tests read the saved file back byte by byte.
 */
#include "engine/gfx/image16.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/gfx/blend.h"
#include "engine/gfx/image8.h"
#include "engine/util/string.h"
#include "support/engine/gfx_fixtures.h"

namespace {

constexpr u16 kWhite = 0xFFFF;
constexpr u16 kRed = 0xF800;

// Pixels of the image equal to colour, as (x, y) pairs in row order.
std::vector<Point> PixelsOf(const Image16& image, u16 colour) {
    // Scanning row by row makes front() the topmost or leftmost pixel of a line and back() its
    // other end. LineEnds and FrameRectOutline depend on that order.
    std::vector<Point> out;
    for (u32 y = 0; y < image.Height(); ++y)
        for (u32 x = 0; x < image.Width(); ++x)
            if (image.At(i32(x), i32(y)) == colour) out.push_back(Point(i32(x), i32(y)));
    return out;
}

u32 CountOf(const Image16& image, u16 colour) { return u32(PixelsOf(image, colour).size()); }

TEST(BlendRules, PinnedValues) {
    struct Case {
        const char* name;
        u16 got, want;
    };
    // Each channel is rounded by itself. Darken50 of white halves 31, 63, 31 to 15, 31, 15, which
    // packs to 0x7BEF; Darken75 gives 22, 46, 22, a half plus a quarter each cut down (15 + 7 and
    // 31 + 15), which packs to 0xB5D6.
    const Case cases[] = {
        {"Darken50 of white", blend::Darken50(0xFFFF), 0x7BEF},
        {"Darken75 of white", blend::Darken75(0xFFFF), 0xB5D6},
        {"Darken50 of black", blend::Darken50(0x0000), 0x0000},
        {"Blend256 alpha 0 keeps the target", blend::Blend256(0x1234, 0xFFFF, 0), 0x1234},
        // 31 -> 31 * 255 >> 8 = 30 on red and blue, 63 -> 62 on green.
        {"Mix255 alpha 0 loses one step", blend::Mix255(0xFFFF, 0x0000, 0), blend::Pack(30, 62, 30)},
        {"Mix255 alpha 255", blend::Mix255(0x0000, 0xFFFF, 255), blend::Pack(30, 62, 30)},
        {"Blend64 32 white over black", blend::Blend64(0x0000, 0xFFFF, 32), blend::Pack(15, 31, 15)},
        // Rounds towards minus infinity going down: 31 + floor(32 * -31 / 64) = 31 - 16 = 15.
        {"Blend64 32 black over white", blend::Blend64(0xFFFF, 0x0000, 32), blend::Pack(15, 31, 15)},
        {"Blend256 255 is not a copy", blend::Blend256(0x0000, 0xFFFF, 255), blend::Pack(30, 62, 30)},
        {"Blend256 128 down", blend::Blend256(0xFFFF, 0x0000, 128), blend::Pack(15, 31, 15)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// Shadows and dimmed panels darken four pixels at a time; every pixel must come out as the
// one-pixel rule gives it, whatever its neighbours in the word (the low bit of the next pixel
// must not shift in, no channel may carry into the next), and a row of any length and start
// changes its own pixels only.
TEST(BlendRules, FourPixelDarkeningMatchesThePixelRule) {
    // Ties the three forms of one rule together; pixel is the reference for the other two.
    struct Rule {
        const char* name;
        u64 (*wide)(u64);
        void (*span)(u16*, i32);
        u16 (*pixel)(u16);
    };
    const Rule rules[] = {
        {"Darken50", blend::Darken50x4, blend::Darken50Span, blend::Darken50},
        {"Darken75", blend::Darken75x4, blend::Darken75Span, blend::Darken75},
    };
    for (const Rule& rule : rules) {
        u32 wrong = 0;
        // The loop gives up after a few wrong pixels, so a broken rule does not print thousands of
        // failures.
        for (u32 v = 0; v < 0x10000 && wrong < 5; ++v) {
            // Every value in every place, beside neighbours with and without their low bits.
            const u16 lanes[4] = {u16(v), u16(~v), u16(v * 40503u), u16((v << 8) | (v >> 8))};
            // Lane k sits in bits 16k to 16k + 15. Inverting, multiplying by an odd number modulo
            // 65536 and swapping bytes each map the 16-bit values one to one, so every lane meets
            // every value once during the loop.
            u64 word = 0;
            for (int k = 0; k < 4; ++k) word |= u64(lanes[k]) << (16 * k);
            const u64 got = rule.wide(word);
            for (int k = 0; k < 4; ++k)
                if (u16(got >> (16 * k)) != rule.pixel(lanes[k])) {
                    ADD_FAILURE() << rule.name << ": " << std::hex << lanes[k] << " in place " << k;
                    ++wrong;
                }
        }
        // Four successive starts reach every alignment of a 16-bit pixel within a 64-bit word.
        // Lengths 0 to 11 cover an empty span, spans shorter than a word, and up to two words with
        // three pixels left over.
        for (i32 start = 0; start < 4; ++start)
            for (i32 n = 0; n <= 11; ++n) {
                // The last pixel a span may touch is 3 + 11 - 1 = 13, so the pixels from 14 on,
                // and those before start, show any write outside the span.
                u16 row[20], want[20];
                for (i32 i = 0; i < 20; ++i) row[i] = want[i] = u16(0x9E37u * u32(i + 1) + u32(n));
                for (i32 i = start; i < start + n; ++i) want[i] = rule.pixel(want[i]);
                rule.span(row + start, n);
                for (i32 i = 0; i < 20; ++i)
                    EXPECT_EQ(row[i], want[i]) << rule.name << " from " << start << ", " << n << " pixels, at " << i;
            }
    }
}

TEST(Image16, CreateResizeFree) {
    Image16 image(Size(4, 3), PixelFormat::RGBA4444);
    EXPECT_EQ(image.Width(), 4u);
    EXPECT_EQ(image.Height(), 3u);
    EXPECT_EQ(image.Format(), PixelFormat::RGBA4444);
    EXPECT_EQ(CountOf(image, 0), 12u);
    // White first, so that pixels surviving the Resize would be seen. Resize without a format also
    // drops RGBA4444 and goes back to RGB565.
    image.Fill(kWhite);
    image.Resize(Size(2, 2));
    EXPECT_EQ(image.Format(), PixelFormat::RGB565);
    EXPECT_EQ(CountOf(image, 0), 4u);  // black again
    image.Free();
    EXPECT_EQ(image.Width(), 0u);
    EXPECT_EQ(image.Pixels(), nullptr);
}

TEST(Image16, FillRectClipsToTheImage) {
    Image16 image(Size(10, 10));
    // Columns -5 to 4 are asked for and 0 to 4 remain: 5 columns * 3 rows = 15 pixels.
    image.FillRect(Rect(-5, 2, 10, 3), kWhite);  // half outside on the left
    EXPECT_EQ(CountOf(image, kWhite), 15u);
    EXPECT_EQ(image.At(4, 2), kWhite);
    EXPECT_EQ(image.At(5, 2), 0);
    image.FillRect(Rect(10, 0, 5, 5), kRed);  // wholly outside
    image.FillRect(Rect(-20, -20, 5, 5), kRed);
    EXPECT_EQ(CountOf(image, kRed), 0u);
    image.FillRect(Rect(0, 0, 10, 10), kWhite, 0);  // alpha 0 leaves the target
    EXPECT_EQ(CountOf(image, kWhite), 15u);
    image.Fill(kWhite, 128);
    EXPECT_EQ(image.At(9, 9), blend::Blend256(0, kWhite, 128));
}

TEST(Image16, LineEnds) {
    struct Case {
        const char* name;
        bool vertical;
        i32 from, to;
        u32 pixels;
        i32 first, last;  // first and last drawn coordinate along the line
    };
    // A horizontal line includes both ends, a vertical one stops before its larger end, and equal
    // ends draw nothing in either direction. Ends are ordered and clamped to 0..19 first. So -4 to
    // 40 fills 20 columns but 19 rows, and -9 to -2 collapses to 0 to 0, which is empty.
    const Case cases[] = {
        {"h 5 to 5", false, 5, 5, 0, 0, 0},
        {"h 5 to 6", false, 5, 6, 2, 5, 6},
        {"h 6 to 5 ordered", false, 6, 5, 2, 5, 6},
        {"h 3 to 12 is ten", false, 3, 12, 10, 3, 12},
        {"h clamped on both sides", false, -4, 40, 20, 0, 19},
        {"h wholly left clamps to one point", false, -9, -2, 0, 0, 0},
        {"v 5 to 5", true, 5, 5, 0, 0, 0},
        {"v 5 to 6 is row 5", true, 5, 6, 1, 5, 5},
        {"v 3 to 12 is nine", true, 3, 12, 9, 3, 11},
        {"v 12 to 3 ordered", true, 12, 3, 9, 3, 11},
        {"v clamped", true, -4, 40, 19, 0, 18},
    };
    for (const Case& c : cases) {
        Image16 image(Size(20, 20));
        if (c.vertical)
            image.VLine(Point(7, c.from), c.to, kWhite);
        else
            image.HLine(Point(c.from, 7), c.to, kWhite);
        const std::vector<Point> got = PixelsOf(image, kWhite);
        // The count must hold before front() and back() are used, and they are not allowed on an
        // empty vector, hence the early continue below.
        ASSERT_EQ(got.size(), c.pixels) << c.name;
        if (c.pixels == 0) continue;
        for (const Point& p : got) EXPECT_EQ(c.vertical ? p.x : p.y, 7) << c.name;
        EXPECT_EQ(c.vertical ? got.front().y : got.front().x, c.first) << c.name;
        EXPECT_EQ(c.vertical ? got.back().y : got.back().x, c.last) << c.name;
    }
    Image16 image(Size(20, 20));
    image.HLine(Point(0, 20), 10, kWhite);  // row outside
    image.VLine(Point(-1, 0), 10, kWhite);  // column outside
    EXPECT_EQ(CountOf(image, kWhite), 0u);
}

TEST(Image16, LinesBlendWithTheirOwnRules) {
    Image16 image(Size(4, 4));
    image.Fill(kWhite);
    // The two directions blend by different rules, and callers see the difference even at alpha 0:
    // the row stays 0xFFFF while the column drops to 30, 62, 30.
    image.HLine(Point(0, 0), 3, 0, 0);  // Blend256 at 0 changes nothing
    EXPECT_EQ(image.At(1, 0), kWhite);
    image.VLine(Point(0, 0), 3, 0, 0);  // Mix255 at 0 still takes a step off
    EXPECT_EQ(image.At(0, 1), blend::Mix255(kWhite, 0, 0));
}

TEST(Image16, FrameRectOutline) {
    Image16 image(Size(20, 20));
    image.FrameRect(Rect(10, 10, 4, 3), kWhite);
    std::vector<Point> want;
    // Rows 10 and 12 are complete, while row 11 has its two side pixels alone: 4 + 2 + 4 = 10 in
    // all, listed in the order PixelsOf returns.
    for (i32 x = 10; x <= 13; ++x) want.push_back(Point(x, 10));
    want.push_back(Point(10, 11));
    want.push_back(Point(13, 11));
    for (i32 x = 10; x <= 13; ++x) want.push_back(Point(x, 12));
    EXPECT_EQ(PixelsOf(image, kWhite), want);

    // Below alpha 255 the top corners are blended twice, the bottom ones once.
    Image16 faded(Size(20, 20));
    // This follows from the line ends: the side lines include the top row, already drawn by the
    // horizontal line, and stop before the bottom row. The second pass over a top corner uses
    // Mix255, the vertical rule.
    faded.FrameRect(Rect(2, 2, 5, 5), kWhite, 128);
    const u16 once = blend::Blend256(0, kWhite, 128);
    EXPECT_EQ(faded.At(2, 2), blend::Mix255(once, kWhite, 128));
    EXPECT_EQ(faded.At(6, 2), blend::Mix255(once, kWhite, 128));
    EXPECT_EQ(faded.At(2, 6), once);
    EXPECT_EQ(faded.At(4, 2), once);

    Image16 outside(Size(20, 20));
    outside.FrameRect(Rect(30, 30, 4, 4), kWhite);
    EXPECT_EQ(CountOf(outside, kWhite), 0u);
}

TEST(Image16, VerticalGradient) {
    Image16 image(Size(4, 8));
    // Three rows make two steps, so the last row reaches the end colour exactly and the middle one
    // gets 31 / 2 = 15 and 63 / 2 = 31, or 0x7BEF.
    image.VGradient(Rect(0, 0, 4, 3), 0x0000, 0xFFFF);
    EXPECT_EQ(image.At(0, 0), 0x0000);
    EXPECT_EQ(image.At(3, 1), 0x7BEF);
    EXPECT_EQ(image.At(2, 2), 0xFFFF);
    EXPECT_EQ(image.At(0, 3), 0x0000);

    // A clipped gradient keeps the offsets of the unclipped rect.
    Image16 clipped(Size(4, 8));
    // Row 0 of the image is row 1 of the rect, so it shows the middle colour. Restarting the
    // gradient at the clipped edge would give 0x0000 here.
    clipped.VGradient(Rect(0, -1, 4, 3), 0x0000, 0xFFFF);
    EXPECT_EQ(clipped.At(0, 0), 0x7BEF);
    EXPECT_EQ(clipped.At(0, 1), 0xFFFF);

    Image16 one(Size(4, 4));
    // A single row has no step to divide by and takes the first colour.
    one.VGradient(Rect(1, 1, 2, 1), kRed, kWhite);
    EXPECT_EQ(CountOf(one, kRed), 2u);
}

TEST(Image16, DarkenRects) {
    Image16 image(Size(6, 6));
    image.Fill(kWhite);
    // Both rects hang over a corner and keep 2 x 2 pixels inside the image, so each darkens four
    // pixels, once.
    image.Darken50(Rect(-2, -2, 4, 4));
    image.Darken75(Rect(4, 4, 10, 10));
    EXPECT_EQ(CountOf(image, 0x7BEF), 4u);
    EXPECT_EQ(CountOf(image, 0xB5D6), 4u);
    EXPECT_EQ(image.At(2, 2), kWhite);
}

TEST(Image16, BlitClipsToBothImages) {
    Image16 source(Size(10, 40));
    // Every row carries its number plus one, so a copied pixel tells which row it came from and 0
    // can mean untouched.
    for (i32 y = 0; y < 40; ++y) source.FillRect(Rect(0, y, 10, 1), u16(y + 1));
    Image16 target(Size(20, 20));
    source.Blit(target, Point(0, -35));
    // Its lowest five rows land on rows 0..4.
    for (i32 y = 0; y < 5; ++y) EXPECT_EQ(target.At(9, y), u16(36 + y)) << y;
    EXPECT_EQ(target.At(0, 5), 0);
    EXPECT_EQ(target.At(10, 0), 0);

    Image16 other(Size(20, 20));
    // Both positions miss the target by a single pixel: column 20 is just past its right edge, and
    // at -10 the 10-wide source ends at column -1.
    source.Blit(other, Point(20, 0));  // wholly outside
    source.Blit(other, Point(-10, 0));
    EXPECT_EQ(CountOf(other, 0), 400u);

    Image16 part(Size(20, 20));
    // Source columns -3 to 1 are asked for. Columns 0 and 1 exist and keep their place, landing on
    // 4 + 3 = 7 and 8; source rows 2 and 3 hold the values 3 and 4.
    source.BlitRect(part, Rect(-3, 2, 5, 2), Point(4, 4));
    // The source starts 3 left of its image: 3 columns fewer, moved right by 3.
    EXPECT_EQ(part.At(6, 4), 0);
    EXPECT_EQ(part.At(7, 4), 3);
    EXPECT_EQ(part.At(8, 5), 4);
    EXPECT_EQ(part.At(9, 4), 0);
}

TEST(Image16, CopiesConvertTheSourceFormat) {
    struct Case {
        const char* name;
        PixelFormat format;
        u16 source, target, want;
    };
    // Conversion shifts the 4-bit channels up without filling the low bits, so a full F becomes 30
    // of 31 in red and blue (0xF01E) and 60 of 63 in green (0x0780). The half case then comes to
    // 0x780F | 0x03C0 = 0x7BCF. In 5551 the lowest bit alone decides between copying and leaving
    // the target.
    const Case cases[] = {
        {"565 copied", PixelFormat::RGB565, 0x1234, 0xFFFF, 0x1234},
        {"4444 opaque", PixelFormat::RGBA4444, 0xF0FF, 0x0000, 0xF01E},
        {"4444 clear", PixelFormat::RGBA4444, 0xFFF0, 0x1234, 0x1234},
        // Alpha 8 gives weight 32/64: half of white red/blue and half of green over black.
        {"4444 half", PixelFormat::RGBA4444, 0xFFF8, 0x0000,
         u16(((0xF01E * 32 >> 6) & 0xF81F) | ((0x0780 * 32 >> 6) & 0x07E0))},
        {"5551 opaque", PixelFormat::RGB5551, 0xF83F, 0x0000, 0xF81F},
        {"5551 clear", PixelFormat::RGB5551, 0xFFFE, 0x1234, 0x1234},
    };
    for (const Case& c : cases) {
        Image16 source(Size(1, 1), c.format);
        source.At(0, 0) = c.source;
        Image16 target(Size(1, 1));
        target.At(0, 0) = c.target;
        source.Blit(target, Point(0, 0));
        EXPECT_EQ(target.At(0, 0), c.want) << c.name;
    }
}

TEST(Image16, BlitAlphaAlwaysBlends) {
    Image16 source(Size(2, 2));
    source.Fill(kWhite);
    Image16 target(Size(3, 3));
    // Even 255 goes through Blend256, so white over black comes out as 30, 62, 30 and not as a
    // plain copy.
    source.BlitAlpha(target, Point(1, 1), 255);
    EXPECT_EQ(target.At(1, 1), blend::Blend256(0, kWhite, 255));
    EXPECT_EQ(target.At(0, 0), 0);
    source.BlitAlpha(target, Point(-1, -1), 0);
    EXPECT_EQ(target.At(0, 0), 0);
}

TEST(Image16, PaletteBlitSkipsClearAndKey) {
    Image8 glyphs;
    glyphs.Create(Size(4, 1));
    // The source has one column for each case: the clear value 0, a colour, a value whose palette
    // entry is the key, and another colour. Column c lands on x = 1 + c in the first blit and on x
    // = c - 2 in the second.
    const u8 values[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) glyphs.Pixels()[i] = values[i];
    u16 palette[256] = {};
    palette[1] = kRed;
    palette[2] = kTransparentKey;
    palette[3] = 0x07E0;
    Image16 target(Size(6, 1));
    // palette[0] is black, so on a white target a value 0 that was drawn by mistake would be
    // visible.
    target.Fill(kWhite);
    target.BlitPalette8(glyphs, Rect(0, 0, 4, 1), Point(1, 0), palette, 255);
    EXPECT_EQ(target.At(1, 0), kWhite);  // value 0
    EXPECT_EQ(target.At(2, 0), kRed);
    EXPECT_EQ(target.At(3, 0), kWhite);  // the transparent key
    EXPECT_EQ(target.At(4, 0), 0x07E0);

    target.Fill(kWhite);
    target.BlitPalette8(glyphs, Rect(0, 0, 4, 1), Point(-2, 0), palette, 128);
    EXPECT_EQ(target.At(0, 0), kWhite);  // the key, clipped source column 2
    EXPECT_EQ(target.At(1, 0), blend::Mix255(kWhite, 0x07E0, 128));
    EXPECT_EQ(target.At(2, 0), kWhite);
}

TEST(Image16, Downscalers) {
    Image16 source(Size(4, 2));
    // Shift 1 reduces each 2 x 2 block to one pixel. The box filter sums every channel by itself
    // and cuts the quotient: 32 / 4 = 8, 63 / 4 = 15, 61 / 4 = 15. The point filter takes the
    // block's top left pixel, here pure red.
    source.At(0, 0) = blend::Pack(31, 0, 0);
    source.At(1, 0) = blend::Pack(0, 63, 0);
    source.At(0, 1) = blend::Pack(1, 0, 31);
    source.At(1, 1) = blend::Pack(0, 0, 30);
    source.FillRect(Rect(2, 0, 2, 2), kWhite);
    Image16 box(Size(2, 1));
    source.DownscaleBox(box, 1);
    EXPECT_EQ(box.At(0, 0), blend::Pack(32 / 4, 63 / 4, 61 / 4));
    EXPECT_EQ(box.At(1, 0), kWhite);
    Image16 point(Size(2, 1));
    source.DownscalePoint(point, 1);
    EXPECT_EQ(point.At(0, 0), blend::Pack(31, 0, 0));
    EXPECT_EQ(point.At(1, 0), kWhite);
}

// The word-wide box filter against the channel-by-channel one: random pictures (white and
// black extremes included, where a carry between channels would show), sizes that do not divide
// evenly, targets larger and smaller than the reduced source, every shift.
TEST(Image16, BoxDownscaleMatchesTheStraightforwardForm) {
    // A fixed seed gives the same pictures on every run, so a failure can be repeated. The
    // generator's lowest eight bits are dropped because low bits repeat after a short period.
    u32 state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    const Size sizes[] = {Size(64, 64), Size(67, 45), Size(33, 130), Size(7, 5), Size(1, 1), Size(256, 96)};
    for (const Size& size : sizes) {
        Image16 source(size);
        for (i32 y = 0; y < size.height; ++y)
            for (i32 x = 0; x < size.width; ++x) {
                const u32 r = next();
                // About a quarter of the pixels are white, a quarter black and the rest random.
                source.At(x, y) = (r & 3) == 0 ? u16(0xFFFF) : (r & 3) == 1 ? u16(0) : u16(r >> 4);
            }
        for (u32 shift = 0; shift <= 6; ++shift) {
            for (i32 extra : {0, 3}) {
                SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " shift " << shift);
                const Size reduced((size.width >> shift) + extra, (size.height >> shift) + extra);
                // A small source shifted far enough has no pixels left, for example 5 >> 3 = 0.
                if (reduced.width == 0 || reduced.height == 0) continue;
                Image16 fast(reduced), plain(reduced);
                // Both targets start with the same colour, so the comparison also covers the
                // margin of 3 that the reduced source does not reach.
                fast.Fill(0x1234);
                plain.Fill(0x1234);
                source.DownscaleBox(fast, shift);
                source.DownscaleBoxStraightforward(plain, shift);
                for (i32 y = 0; y < reduced.height; ++y)
                    for (i32 x = 0; x < reduced.width; ++x) ASSERT_EQ(fast.At(x, y), plain.At(x, y)) << x << "," << y;
            }
        }
    }
}

// A file that cannot be opened gives an empty vector, which the callers' size check catches.
std::vector<u8> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads little-endian bytes; the caller makes sure that at + 3 is inside the vector.
u32 U32At(const std::vector<u8>& b, size_t at) {
    return u32(b[at]) | u32(b[at + 1]) << 8 | u32(b[at + 2]) << 16 | u32(b[at + 3]) << 24;
}
u32 U16At(const std::vector<u8>& b, size_t at) { return u32(b[at]) | u32(b[at + 1]) << 8; }

TEST(Screenshot, HeaderOfTheBackBuffer) {
    const std::string dir = testgfx::TempFolder("bmp");
    Image16 image(Size(320, 240));
    image.At(0, 0) = kRed;
    image.At(319, 239) = 0x07E0;
    const std::string path = dir + "screenshot.bmp";
    ASSERT_TRUE(image.SaveBmp(String(testgfx::Utf16(path).c_str())));
    const std::vector<u8> b = ReadFile(path);
    // The headers take 14 + 40 = 54 bytes, and a row of 320 * 2 = 640 bytes is a multiple of 4 and
    // needs no padding. The size must be right before the offsets below are read.
    ASSERT_EQ(b.size(), 54u + 2 * 320 * 240);
    struct Field {
        size_t at, size;
        u32 want;
    };
    // The negative height marks rows stored from the top down, which is why pixel (0, 0) follows
    // the headers directly.
    const Field fields[] = {
        {0, 2, 'B' | 'M' << 8},
        {2, 4, 54 + 2 * 320 * 240},
        {6, 2, 0},
        {8, 2, 0},
        {10, 4, 54},
        {14, 4, 40},
        {18, 4, 320},
        {22, 4, u32(-240)},
        {26, 2, 1},
        {28, 2, 16},
        {30, 4, 0},
        {34, 4, 0},
        {38, 4, 600},
        {42, 4, 600},
        {46, 4, 0},
        {50, 4, 0},
    };
    for (const Field& f : fields) EXPECT_EQ(f.size == 2 ? U16At(b, f.at) : U32At(b, f.at), f.want) << "offset " << f.at;
    EXPECT_EQ(U16At(b, 54), 0x7C00u);  // pure red as RGB555, first row first
    EXPECT_EQ(U16At(b, b.size() - 2), 0x03E0u);
}

TEST(Screenshot, OddWidthRowsArePadded) {
    const std::string dir = testgfx::TempFolder("bmp_odd");
    Image16 image(Size(3, 2));
    image.Fill(0x001F);
    image.At(0, 1) = kWhite;
    const std::string path = dir + "odd.bmp";
    ASSERT_TRUE(image.SaveBmp(String(testgfx::Utf16(path).c_str())));
    const std::vector<u8> b = ReadFile(path);
    // Three pixels take 6 bytes and each row is filled up to 8, so the second row starts at 54 +
    // 8. Its white pixel loses the lowest green bit on the way from 565 to 555 and becomes 0x7FFF.
    ASSERT_EQ(b.size(), 54u + 8 * 2);
    EXPECT_EQ(U32At(b, 2), 54u + 16);
    EXPECT_EQ(U16At(b, 54 + 4), 0x001Fu);
    EXPECT_EQ(U16At(b, 54 + 6), 0u);  // padding
    EXPECT_EQ(U16At(b, 54 + 8), 0x7FFFu);
}

TEST(Screenshot, FailsWhenTheFileCannotBeCreated) {
    const std::string dir = testgfx::TempFolder("bmp_fail");
    Image16 image(Size(2, 2));
    // The parent folders do not exist, and SaveBmp has to report that by returning false.
    EXPECT_FALSE(image.SaveBmp(String(testgfx::Utf16(dir + "missing/folder/shot.bmp").c_str())));
}

}  // namespace

#include "engine/gfx/image_decoder.h"

namespace {

// Walks one decoder through its states: created unloaded, loaded, unloaded and loaded again. The
// entry is fetched and called while the decoder is loaded, and accepts two null pointers.
TEST(ImageDecoder, TheBuiltInLibraryAlwaysLoads) {
    ImageDecoder* decoder = ImageDecoder::Create();
    EXPECT_FALSE(decoder->IsLoaded());
    ASSERT_TRUE(decoder->Load());
    ASSERT_NE(decoder->GetEntry(), nullptr);
    EXPECT_EQ(decoder->GetEntry()(nullptr, nullptr), 0);  // decodes nothing
    decoder->Unload();
    EXPECT_FALSE(decoder->IsLoaded());
    EXPECT_TRUE(decoder->Load());
    ImageDecoder::Destroy(decoder);  // unloads
}

}  // namespace
