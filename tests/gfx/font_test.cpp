/*
 * Checks how a font file becomes glyph positions, a strip image and a character map, and how a set
 * of three fonts loads in a fixed order. The Font tests build a well-formed file in memory with
 * testgfx::FontBytes, pass it through LoadBytes and read the result back through the getters; most
 * damage cases spoil a copy of such bytes. The FontSet tests go through files on disk instead,
 * first in a temporary folder and then in the one named by TW_GAME_DIR.
 */
#include "engine/gfx/font.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/gfx/font_set.h"
#include "engine/util/string.h"
#include "support/engine/gfx_fixtures.h"

namespace {

using testgfx::ByteStream;

// The stream ends with this call, while the tests read glyphs, strip and palette afterwards, so a
// font may not depend on its stream once Load returns.
bool LoadBytes(Font& font, const std::vector<u8>& bytes) {
    ByteStream stream(bytes);
    return font.Load(stream);
}

TEST(Font, GlyphPositionsAndStrip) {
    Font font;
    ASSERT_TRUE(LoadBytes(font, testgfx::FontBytes(testgfx::MakeFont(8, 6, 0, {3, 5, 4}))));
    EXPECT_EQ(font.GlyphCount(), 158u);
    EXPECT_EQ(font.LineHeight(), 8u);
    EXPECT_EQ(font.Ascent(), 6u);
    // Each glyph takes its width plus a border column on either side, so the next x is x + width +
    // 2: 0 + 3 + 2 = 5, 5 + 5 + 2 = 12, 12 + 4 + 2 = 18. The strip's height grows by 2 in the same
    // way, from 8 to 10.
    EXPECT_EQ(font.GetGlyph(0).x, 0);
    EXPECT_EQ(font.GetGlyph(1).x, 5);
    EXPECT_EQ(font.GetGlyph(2).x, 12);
    EXPECT_EQ(font.GetGlyph(3).x, 18);
    EXPECT_EQ(font.GetGlyph(2).width, 4);
    // The three listed glyphs take 18 columns, the 155 empty ones 2 each.
    EXPECT_EQ(font.Strip().Width(), 18u + 2 * 155);
    EXPECT_EQ(font.Strip().Height(), 10u);
    EXPECT_EQ(font.Strip().Row(0)[5], 2);  // border ring of glyph 1
    EXPECT_EQ(font.Strip().Row(1)[6], 1);  // its text
    EXPECT_EQ(font.Palette()[1], 0xFFFF);
    EXPECT_EQ(font.Palette()[2], 0x4208);
    EXPECT_EQ(font.Palette()[3], 0x4208);
}

TEST(Font, CharacterMap) {
    Font font;
    ASSERT_TRUE(LoadBytes(font, testgfx::FontBytes(testgfx::MakeFont(8, 6, 5))));
    struct Case {
        char16_t c;
        i32 glyph;
    };
    // Glyphs 0 to 93 stand for U+0020 to U+007D and 94 to 157 for U+0410 to U+044F (94 + 0x3F =
    // 157), which together need 158 glyphs. The characters just outside both ranges must give -1
    // and width 0.
    const Case cases[] = {
        {u' ', 0}, {u'A', 33}, {u'}', 93},   {0x0410, 94}, {0x044F, 157}, {10, -1},     {13, -1},
        {31, -1},  {u'~', -1}, {0x00E9, -1}, {0x040F, -1}, {0x0450, -1},  {0xFFFF, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.GlyphIndex(c.c), c.glyph) << int(c.c);
        EXPECT_EQ(font.CharWidth(c.c), c.glyph < 0 ? 0u : 5u) << int(c.c);
    }
    // A larger font maps further Cyrillic characters.
    Font big;
    ASSERT_TRUE(LoadBytes(big, testgfx::FontBytes(testgfx::MakeFont(8, 6, 5, {}, 160))));
    EXPECT_EQ(big.GlyphIndex(0x0450), 158);
}

TEST(Font, DamagedFilesAreRefused) {
    const std::vector<u8> good = testgfx::FontBytes(testgfx::MakeFont(8, 6, 4));
    struct Case {
        const char* name;
        std::vector<u8> bytes;
    };
    std::vector<Case> cases;
    // Damages a fresh copy of the good bytes, so that no case inherits the damage of another.
    auto with = [&](const char* name, auto damage) {
        std::vector<u8> b = good;
        damage(b);
        cases.push_back({name, b});
    };
    with("empty", [](std::vector<u8>& b) { b.clear(); });
    with("wrong tag", [](std::vector<u8>& b) { b[3] = 'G'; });
    with("cut inside the header", [](std::vector<u8>& b) { b.resize(9); });
    with("cut inside the widths", [](std::vector<u8>& b) { b.resize(100); });
    with("strip cut short", [](std::vector<u8>& b) { b.pop_back(); });
    with("a byte after the strip", [](std::vector<u8>& b) { b.push_back(0); });
    with("count beyond the widths", [](std::vector<u8>& b) { testgfx::PutU32(b, 4, 159); });
    cases.push_back({"157 glyphs", testgfx::FontBytes(testgfx::MakeFont(8, 6, 4, {}, 157))});
    with("count beyond the cap", [](std::vector<u8>& b) { testgfx::PutU32(b, 4, Font::kMaxGlyphs + 1); });
    with("huge count", [](std::vector<u8>& b) { testgfx::PutU32(b, 4, 0xFFFFFFFF); });
    // 300 glyphs of width 255 need 257 * 300 columns: more than 16-bit positions can hold.
    {
        // The length agrees with the header: 10 bytes, 300 widths, then 1 + 2 = 3 rows of 257 *
        // 300 = 77100 columns. That leaves the width, above 65535, as the reason for the refusal.
        std::vector<u8> b(10 + 300, 255);
        b[0] = 'T', b[1] = 'K', b[2] = 'R', b[3] = 'F';
        testgfx::PutU32(b, 4, 300);
        b[8] = 1, b[9] = 1;
        b.resize(b.size() + 3 * 257 * 300, 1);
        cases.push_back({"strip wider than 16 bits", b});
    }
    // Without this check a loader that refuses everything would pass the loop below.
    ASSERT_TRUE([&] {
        Font f;
        return LoadBytes(f, good);
    }());
    for (const Case& c : cases) {
        Font font;
        EXPECT_FALSE(LoadBytes(font, c.bytes)) << c.name;
        // A failed Load must leave the font empty, not half filled.
        EXPECT_EQ(font.GlyphCount(), 0u) << c.name;
        EXPECT_EQ(font.CharWidth(u'A'), 0u) << c.name;
    }
}

TEST(FontSet, LoadsTheThreeFilesInOrderAndStopsAtTheFirstFailure) {
    const std::string dir = testgfx::TempFolder("fonts");
    std::string error;
    ASSERT_TRUE(tools::WriteFont(testgfx::MakeFont(7, 5, 3), dir + "sml.fnt", &error)) << error;
    ASSERT_TRUE(tools::WriteFont(testgfx::MakeFont(13, 10, 6), dir + "big.fnt", &error)) << error;
    const String folder(testgfx::Utf16(dir).c_str());
    {
        FontSet fonts;
        EXPECT_FALSE(fonts.Load(folder));  // "std.fnt" is missing
        EXPECT_EQ(fonts.GetFont(0).LineHeight(), 7u);
        EXPECT_EQ(fonts.GetFont(2).GlyphCount(), 0u);  // never opened
    }
    ASSERT_TRUE(tools::WriteFont(testgfx::MakeFont(10, 8, 5), dir + "std.fnt", &error)) << error;
    FontSet fonts;
    EXPECT_TRUE(fonts.Load(folder));
    EXPECT_EQ(fonts.GetFont(1).LineHeight(), 10u);
    EXPECT_EQ(fonts.GetFont(2).LineHeight(), 13u);
    EXPECT_EQ(fonts.DefaultStyle(), TextStyle(1, 0xFFFF, 0, 255));
    {
        // The enclosing block closes the stream, so the four bytes have reached the file before
        // the next Load.
        std::ofstream broken(dir + "sml.fnt", std::ios::binary | std::ios::trunc);
        broken << "TKRX";
    }
    FontSet refused;
    EXPECT_FALSE(refused.Load(folder));
    EXPECT_EQ(refused.GetFont(1).GlyphCount(), 0u);
}

}  // namespace

namespace {

TEST(FontSet, TheGamesOwnFontsLoad) {
    FontSet fonts;
    // Load puts the file names straight after the folder, hence the added slash.
    ASSERT_TRUE(fonts.Load(String(testgfx::Utf16(std::string(TW_GAME_DIR) + "/").c_str())));
    for (i32 i = 0; i < 3; ++i) {
        EXPECT_GE(fonts.GetFont(i).GlyphCount(), 158u) << i;
        EXPECT_GT(fonts.GetFont(i).CharWidth(u'A'), 0u) << i;
        EXPECT_GT(fonts.GetFont(i).CharWidth(0x0416), 0u) << i;
    }
    // Small, standard and big, in that order.
    EXPECT_LT(fonts.GetFont(0).LineHeight(), fonts.GetFont(1).LineHeight());
    EXPECT_LT(fonts.GetFont(1).LineHeight(), fonts.GetFont(2).LineHeight());
}

}  // namespace
