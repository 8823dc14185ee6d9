/*
 * Checks the painters of the game's panels, buttons, bars and army cells, and the texts shown
 * beside them. PainterTest puts a bank of small sprites into the global TheSpriteStore and clears
 * image_ to grey; a test then calls a painter and samples pixels. Nearly all frame and button
 * sprites have a colour of their own, so a pixel tells what was drawn last there, and blended
 * values also show the order of the steps. Texts and fonts are global as well, so the tests that
 * fill them clear them at the end.
 */
#include "engine/gfx/painters.h"

#include <gtest/gtest.h>

#include "engine/gfx/blend.h"
#include "engine/gfx/display_texts.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/platform/text_table.h"
#include "engine/util/string.h"
#include "support/engine/gfx_fixtures.h"

namespace {

using testgfx::ByteStream;
using tools::SpriteImage;

constexpr u16 kBackground = 0x4208;
constexpr u16 kTile1 = 0x0101, kTile2 = 0x0202, kEdgeH = 0x0303, kEdgeV = 0x0404, kCorner = 0x0505, kOrnament = 0x0606,
              kPipOn = 0x0707, kPipOff = 0x0808, kIcon = 0x0909;
// Chosen apart from the frame sprites, so a button's icon can be told from its face.
constexpr SpriteId kIconSprite = 60;
constexpr SpriteId kPortrait = 785;  // creature 0 facing right; 1010 facing left

SpriteImage Solid(int w, int h, u16 colour, bool rle = false) {
    SpriteImage s(w, h, rle);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Set(x, y, colour);
    return s;
}

class PainterTest : public ::testing::Test {
protected:
    // Slot 0 of the store is shared by all the tests here; TearDown empties it again.
    void SetUp() override {
        tools::SpriteBankWriter w;
        w.Set(1, Solid(4, 4, kTile1));
        w.Set(2, Solid(4, 4, kTile2));
        w.Set(16, Solid(8, 7, kEdgeH));
        w.Set(23, Solid(7, 8, kEdgeV));
        w.Set(30, Solid(9, 9, kCorner));
        w.Set(36, Solid(64, 10, kOrnament));
        w.Set(37, Solid(50, 12, kOrnament));
        // The icon is stored run-length coded and has an anchor, unlike the tiles, so the centring
        // test can show that the anchor plays no part.
        SpriteImage icon = Solid(6, 4, kIcon, true);
        icon.anchorX = -3;
        icon.anchorY = -2;
        w.Set(int(kIconSprite), icon);
        w.Set(122 + 1, Solid(5, 5, kPipOn));
        w.Set(126 + 1, Solid(5, 5, kPipOff));
        // Numbered sprites give every pixel its own value, which lets a test tell which sprite
        // pixel reached a place on the screen.
        w.Set(int(kPortrait), testgfx::NumberedSprite(40, 30, false, 1000));
        w.Set(1010, testgfx::NumberedSprite(40, 30, false, 3000));
        w.Set(786, testgfx::NumberedSprite(10, 12, false, 5000));
        w.Set(1287, Solid(1, 1, 1));
        ByteStream bank(testgfx::BankBytes(w));
        ASSERT_TRUE(TheSpriteStore.LoadBank(0, bank));
        image_.Create(Size(200, 100));
        image_.Fill(kBackground);
    }
    void TearDown() override { TheSpriteStore.FreeBank(0); }

    u16 At(i32 x, i32 y) const { return image_.At(x, y); }

    Image16 image_;
};

TEST_F(PainterTest, Bevel) {
    // Rows blend by Blend256 and columns by Mix255, as the image's lines do, so one colour and
    // alpha need two expected values.
    const u16 lightRow = blend::Blend256(kBackground, 0xFFFF, 64);
    const u16 lightColumn = blend::Mix255(kBackground, 0xFFFF, 64);
    const u16 darkRow = blend::Blend256(kBackground, 0, 64);
    const u16 darkColumn = blend::Mix255(kBackground, 0, 64);
    // The rect covers x 10 to 19 and y 10 to 15. The rows run from 11 to 18 and leave the corners
    // alone. The columns start at 11 and, as vertical lines leave out their end, finish at 13.
    DrawBevel(image_, Rect(10, 10, 10, 6), 0);
    EXPECT_EQ(At(11, 10), lightRow);
    EXPECT_EQ(At(18, 10), lightRow);
    EXPECT_EQ(At(10, 11), lightColumn);
    EXPECT_EQ(At(10, 13), lightColumn);
    EXPECT_EQ(At(10, 14), kBackground);  // the column stops above its end row
    EXPECT_EQ(At(11, 15), darkRow);
    EXPECT_EQ(At(19, 11), darkColumn);
    for (const Point& corner : {Point(10, 10), Point(19, 10), Point(10, 15), Point(19, 15)})
        EXPECT_EQ(At(corner.x, corner.y), kBackground) << corner.x << "," << corner.y;
    EXPECT_EQ(At(12, 12), kBackground);

    // Pressed swaps light and dark and leaves the geometry as it is.
    DrawBevel(image_, Rect(30, 10, 10, 6), DRAW_PRESSED);
    EXPECT_EQ(At(31, 10), darkRow);
    EXPECT_EQ(At(31, 15), lightRow);
}

TEST_F(PainterTest, WindowFrame) {
    image_.Fill(0xFFFF);
    // The 9 x 9 corners stick out one pixel beyond the rect, from 9 to 17 and from 102 to 110
    // across. The shadow samples therefore start at 111 and 61, clear of them.
    DrawWindowFrame(image_, Rect(10, 10, 100, 50), 0, false);
    const u16 shadow = blend::Darken50(0xFFFF);
    // Shadows at (110, 15, 5, 50) and (15, 60, 95, 5).
    // (The corners cover the shadows' first pixels.)
    EXPECT_EQ(At(111, 15), shadow);
    EXPECT_EQ(At(114, 59), shadow);
    EXPECT_EQ(At(111, 14), 0xFFFF);
    EXPECT_EQ(At(115, 30), 0xFFFF);
    EXPECT_EQ(At(15, 61), shadow);
    EXPECT_EQ(At(109, 64), shadow);
    EXPECT_EQ(At(14, 61), 0xFFFF);
    EXPECT_EQ(At(50, 65), 0xFFFF);
    // Background, edges, corners at (9, 9), (102, 9), (9, 52) and (102, 52).
    EXPECT_EQ(At(50, 30), kTile1);
    EXPECT_EQ(At(50, 10), kEdgeH);
    EXPECT_EQ(At(50, 59), kEdgeH);
    EXPECT_EQ(At(10, 30), kEdgeV);
    EXPECT_EQ(At(109, 30), kEdgeV);
    for (const Point& c : {Point(9, 9), Point(102, 9), Point(9, 52), Point(102, 52)}) {
        EXPECT_EQ(At(c.x, c.y), kCorner) << c.x << "," << c.y;
        EXPECT_EQ(At(c.x + 8, c.y + 8), kCorner) << c.x << "," << c.y;
    }
    EXPECT_EQ(At(8, 9), 0xFFFF);
    EXPECT_EQ(At(28, 2), 0xFFFF);  // no ornaments

    // Ornaments are centred on x = 10 + 50 = 60: the 64-wide one starts at 60 - 32 = 28, above the
    // frame, and the 50-wide one at 60 - 25 = 35, with its last row (48 + 11 = 59) on the frame's
    // last row.
    DrawWindowFrame(image_, Rect(10, 10, 100, 50), 0, true);
    EXPECT_EQ(At(10 + 50 - 32, 2), kOrnament);
    EXPECT_EQ(At(10 + 50 - 33, 2), 0xFFFF);
    EXPECT_EQ(At(10 + 50 - 25, 48), kOrnament);

    // With no width or no height nothing may be drawn, not even corners or shadows, which have a
    // size of their own.
    Image16 untouched(Size(50, 50));
    DrawWindowFrame(untouched, Rect(10, 10, 0, 20), 0, true);
    DrawWindowFrame(untouched, Rect(10, 10, 20, 0), 0, true);
    for (u32 i = 0; i < 50 * 50; ++i) ASSERT_EQ(untouched.Pixels()[i], 0);
}

TEST_F(PainterTest, CentredSpritePlacesItsPixels) {
    // The 6 x 4 icon covers columns 7 to 12 and rows 3 to 6. At 63 its colour arrives unchanged;
    // lower values, such as 32 below, go through Blend64.
    DrawSpriteCentered(image_, kIconSprite, Rect(0, 0, 20, 10), 63);
    EXPECT_EQ(At(7, 3), kIcon);  // (10 - 3, 5 - 2), whatever the anchor
    EXPECT_EQ(At(12, 6), kIcon);
    EXPECT_EQ(At(6, 3), kBackground);
    DrawSpriteCentered(image_, kIconSprite, Rect(50, 0, 20, 10), 32);
    EXPECT_EQ(At(57, 3), blend::Blend64(kBackground, kIcon, 32));
}

TEST_F(PainterTest, ButtonFaces) {
    const Rect r(20, 20, 30, 20);
    struct Case {
        const char* name;
        void (*draw)(Image16&, Rect, u32, SpriteId);
        u32 state;
        u16 face;  // at an inner pixel away from the icon
        bool outlined;
        u16 icon;  // at the icon's centre
    };
    // The highlight tints the face before the icon is drawn, so the icon keeps its pure colour in
    // the highlighted cases.
    const u16 tint2 = blend::Blend256(kTile2, 0xFE00, 96);
    const u16 tint1 = blend::Blend256(kTile1, 0xFE00, 96);
    const Case cases[] = {
        {"raised", DrawRaisedIconButton, 0, kTile2, true, kIcon},
        {"raised highlighted", DrawRaisedIconButton, DRAW_HIGHLIGHTED, tint2, true, kIcon},
        {"raised disabled", DrawRaisedIconButton, DRAW_DISABLED, kTile1, true, blend::Blend64(kTile1, kIcon, 32)},
        {"icon", DrawIconButton, 0, kTile1, false, kIcon},
        {"icon highlighted", DrawIconButton, DRAW_HIGHLIGHTED, tint1, false, kIcon},
        {"icon disabled", DrawIconButton, DRAW_DISABLED, blend::Darken75(kTile1), false,
         blend::Blend64(blend::Darken75(kTile1), kIcon, 32)},
    };
    for (const Case& c : cases) {
        image_.Fill(kBackground);
        c.draw(image_, r, c.state, kIconSprite);
        // The first sample lies inside the bevel and left of the icon, which covers x 32 to 37.
        // The last two lie one pixel outside the rect, where the raised button alone draws its
        // black outline.
        EXPECT_EQ(At(24, 24), c.face) << c.name;
        EXPECT_EQ(At(35, 30), c.icon) << c.name;
        EXPECT_EQ(At(19, 30), c.outlined ? 0 : kBackground) << c.name;
        EXPECT_EQ(At(50, 19), c.outlined ? 0 : kBackground) << c.name;
    }
}

TEST_F(PainterTest, ProgressBars) {
    struct Case {
        const char* name;
        bool vertical;
        i32 value, maximum;
        i32 filled;
    };
    // The filled length is value * length / maximum, rounded down and held between 0 and the
    // length: 99 * 50 / 100 = 49, while 400 of 250 stops at 50.
    const Case cases[] = {
        {"half", false, 125, 250, 25},
        {"full", false, 250, 250, 50},
        {"above the maximum", false, 400, 250, 50},
        {"empty", false, 0, 100, 0},
        {"below 0", false, -5, 100, 0},
        {"rounded down", false, 99, 100, 49},
        {"vertical", true, 50, 100, 10},
        {"vertical below 0", true, -1, 100, 0},
    };
    const u16 colour = 0xF800, dim = blend::Darken50(0xF800);
    for (const Case& c : cases) {
        image_.Fill(kBackground);
        const Rect r = c.vertical ? Rect(10, 10, 6, 20) : Rect(10, 10, 50, 6);
        DrawProgressBar(image_, c.vertical, r, colour, c.value, c.maximum);
        i32 filled = 0;
        if (c.vertical) {
            for (i32 y = 11; y < 29; ++y) filled += At(12, y) == colour;
            EXPECT_EQ(At(12, 28), c.filled ? colour : dim) << c.name;  // from the bottom
        } else {
            for (i32 x = 11; x < 59; ++x) filled += At(x, 12) == colour;
            EXPECT_EQ(At(11, 12), c.filled ? colour : dim) << c.name;  // from the left
        }
        // Interior pixels only: the two ends lie under the edges.
        EXPECT_EQ(filled, c.filled == 0 ? 0 : c.filled - 1 - (c.filled == (c.vertical ? 20 : 50))) << c.name;
    }
    image_.Fill(kBackground);
    // Value 10 of 100 fills 5 of the 50 columns, so the left edge is blended over the bright
    // colour and the right edge over the dim one.
    DrawProgressBar(image_, false, Rect(10, 10, 50, 6), colour, 10, 100);
    EXPECT_EQ(At(10, 10), blend::Blend256(colour, 0xFFFF, 48));
    EXPECT_EQ(At(59, 15), blend::Blend256(dim, 0, 48));
    EXPECT_EQ(At(10, 15), colour);  // corner left alone
    // The side columns reach the row above the bottom edge, even on a bar 3 pixels high.
    EXPECT_EQ(At(10, 14), blend::Mix255(colour, 0xFFFF, 48));
    EXPECT_EQ(At(59, 14), blend::Mix255(dim, 0, 48));
    image_.Fill(kBackground);
    DrawProgressBar(image_, false, Rect(10, 10, 62, 3), colour, 62, 62);
    EXPECT_EQ(At(10, 11), blend::Mix255(colour, 0xFFFF, 48));
    EXPECT_EQ(At(71, 11), blend::Mix255(colour, 0, 48));
}

TEST_F(PainterTest, SpellPips) {
    // Each pip takes 12 pixels and the group is centred on x = 50: three start at 50 - 18 = 32, a
    // single one at 50 - 6 = 44. The sprite is 5 wide, so the last pip ends at 60.
    DrawSpellPips(image_, Rect(0, 5, 100, 20), 2, 1, 2);
    // Three pips at x = 32, 44 and 56; the first two filled.
    EXPECT_EQ(At(32, 5), kPipOn);
    EXPECT_EQ(At(44, 5), kPipOn);
    EXPECT_EQ(At(56, 5), kPipOff);
    EXPECT_EQ(At(31, 5), kBackground);
    EXPECT_EQ(At(61, 5), kBackground);
    image_.Fill(kBackground);
    DrawSpellPips(image_, Rect(0, 5, 100, 20), 0, 1, 0);
    EXPECT_EQ(At(44, 5), kPipOff);
}

TEST_F(PainterTest, PortraitsFitTheCellWithoutCuttingTheFigure) {
    // Sprite pixel (x, y) of the right-facing portrait is 1000 + x + 40 y, left-facing 3000 + ...:
    // 40 opaque columns do not fit a 30-wide cell, so every cell pixel (i, j) shows the figure's
    // pixel (i * 40 / 30, j * 40 / 30).
    DrawCreaturePortrait(image_, Rect(10, 10, 30, 20), 0, false);
    // Cell pixel (29, 19) reads column 29 * 40 / 30 = 38 and row 19 * 40 / 30 = 25, both rounded
    // down.
    EXPECT_EQ(At(10, 10), 1000);
    EXPECT_EQ(At(39, 29), 1000 + 38 + 40 * 25);  // the right edge is there, the left too
    EXPECT_EQ(At(40, 10), kBackground);
    EXPECT_EQ(At(10, 30), kBackground);  // cut to the rect's height
    DrawCreaturePortrait(image_, Rect(100, 10, 30, 40), 0, true);
    EXPECT_EQ(At(100, 10), 3000);
    // At this scale the 30 rows need 23 on the screen, from 10 to 32, because 22 * 40 / 30 = 29 is
    // the last row of the sprite. Nothing is stretched to fill the rest of the rect.
    EXPECT_EQ(At(129, 32), 3000 + 38 + 40 * 29);  // the figure's last row
    EXPECT_EQ(At(129, 33), kBackground);
    EXPECT_EQ(At(130, 10), kBackground);
    // Narrower than the rect: centred.
    image_.Fill(kBackground);
    // The 10-wide sprite keeps its size and starts at (30 - 10) / 2 = 10, at the top of the cell.
    DrawCreaturePortrait(image_, Rect(0, 0, 30, 30), 1, false);
    EXPECT_EQ(At(10, 0), 5000);
    EXPECT_EQ(At(9, 0), kBackground);
}

TEST_F(PainterTest, AFigureInAWideBoxIsCentredInTheCell) {
    // A 44-wide box with the figure in columns 12..31 (20 wide): it fits the 30-wide cell whole,
    // centred (box columns 7..36 shown), at its own size.
    tools::SpriteBankWriter w;
    // The unset columns count as clear, and the fit is decided by the 20 opaque columns, not by
    // the 44 of the box. The figure then starts at 20 + (30 - 20) / 2 = 25.
    SpriteImage s(44, 10, true);
    for (int y = 0; y < 10; ++y)
        for (int x = 12; x < 32; ++x) s.Set(x, y, u16(100 + x));
    w.Set(int(kPortrait), s);
    ByteStream bank(testgfx::BankBytes(w));
    // Takes the place of the bank from SetUp, so this portrait is the one sprite to draw until
    // TearDown.
    ASSERT_TRUE(TheSpriteStore.LoadBank(0, bank));
    DrawCreaturePortrait(image_, Rect(20, 20, 30, 30), 0, false);
    EXPECT_EQ(At(25, 20), 112);  // the figure's first column
    EXPECT_EQ(At(44, 29), 131);  // its last
    EXPECT_EQ(At(24, 20), kBackground);
    EXPECT_EQ(At(45, 20), kBackground);
}

TEST_F(PainterTest, ArmyCells) {
    // Creature -1 means an empty cell. The second value below shows the order: black fill first,
    // then the bevel's light row over it.
    DrawArmySlot(image_, Rect(10, 10, 44, 40), -1, 0, 2);
    EXPECT_EQ(At(20, 20), blend::Blend256(kBackground, 0, 32));
    EXPECT_EQ(At(11, 10), blend::Blend256(blend::Blend256(kBackground, 0, 32), 0xFFFF, 64));

    // 44 - 2 * 2 = 40 columns hold the portrait unscaled, so screen row 20 is sprite row 20 - 12 =
    // 8 and row 39 is sprite row 27.
    DrawArmySlot(image_, Rect(60, 10, 44, 40), 0, 7, 2);
    // The portrait inset by 2: the right-facing 40-wide portrait in 40 columns from its left.
    EXPECT_EQ(At(62, 12), 1000);
    EXPECT_EQ(At(62, 20), 1000 + 40 * 8);
    // The bottom strip is darkened over the portrait.
    EXPECT_EQ(At(62, 39), blend::Darken50(u16(1000 + 40 * 27)));

    image_.Fill(kBackground);
    // In this variant an empty cell is darkened by Darken75 instead of receiving the black fill.
    DrawArmySlotEx(image_, Rect(10, 10, 44, 40), -1, 0, 2, 0, false, false);
    EXPECT_EQ(At(20, 20), blend::Darken75(kBackground));
    DrawArmySlotEx(image_, Rect(60, 10, 44, 40), 0, 7, 2, 0, true, true);
    EXPECT_EQ(At(70, 20), blend::Blend256(kBackground, 0x8410, 32));  // no portrait
    const u16 cell = blend::Blend256(kBackground, 0x8410, 32);
    const u16 edge = blend::Blend256(cell, 0xFFFF, 64);
    // Blending depends on order, so this value fixes it for the top row: fill, light bevel, then
    // 0x001F, then 0xFFE0, the last three at alpha 64.
    EXPECT_EQ(At(70, 10), blend::Blend256(blend::Blend256(edge, 0x001F, 64), 0xFFE0, 64));
}

TEST(DisplayTexts, ArmySizeBuckets) {
    // Both sides of every limit are listed: a new bucket begins at 5, 10, 20, 50, 100, 250 and
    // 500. Negative counts fall into bucket 0 and there is no bucket above 7.
    const std::pair<i32, i32> cases[] = {{0, 0},   {4, 0},   {5, 1},   {9, 1},       {10, 2},  {19, 2},
                                         {20, 3},  {49, 3},  {50, 4},  {99, 4},      {100, 5}, {249, 5},
                                         {250, 6}, {499, 6}, {500, 7}, {1 << 30, 7}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(ArmySizeBucket(c.first), c.second) << c.first;
}

TEST(DisplayTexts, Resources) {
    // Each entry is "#I", four hex digits for 0x0507 plus the index, and the amount, so index 6
    // gives 050D followed by 2. Zero amounts are left out, negative ones are kept, and a list with
    // no entries becomes "-". The list adds two spaces after each entry, while FormatResource adds
    // none.
    const i32 some[7] = {0, 5, 0, 0, 0, 0, 2};
    EXPECT_TRUE(FormatResources(some) == u"#I05085  #I050D2  ");
    const i32 none[7] = {};
    EXPECT_TRUE(FormatResources(none) == u"-");
    const i32 negative[7] = {-20, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(FormatResources(negative) == u"#I0507-20  ");
    EXPECT_TRUE(FormatResource(3, 1500) == u"#I050A1500");
}

// Fills the game's text table from a language file whose text n is "t<n>".
void LoadNumberedTexts(u16 count) {
    // The bytes are a 16-bit count, then for each text a 32-bit length and its characters in two
    // bytes each, low byte first. The length counts characters, not bytes.
    std::vector<u8> bytes = {u8(count), u8(count >> 8)};
    for (u32 n = 0; n < count; ++n) {
        const std::string t = "t" + std::to_string(n);
        for (int k = 0; k < 4; ++k) bytes.push_back(u8(t.size() >> (8 * k)));
        for (char ch : t) bytes.push_back(u8(ch)), bytes.push_back(0);
    }
    TheTextTable.Clear();
    TheTextTable.LoadBytes(bytes.data(), u32(bytes.size()));
}

TEST_F(PainterTest, TextButtons) {
    LoadNumberedTexts(10);
    ByteStream font(testgfx::FontBytes(testgfx::MakeFont(8, 6, 6)));
    // The label is drawn with font 1 of the global set, so that font has to be loaded before the
    // button is drawn.
    ASSERT_TRUE(TheFontSet.GetFont(1).Load(font));
    const Rect r(20, 20, 40, 20);
    // "t5" measures 14 x 8: centred at (20 + 20 - 7, 20 + 10 - 4); the first glyph's text at +1.
    DrawTextButton(image_, r, 0, 5);
    EXPECT_EQ(At(34, 27), 0xFFE0);
    EXPECT_EQ(At(33, 26), 0x0000);  // border 0
    EXPECT_EQ(At(22, 22), kTile2);
    EXPECT_EQ(At(19, 30), 0);  // outline
    image_.Fill(kBackground);
    DrawTextButton(image_, r, DRAW_DISABLED, 5);
    // A disabled button mixes its label half into the face and takes the other tile.
    EXPECT_EQ(At(34, 27), blend::Mix255(kTile1, 0xC618, 128));
    EXPECT_EQ(At(22, 22), kTile1);
    image_.Fill(kBackground);
    // Text 0 means no label although the table has a "t0", so the face shows where the glyph was.
    DrawTextButton(image_, r, 0, 0);  // no label
    EXPECT_EQ(At(34, 27), kTile2);
    TheFontSet.GetFont(1).Free();
    TheTextTable.Clear();
}

TEST(DisplayTexts, CreatureCountsAndLabels) {
    LoadNumberedTexts(700);
    // Mode 1 names the size bucket, text 614 + bucket: 12 is in bucket 2 and gives 616, 500 in
    // bucket 7 gives 621. Mode 2 writes the number and mode 0 hides it.
    EXPECT_TRUE(FormatCreatureCount(12, 1) == u"t616");
    EXPECT_TRUE(FormatCreatureCount(500, 1) == u"t621");
    EXPECT_TRUE(FormatCreatureCount(12, 2) == u"12");
    EXPECT_TRUE(FormatCreatureCount(12, 0) == u"?");
    // The label is the count in the same mode, a space and the creature's name: text 641 for
    // creature 3 and text 632 for creature 0. All these numbers lie below the 700 texts loaded.
    EXPECT_TRUE(FormatCreatureLabel(3, 4, 1) == u"t614 t641");
    EXPECT_TRUE(FormatCreatureLabel(0, 250, 2) == u"250 t632");
    TheTextTable.Clear();
}

}  // namespace
