/*
 * These tests check the sprite bank format at two levels. EncodeRunLength and DecodeRunLength turn
 * one picture into 16-bit words and back, and SpriteBankWriter and ReadSpriteBank do the same for
 * a whole file of plain and run-length sprites. Pictures are built by the helpers, compared pixel
 * by pixel after a round trip, and in places checked against exact words or bytes. Damaged input
 * and sprites too large for the fields must be refused.
 */
#include "tools/lib/sprite_bank_writer.h"

#include <gtest/gtest.h>

namespace {

using tools::SpriteBankWriter;
using tools::SpriteImage;

// A picture from rows of characters: '.' transparent, any other character an opaque pixel whose
// colour is the character's code.
SpriteImage FromRows(const std::vector<std::string>& rows, bool rle) {
    // The first row sets the width, so the list must not be empty and the other rows must be at
    // least as long. Pixels that are never set stay transparent.
    SpriteImage s(int(rows[0].size()), int(rows.size()), rle);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (rows[y][x] != '.') s.Set(x, y, u16(rows[y][x]));
    return s;
}

// Fills the whole rectangle, which makes it handy for size limits: the run-length form then has to
// store width times height colours.
SpriteImage Solid(int w, int h, bool rle, u16 colour) {
    SpriteImage s(w, h, rle);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Set(x, y, colour);
    return s;
}

// The size is asserted first because the loops index both pictures with the bounds of a. A failed
// ASSERT leaves this helper, not the test that called it.
void ExpectSamePicture(const SpriteImage& a, const SpriteImage& b) {
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_EQ(a.runLength, b.runLength);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.anchorX, b.anchorX);
    EXPECT_EQ(a.anchorY, b.anchorY);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Plain sprites count as fully shown and their opacity is not asked for, so a plain
            // sprite whose opaque list was cleared can be compared too. Colours under transparent
            // pixels are ignored, since run-length coding does not store them.
            const bool shown = !a.runLength || a.IsOpaque(x, y);
            ASSERT_EQ(shown, !b.runLength || b.IsOpaque(x, y)) << x << "," << y;
            if (shown) {
                ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(RunLengthCoding, CodesRowsAsTheDrawingCodeWalksThem) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<u16> words;  // without the leading count
    };
    // In a control word the top bit ends the row, the next seven bits are the pixels to skip and
    // the low eight bits are the number of colours that follow. So 0x8202 means skip 2, draw 2,
    // end of row. In "a..b" the first run, 0x0001, lacks the top bit because 0x8201 still follows
    // in the same row.
    const std::vector<Case> cases = {
        {"empty row is one word", {"...."}, {0x8000}},      {"full row", {"ab"}, {0x8002, 'a', 'b'}},
        {"skip then run", {"..ab"}, {0x8202, 'a', 'b'}},    {"trailing gap not coded", {"a..."}, {0x8001, 'a'}},
        {"two runs", {"a..b"}, {0x0001, 'a', 0x8201, 'b'}}, {"two rows", {"a.", ".."}, {0x8001, 'a', 0x8000}},
    };
    for (const Case& c : cases) {
        std::vector<u16> words;
        std::string error;
        ASSERT_TRUE(tools::EncodeRunLength(FromRows(c.rows, true), &words, &error)) << c.name;
        ASSERT_FALSE(words.empty());
        // The leading word counts the words after it and not itself: the full row "ab" has 3 there
        // and 4 words in all.
        EXPECT_EQ(words[0], words.size() - 1) << c.name;
        EXPECT_EQ(std::vector<u16>(words.begin() + 1, words.end()), c.words) << c.name;
    }
}

TEST(RunLengthCoding, LongGapsAndRunsAreSplit) {
    // 300 transparent pixels, then 600 opaque ones: two skip-only runs (127 + 127), then the
    // remaining skip of 46 with 255 pixels, then 255 and 90 pixels.
    SpriteImage s(900, 1, true);
    // Each pixel's colour is its own column, so a colour found in the word list shows which pixel
    // was written there.
    for (int x = 300; x < 900; ++x) s.Set(x, 0, u16(x));
    std::vector<u16> words;
    ASSERT_TRUE(tools::EncodeRunLength(s, &words, nullptr));
    // One count, two skip-only words, three control words with pixels, and 600 colours.
    ASSERT_EQ(words.size(), size_t(1 + 2 + 3 + 600));
    EXPECT_EQ(words[1], 127 << 8);
    EXPECT_EQ(words[2], 127 << 8);
    // The skip field holds at most 127 and the run field at most 255. Two full skips cover 254 of
    // the 300 columns, which leaves 46.
    EXPECT_EQ(words[3], 46 << 8 | 255);
    EXPECT_EQ(words[4], 300);
    // The second run starts right after the first 255 colours. Its control word is plain 255, with
    // no skip and no row end.
    EXPECT_EQ(words[4 + 255], 255);
    // 600 - 2 * 255 = 90 pixels remain, and this last run carries the row-end bit.
    EXPECT_EQ(words[5 + 2 * 255], 0x8000 | 90);
    EXPECT_EQ(words.back(), 899);

    SpriteImage back;
    ASSERT_TRUE(tools::DecodeRunLength(words.data(), words.size(), 900, 1, &back));
    ExpectSamePicture(s, back);
}

TEST(RunLengthCoding, RefusesSpritesBeyondTheWordCount) {
    std::vector<u16> words;
    std::string error;
    // The 76800 colours alone exceed what the 16-bit leading count can hold, before the control
    // words are added.
    EXPECT_FALSE(tools::EncodeRunLength(Solid(320, 240, true, 1), &words, &error));
    EXPECT_NE(error.find("65535"), std::string::npos);
}

TEST(RunLengthCoding, DecoderRejectsMalformedWords) {
    struct Case {
        const char* name;
        std::vector<u16> words;
    };
    // All are decoded as a picture 2 wide and 1 high. The first announces 5 words but has one, the
    // second draws 3 pixels in a row of 2, the third runs out without a row-end bit, and the
    // fourth has a word left after its single row is complete.
    const std::vector<Case> cases = {
        {"count beyond data", {5, 0x8000}},
        {"run wider than the row", {2, 0x8003, 1}},
        {"row never ends", {2, 0x0001, 7}},
        {"words left over", {2, 0x8000, 0x8000}},
    };
    for (const Case& c : cases) {
        SpriteImage s;
        EXPECT_FALSE(tools::DecodeRunLength(c.words.data(), c.words.size(), 2, 1, &s)) << c.name;
    }
}

TEST(SpriteBank, RoundTripsPlainAndRunLengthSpritesWithAnchorsAndKinds) {
    SpriteBankWriter writer;
    SpriteImage plain = Solid(3, 2, false, 0xF800);
    plain.opaque.clear();
    // Index 4 is column 1 of row 1 in a picture 3 wide. One differing pixel makes a mix-up of rows
    // or columns visible.
    plain.pixels[4] = 0x07E0;
    plain.anchorX = -5;
    plain.anchorY = -10;
    SpriteImage shape = FromRows({"..ab", "c...", "....", "defg"}, true);
    shape.kind = 1;
    shape.anchorX = -20;
    // The anchors cover negative values and one too large for a byte, so both sign and width of
    // the stored field matter.
    shape.anchorY = 300;
    SpriteImage shadowed = FromRows({".x.", "xxx"}, true);
    // The largest kind that fits in three bits; 8 is refused in a later test.
    shadowed.kind = 7;
    writer.Set(0, plain);
    writer.Set(1, shape);
    writer.Set(4, shadowed);  // 2 and 3 become empty sprites
    // The count is the highest index set plus one, so the unset places 2 and 3 are included.
    ASSERT_EQ(writer.Count(), 5);

    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(writer.Serialize(&bytes, &error)) << error;
    std::vector<SpriteImage> back;
    ASSERT_TRUE(tools::ReadSpriteBank(bytes, &back, &error)) << error;
    ASSERT_EQ(back.size(), 5u);
    ExpectSamePicture(plain, back[0]);
    ExpectSamePicture(shape, back[1]);
    ExpectSamePicture(shadowed, back[4]);
    // Indices that were never set come back as plain 1 by 1 sprites, which keeps the later sprites
    // at their own numbers.
    for (int i : {2, 3}) {
        EXPECT_EQ(back[i].width, 1);
        EXPECT_EQ(back[i].height, 1);
        EXPECT_FALSE(back[i].runLength);
    }
}

TEST(SpriteBank, FileLayoutIsHeaderBlockGapRecords) {
    SpriteBankWriter writer;
    SpriteImage plain = Solid(2, 1, false, 0x1234);
    plain.opaque.clear();
    plain.anchorX = -1;
    writer.Add(plain);
    writer.Add(FromRows({"a."}, true));
    std::vector<u8> bytes;
    ASSERT_TRUE(writer.Serialize(&bytes, nullptr));
    // Block: 2 plain words + (count, control, pixel) = 5 words = 10 bytes.
    ASSERT_EQ(bytes.size(), 16u + 10u + 16u + 2u * 13u);
    // Numbers are little-endian: the sprite count 2 is at byte 4 and the block size, 10 bytes, at
    // byte 8.
    const std::vector<u8> header = {0, 0, 0, 0, 2, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<u8>(bytes.begin(), bytes.begin() + 16), header);
    EXPECT_EQ(bytes[16], 0x34);
    EXPECT_EQ(bytes[17], 0x12);
    // The gap is 16 zero bytes between the pixel block, which ends at 16 + 10 = 26, and the
    // records at 42.
    for (size_t i = 26; i < 42; ++i) EXPECT_EQ(bytes[i], 0) << i;
    // A record is 13 bytes: one flag byte, a four-byte offset, then width, height and both anchors
    // in two bytes each. The anchor -1 becomes FF FF.
    const std::vector<u8> first = {0, 0, 0, 0, 0, 2, 0, 1, 0, 0xFF, 0xFF, 0, 0};
    // The offset counts words, unlike the block size in the header: the plain sprite takes 2
    // words, so this one starts at 2. The leading 1 marks run-length coding.
    const std::vector<u8> second = {1, 2, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<u8>(bytes.begin() + 42, bytes.begin() + 55), first);
    EXPECT_EQ(std::vector<u8>(bytes.begin() + 55, bytes.end()), second);
}

TEST(SpriteBank, WriterRefusesWhatTheFileCannotHold) {
    struct Case {
        const char* name;
        SpriteImage sprite;
    };
    // Each sprite breaks one limit: kind 8 needs a fourth bit, 40000 is above the signed 16-bit
    // maximum of 32767, and the last has 3 pixels for a 2 by 2 picture.
    SpriteImage kind8 = Solid(1, 1, true, 1);
    kind8.kind = 8;
    SpriteImage far = Solid(1, 1, false, 1);
    far.anchorX = 40000;
    SpriteImage short_pixels = Solid(2, 2, false, 1);
    short_pixels.pixels.pop_back();
    const std::vector<Case> cases = {
        {"kind beyond three bits", kind8},
        {"anchor beyond 16 bits", far},
        {"pixels missing", short_pixels},
        {"run-length too long", Solid(320, 240, true, 1)},
    };
    for (const Case& c : cases) {
        SpriteBankWriter writer;
        // Add takes the sprite without complaint; the refusal comes from Serialize.
        writer.Add(c.sprite);
        std::vector<u8> bytes;
        std::string error;
        EXPECT_FALSE(writer.Serialize(&bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(SpriteBank, ReaderRejectsDamagedFiles) {
    SpriteBankWriter writer;
    writer.Add(FromRows({"ab", ".c"}, true));
    std::vector<u8> good;
    ASSERT_TRUE(writer.Serialize(&good, nullptr));
    std::vector<SpriteImage> sprites;
    // The undamaged bytes must read first, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(tools::ReadSpriteBank(good, &sprites, nullptr));

    std::vector<u8> truncated(good.begin(), good.end() - 1);
    std::vector<u8> longer = good;
    longer.push_back(0);
    std::vector<u8> bad_offset = good;
    // The single record is the last 13 bytes, and skipping its flag byte gives the low byte of the
    // offset. 40 words is far past the block, which holds 6.
    bad_offset[good.size() - 13 + 1] = 40;
    std::vector<u8> bad_runs = good;
    // Bytes 16 and 17 are the sprite's word count, so 18 is the low byte of the first control
    // word, turning 0x8002 into 0x8005.
    bad_runs[16 + 2] = 0x05;  // first control word now claims 5 pixels in a 2-wide row
    for (const auto& bytes : {truncated, longer, bad_offset, bad_runs}) {
        std::string error;
        EXPECT_FALSE(tools::ReadSpriteBank(bytes, &sprites, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
