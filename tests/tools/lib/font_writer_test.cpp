/*
 * These tests turn small hand-made fonts into bytes with SerializeFont, check the byte positions,
 * and read them back with ReadFont. They also damage fonts and files to check that both directions
 * refuse them with a message. A separate test covers the mapping from characters to glyph numbers.
 */
#include "tools/lib/font_writer.h"

#include <gtest/gtest.h>

namespace {

using tools::FontData;
using tools::FontGlyph;

// Builds a cell two columns wider than the glyph, for the border on both sides. The rows argument
// must be the line height plus 2 for the font to be accepted. Values cycle through 0 to 3 starting
// at fill, so neighbouring glyphs given different fills can be told apart.
FontGlyph Glyph(int width, int rows, u8 fill) {
    FontGlyph g;
    g.width = width;
    g.cell.assign(size_t(width + 2) * rows, 0);
    for (size_t i = 0; i < g.cell.size(); ++i) g.cell[i] = u8((i + fill) % 4);
    return g;
}

TEST(FontFile, LaysGlyphsSideBySideInTheStrip) {
    FontData font;
    font.lineHeight = 2;
    font.ascent = 1;
    font.glyphs = {Glyph(3, 4, 0), Glyph(5, 4, 1), Glyph(4, 4, 2)};
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(tools::SerializeFont(font, &bytes, &error)) << error;
    // Widths 3, 5, 4 start at columns 0, 5, 12 of an 18-column strip of 4 rows.
    ASSERT_EQ(bytes.size(), 4u + 4u + 1u + 1u + 3u + 18u * 4u);
    // The header is the tag, a four-byte glyph count, line height and ascent in one byte each,
    // then one width byte per glyph. With three glyphs the strip starts at 4 + 4 + 1 + 1 + 3 = 13.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "TKRF");
    EXPECT_EQ(bytes[4], 3);
    EXPECT_EQ(bytes[8], 2);
    EXPECT_EQ(bytes[9], 1);
    // Stored widths leave out the border, so 3, 5 and 4 take up 5, 7 and 6 columns in the strip.
    EXPECT_EQ(bytes[10], 3);
    EXPECT_EQ(bytes[11], 5);
    EXPECT_EQ(bytes[12], 4);
    const size_t strip = 13;
    // A strip row holds one row of each glyph in turn, so the step is 18 in the file but the
    // glyph's own cell width in memory. Column 17 is the last one: 12 + 5.
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(bytes[strip + y * 18 + 0], font.glyphs[0].cell[y * 5]);
        EXPECT_EQ(bytes[strip + y * 18 + 5], font.glyphs[1].cell[y * 7]);
        EXPECT_EQ(bytes[strip + y * 18 + 12], font.glyphs[2].cell[y * 6]);
        EXPECT_EQ(bytes[strip + y * 18 + 17], font.glyphs[2].cell[y * 6 + 5]);
    }

    FontData back;
    ASSERT_TRUE(tools::ReadFont(bytes, &back, &error)) << error;
    EXPECT_EQ(back.lineHeight, 2);
    EXPECT_EQ(back.ascent, 1);
    ASSERT_EQ(back.glyphs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.glyphs[i].width, font.glyphs[i].width);
        EXPECT_EQ(back.glyphs[i].cell, font.glyphs[i].cell);
    }
}

TEST(FontFile, WriterAndReaderRefuseBadFonts) {
    FontData ok;
    ok.lineHeight = 1;
    ok.glyphs = {Glyph(1, 3, 0)};
    // Each bad font breaks one rule: pixel values stop at 3, a cell has exactly (width + 2) * rows
    // entries (9 here, cut to 8), and the line height is not zero.
    FontData bad_value = ok;
    bad_value.glyphs[0].cell[0] = 4;
    FontData bad_cell = ok;
    bad_cell.glyphs[0].cell.pop_back();
    FontData no_height = ok;
    no_height.lineHeight = 0;
    std::vector<u8> bytes;
    for (const FontData* f : {&bad_value, &bad_cell, &no_height}) {
        std::string error;
        EXPECT_FALSE(tools::SerializeFont(*f, &bytes, &error));
        EXPECT_FALSE(error.empty());
    }

    // Passing a null error pointer is allowed when the caller doesn't want the message.
    ASSERT_TRUE(tools::SerializeFont(ok, &bytes, nullptr));
    std::vector<u8> wrong_tag = bytes;
    wrong_tag[0] = 'X';
    std::vector<u8> truncated(bytes.begin(), bytes.end() - 1);
    std::vector<u8> longer = bytes;
    longer.push_back(0);
    // The length must match exactly: one byte too few and one too many are both refused.
    for (const auto& b : {wrong_tag, truncated, longer}) {
        FontData font;
        std::string error;
        EXPECT_FALSE(tools::ReadFont(b, &font, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(FontFile, CharactersMapToGlyphs) {
    struct Case {
        char32_t c;
        int glyph;
    };
    // ASCII maps to its code minus 32, so 'A' is 65 - 32 = 33 and '}' is 93. Number 94 goes to
    // U+0410, not to '~', and U+044F is 63 further on, at 157. U+0401 lies outside that block and
    // gives -1.
    for (const Case& c : {Case{U' ', 0}, Case{U'A', 33}, Case{U'}', 93}, Case{U'\u0410', 94}, Case{U'\u044F', 157},
                          Case{U'~', -1}, Case{U'\u0401', -1}, Case{31, -1}}) {
        EXPECT_EQ(tools::GlyphForChar(c.c), c.glyph) << u32(c.c);
    }
}

}  // namespace
