// The engine's own files written byte by byte from their layouts and read by the game's loaders:
// vrk.cfg, the language file, a font and a sprite bank. Every value the file holds is checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/font.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/settings.h"
#include "engine/platform/text_table.h"
#include "support/engine/byte_writer.h"
#include "support/engine/temp_folder.h"

namespace {

std::u16string S(const String& s) { return std::u16string(s.Chars(), s.Length()); }

// Every one of the thirteen options set away from its default.
TEST(GoldenFiles, SettingsFileSetsEveryOption) {
    ByteWriter w;
    w.Raw("// options\r\n")
        .Raw("LANGUAGE_FILE = texts/en.lng\r\n")
        .Raw("SHOW_OVERLAND_GRID=ON\n")
        .Raw("SHOW_COMBAT_GRID=OFF\n")
        .Raw("ENDTURN_CONFIRM=off\n")
        .Raw("LEFTHANDER_MODE=On\n")
        .Raw("SURVEY_MAP_FILTRATION=OFF\n")
        .Raw("SURVEY_MAP_SCALE=5\n")
        .Raw("TP_PATH_LENGTH=ON\n")
        .Raw("HELP_MODE=BTN_PROG1\n")
        .Raw("HAND_MODE=BTN_PROG2\n")
        .Raw("SURVEY_MODE=BTN_ENTER\n")
        .Raw("MINIMIZE_APP=BTN_PROG6\n")
        .Raw("MAKE_SCREENSHOT=BTN_RIGHT\n");
    TempFolder dir;
    ASSERT_TRUE(dir.Write("vrk.cfg", w.Text()));
    Settings s;
    ASSERT_TRUE(s.Load(dir.Folder()));
    EXPECT_EQ(S(s.languageFile), u"texts/en.lng");
    EXPECT_TRUE(s.overlandGrid);
    EXPECT_FALSE(s.combatGrid);
    EXPECT_FALSE(s.confirmEndTurn);
    EXPECT_TRUE(s.leftHander);
    EXPECT_FALSE(s.surveyFiltering);
    EXPECT_EQ(s.surveyScale, 2);
    EXPECT_TRUE(s.pathLength);
    EXPECT_EQ(s.helpButton, 5);
    EXPECT_EQ(s.handButton, 6);
    EXPECT_EQ(s.surveyButton, 0);
    EXPECT_EQ(s.minimizeButton, 10);
    EXPECT_EQ(s.screenshotButton, 4);
}

// u16 count; per text u32 length and the UTF-16 units.
TEST(GoldenFiles, LanguageFileGivesEveryTextByNumber) {
    ByteWriter w;
    w.U16(4);
    w.U32(5).Units(u"Gold!");
    w.U32(0);
    w.U32(3).Units(u"\u0416%d");
    w.U32(1).Units(u"x");
    TextTable table;
    table.LoadBytes(w.Bytes().data(), static_cast<u32>(w.Size()));
    ASSERT_EQ(table.Count(), 4u);
    EXPECT_EQ(S(table.Get(0)), u"Gold!");
    EXPECT_EQ(S(table.Get(1)), u"");
    EXPECT_EQ(S(table.Get(2)), u"\u0416%d");
    EXPECT_EQ(S(table.Get(3)), u"x");
}

// "TKRF", u32 glyph count, byte line height, byte ascent, one width byte per glyph, then the
// strip of (H + 2) rows of W bytes, W the sum of (width + 2).
TEST(GoldenFiles, FontFileGivesGlyphsStripAndMetrics) {
    const u32 kGlyphs = 158, kHeight = 3, kAscent = 2;
    auto widthOf = [](u32 i) { return static_cast<u32>(1 + i % 5); };
    ByteWriter w;
    w.Raw("TKRF").U32(kGlyphs).U8(kHeight).U8(kAscent);
    u32 stripWidth = 0;
    for (u32 i = 0; i < kGlyphs; ++i) {
        w.U8(widthOf(i));
        stripWidth += widthOf(i) + 2;
    }
    auto pixelOf = [](u32 x, u32 y) { return static_cast<u32>((x * 7 + y * 3) % 4); };
    for (u32 y = 0; y < kHeight + 2; ++y)
        for (u32 x = 0; x < stripWidth; ++x) w.U8(pixelOf(x, y));
    TempFolder dir;
    ASSERT_TRUE(dir.Write("std.fnt", w.Text()));
    Font font;
    ASSERT_TRUE(font.Load(dir.Path("std.fnt")));
    EXPECT_EQ(font.GlyphCount(), kGlyphs);
    EXPECT_EQ(font.LineHeight(), kHeight);
    EXPECT_EQ(font.Ascent(), kAscent);
    u32 x = 0;
    for (u32 i = 0; i < kGlyphs; ++i) {
        EXPECT_EQ(font.GetGlyph(i).x, x) << "glyph " << i;
        EXPECT_EQ(font.GetGlyph(i).width, widthOf(i)) << "glyph " << i;
        x += widthOf(i) + 2;
    }
    ASSERT_EQ(font.Strip().Width(), stripWidth);
    ASSERT_EQ(font.Strip().Height(), kHeight + 2);
    u32 wrong = 0;
    for (u32 y = 0; y < kHeight + 2; ++y)
        for (u32 px = 0; px < stripWidth; ++px)
            if (font.Strip().Pixels()[y * stripWidth + px] != pixelOf(px, y)) ++wrong;
    EXPECT_EQ(wrong, 0u) << "strip pixels differ";
    EXPECT_EQ(font.Palette()[0], 0);
    EXPECT_EQ(font.Palette()[1], 0xFFFF);
    EXPECT_EQ(font.Palette()[2], 0x4208);
    EXPECT_EQ(font.Palette()[3], 0x4208);
    EXPECT_EQ(font.GlyphIndex(u'A'), 33);
    EXPECT_EQ(font.GlyphIndex(u'\u0410'), 94);
}

// Header {u32, u32 count, u32 block bytes, u32}, the block, 16 skipped bytes, then 13-byte
// records {flags, u32 offset in words, u16 width, u16 height, i16 anchor x, i16 anchor y}.
TEST(GoldenFiles, SpriteBankGivesRecordsAndPixels) {
    // Sprite 0: plain 2 x 2 at word 0. Sprite 1: run-length 3 x 2 at word 4, kind 5:
    // row 0 skips 1 and shows 2 pixels, row 1 shows nothing.
    ByteWriter block;
    block.U16(0x1111).U16(0x2222).U16(0x3333).U16(0x4444);
    block.U16(4).U16(0x8000 | 1 << 8 | 2).U16(0xF800).U16(0x07E0).U16(0x8000);
    ByteWriter w;
    w.U32(0xDEADBEEF).U32(2).U32(static_cast<u32>(block.Size())).U32(0x12345678);
    w.Raw(block.Bytes());
    for (int i = 0; i < 16; ++i) w.U8(0xAA);
    w.U8(0).U32(0).U16(2).U16(2).S16(-5).S16(-10);
    w.U8(1 | 5 << 1).U32(4).U16(3).U16(2).S16(7).S16(-1);
    TempFolder dir;
    ASSERT_TRUE(dir.Write("game.gfx", w.Text()));
    std::unique_ptr<FileStream> in(FileStream::OpenRead(dir.Path("game.gfx")));
    ASSERT_TRUE(in);
    SpriteBank bank;
    ASSERT_TRUE(bank.Load(*in)) << bank.LastError();
    ASSERT_EQ(bank.Count(), 2u);
    EXPECT_EQ(bank.BlockBytes(), block.Size());
    const SpriteInfo* plain = bank.Info(0);
    EXPECT_FALSE(plain->IsRunLength());
    EXPECT_EQ(plain->Kind(), 0u);
    EXPECT_EQ(plain->offset, 0u);
    EXPECT_EQ(plain->width, 2);
    EXPECT_EQ(plain->height, 2);
    EXPECT_EQ(plain->anchorX, -5);
    EXPECT_EQ(plain->anchorY, -10);
    const SpriteInfo* rle = bank.Info(1);
    EXPECT_TRUE(rle->IsRunLength());
    EXPECT_EQ(rle->Kind(), 5u);
    EXPECT_EQ(rle->offset, 4u);
    EXPECT_EQ(rle->width, 3);
    EXPECT_EQ(rle->height, 2);
    EXPECT_EQ(rle->anchorX, 7);
    EXPECT_EQ(rle->anchorY, -1);
    const u16 words[] = {0x1111, 0x2222, 0x3333, 0x4444, 4, 0x8102, 0xF800, 0x07E0, 0x8000};
    for (u32 i = 0; i < 9; ++i) EXPECT_EQ(bank.Data(*plain)[i], words[i]) << "word " << i;

    // Drawn, the sprites show exactly the file's pixels at their anchors.
    Image16 target(Size(20, 20));
    target.Fill(0);
    SpriteStore::Blit(*plain, bank.Data(*plain), target, Rect(0, 0, 2, 2), 10, 12);
    EXPECT_EQ(target.At(5, 2), 0x1111);
    EXPECT_EQ(target.At(6, 2), 0x2222);
    EXPECT_EQ(target.At(5, 3), 0x3333);
    EXPECT_EQ(target.At(6, 3), 0x4444);
    SpriteStore::Blit(*rle, bank.Data(*rle), target, Rect(0, 0, 3, 2), 0, 10);
    EXPECT_EQ(target.At(7, 9), 0);
    EXPECT_EQ(target.At(8, 9), 0xF800);
    EXPECT_EQ(target.At(9, 9), 0x07E0);
    EXPECT_EQ(target.At(8, 10), 0);
}

}  // namespace
