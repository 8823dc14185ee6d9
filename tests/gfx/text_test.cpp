#include <gtest/gtest.h>

#include <cstring>

#include "engine/gfx/blend.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/markup.h"
#include "engine/gfx/sprite_store.h"
#include "engine/util/string.h"
#include "support/engine/gfx_fixtures.h"

namespace {

using testgfx::ByteStream;

constexpr u16 kBackground = 0x0841;
constexpr u16 kWhite = 0xFFFF;
constexpr u16 kIconColour = 0x07E0;
constexpr SpriteId kIcon = 1287;  // "#I0507"
constexpr TextStyle kNoBorder{1, kWhite, kTransparentKey, 255};

TEST(Markup, Escapes) {
    struct Case {
        const char16_t* text;
        u32 consumed;  // 0: an ordinary character
        TextStyle want;
        i32 icon;
    };
    const TextStyle start{1, 0x1111, 0x2222, 200};
    const Case cases[] = {
        {u"#FFD0Gold", 5, {1, 0xF680, 0x2222, 200}, -1},
        {u"#FFFF", 5, {1, 0xF79E, 0x2222, 200}, -1},
        {u"#BF0F", 5, {1, 0x1111, 0xF01E, 200}, -1},
        {u"#A8Qa", 4, {1, 0x1111, 0x2222, 128}, -1},  // Q counts as 0
        {u"#AFF", 4, {1, 0x1111, 0x2222, 255}, -1},
        {u"#S2x", 3, {2, 0x1111, 0x2222, 200}, -1},
        {u"#S0", 3, {0, 0x1111, 0x2222, 200}, -1},
        {u"#S3x", 3, start, -1},  // no font 3: ignored
        {u"#SFx", 3, start, -1},
        {u"#I0507", 6, start, 1287},
        {u"#Ia5zz", 6, start, 0x0500},  // lower case and other letters read as 0
        {u"#Xyz", 1, start, -1},        // only the '#' goes
        {u"#f123", 1, start, -1},
        {u"##", 1, start, -1},
        {u"#", 1, start, -1},
        {u"\rA", 1, start, -1},
        {u"#F12", 4, start, -1},  // cut short by the end: consumed, no effect
        {u"#I05", 4, start, -1},
        {u"#A", 2, start, -1},
        {u"A#F000", 0, start, -1},
        {u"\n", 0, start, -1},
    };
    for (const Case& c : cases) {
        const std::u16string text(c.text);
        const char16_t* cursor = text.data();
        TextStyle style = start;
        i32 icon = 99;
        const bool escape = ParseMarkup(cursor, text.data() + text.size(), icon, style);
        EXPECT_EQ(escape, c.consumed != 0) << std::string(text.begin(), text.end());
        EXPECT_EQ(u32(cursor - text.data()), c.consumed) << std::string(text.begin(), text.end());
        EXPECT_EQ(style, c.want) << std::string(text.begin(), text.end());
        EXPECT_EQ(icon, c.icon) << std::string(text.begin(), text.end());
    }
}

// Fonts 0, 1 and 2 with advances 4, 6 and 8, line heights 6, 8 and 12, ascents 4, 6 and 9;
// every glyph cell is a solid text block in a border ring. Bank 0 holds the icon 1287: 5 x 4.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load(0, testgfx::MakeFont(6, 4, 4)));
        ASSERT_TRUE(Load(1, testgfx::MakeFont(8, 6, 6)));
        ASSERT_TRUE(Load(2, testgfx::MakeFont(12, 9, 8)));
        tools::SpriteBankWriter writer;
        tools::SpriteImage icon(5, 4, true);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) icon.Set(x, y, kIconColour);
        writer.Set(int(kIcon), icon);
        ByteStream stream(testgfx::BankBytes(writer));
        ASSERT_TRUE(TheSpriteStore.LoadBank(0, stream));
        image_.Create(Size(120, 60));
        image_.Fill(kBackground);
    }
    void TearDown() override {
        TheSpriteStore.FreeBank(0);
        for (i32 i = 0; i < 3; ++i) TheFontSet.GetFont(i).Free();
    }

    static bool Load(i32 font, const tools::FontData& data) {
        ByteStream stream(testgfx::FontBytes(data));
        return TheFontSet.GetFont(font).Load(stream);
    }

    i32 Width(const char16_t* text, TextStyle style = kNoBorder) {
        return TheFontSet.MeasureLine(style, String(text)).width;
    }

    u32 Count(u16 colour, Rect area) const {
        u32 n = 0;
        for (i32 y = area.y; y < area.y + area.height; ++y)
            for (i32 x = area.x; x < area.x + area.width; ++x) n += image_.At(x, y) == colour;
        return n;
    }

    Image16 image_;
};

TEST_F(TextTest, MeasuringOneLine) {
    struct Case {
        const char16_t* text;
        i32 width, height;
    };
    const Case cases[] = {
        {u"", 2, 8},
        {u"AB", 14, 8},
        {u"A B", 20, 8},
        {u"#S2AB", 18, 8},  // the height is that of the font the line starts in
        {u"A#S0B", 12, 8},
        {u"#Xyz", 2 + 6 * 3, 8},
        {u"#I0507A", 2 + 5 + 6, 8},
        {u"#IFFFFA", 2 + 6, 8},  // a missing icon has no width
        {u"A\nB\r", 14, 8},      // a line feed has no glyph
        {u"~\x00e9", 2, 8},      // nor have these
    };
    for (const Case& c : cases) {
        TextStyle style = kNoBorder;
        const Size got = TheFontSet.MeasureLine(style, String(c.text));
        EXPECT_EQ(got, Size(c.width, c.height)) << std::string(c.text, c.text + String::TextLength(c.text));
    }
    TextStyle small{0, kWhite, 0, 255};
    EXPECT_EQ(TheFontSet.MeasureLine(small, String(u"AB")), Size(10, 6));
}

TEST_F(TextTest, DrawLineColoursGlyphsAndKeepsTheMarkupInTheStyle) {
    TextStyle style{1, kWhite, 0, 255};
    TheFontSet.DrawLine(style, image_, Point(10, 10), String(u"#FFD0Gold"));
    EXPECT_EQ(style.colour, 0xF680);
    // 'G' at the pen: border ring from (10, 10), text inside; each next glyph 6 further right.
    EXPECT_EQ(image_.At(10, 10), 0x0000);
    EXPECT_EQ(image_.At(11, 11), 0xF680);
    EXPECT_EQ(image_.At(15, 18), 0xF680);
    EXPECT_EQ(image_.At(11 + 18, 11), 0xF680);  // 'd'
    EXPECT_EQ(image_.At(10 + 25, 11), 0x0000);  // right border of 'd'
    EXPECT_EQ(image_.At(10 + 26, 11), kBackground);
    EXPECT_EQ(image_.At(9, 11), kBackground);
}

TEST_F(TextTest, FontsShareOneBaseline) {
    TextStyle style = kNoBorder;
    TheFontSet.DrawLine(style, image_, Point(10, 20), String(u"A#S2B"));
    // Font 1 (ascent 6) at the top; font 2 (ascent 9) three rows higher.
    EXPECT_EQ(image_.At(11, 21), kWhite);
    EXPECT_EQ(image_.At(11, 20), kBackground);  // no border
    EXPECT_EQ(image_.At(17, 18), kWhite);
    EXPECT_EQ(image_.At(17, 17), kBackground);
    EXPECT_EQ(image_.At(17 + 7, 18 + 11), kWhite);
    EXPECT_EQ(style.font, 2);
}

TEST_F(TextTest, SpacesLineFeedsAndUnknownCharactersOnlyAdvanceOrNothing) {
    TextStyle style = kNoBorder;
    TheFontSet.DrawLine(style, image_, Point(0, 0), String(u" \n~A"));
    EXPECT_EQ(Count(kWhite, image_.Bounds()), 6u * 8);
    EXPECT_EQ(image_.At(7, 1), kWhite);  // 'A' after the space's advance only
    EXPECT_EQ(image_.At(6, 1), kBackground);
}

TEST_F(TextTest, AlphaAppliesToGlyphsAndIcons) {
    TextStyle style = kNoBorder;
    TheFontSet.DrawLine(style, image_, Point(0, 0), String(u"#A8QaX"));
    EXPECT_EQ(style.alpha, 128);
    EXPECT_EQ(image_.At(1, 1), blend::Mix255(kBackground, kWhite, 128));  // 'a', the Q consumed
    EXPECT_EQ(Count(blend::Mix255(kBackground, kWhite, 128), image_.Bounds()), 2u * 48);

    TextStyle faded = kNoBorder;
    faded.alpha = 128;
    TheFontSet.DrawLine(faded, image_, Point(0, 30), String(u"#I0507"));
    EXPECT_EQ(image_.At(1, 32), blend::Blend64(kBackground, kIconColour, 32));
}

TEST_F(TextTest, IconsSitInTheLine) {
    TextStyle style = kNoBorder;
    TheFontSet.DrawLine(style, image_, Point(20, 20), String(u"#I0507A#IFFFF"));
    // One pixel right of the pen, two below the line's top.
    EXPECT_EQ(Count(kIconColour, image_.Bounds()), 20u);
    EXPECT_EQ(image_.At(21, 22), kIconColour);
    EXPECT_EQ(image_.At(25, 25), kIconColour);
    EXPECT_EQ(image_.At(20, 22), kBackground);
    // The text continues after the icon's width.
    EXPECT_EQ(image_.At(26, 21), kWhite);
    EXPECT_EQ(image_.At(31, 28), kWhite);
    EXPECT_EQ(Count(kWhite, image_.Bounds()), 48u);
}

TEST_F(TextTest, AlignedInARect) {
    struct Case {
        u32 flags;
        Point first;  // where the first glyph's cell starts
    };
    // "A" measures 8 x 8 in a 100 x 20 box at (4, 6).
    const Case cases[] = {
        {0, {4 + 50 - 4, 6 + 10 - 4}},
        {ALIGN_LEFT | ALIGN_TOP, {4, 6}},
        {ALIGN_RIGHT | ALIGN_BOTTOM, {4 + 100 - 8, 6 + 20 - 8}},
    };
    for (const Case& c : cases) {
        image_.Fill(kBackground);
        TextStyle style = kNoBorder;
        TheFontSet.DrawLine(style, image_, Point(99, 99), String(u"A"), Rect(4, 6, 100, 20), c.flags);
        EXPECT_EQ(image_.At(c.first.x + 1, c.first.y + 1), kWhite) << c.flags;
        EXPECT_EQ(image_.At(c.first.x, c.first.y + 1), kBackground) << c.flags;
        EXPECT_EQ(image_.At(c.first.x + 1, c.first.y), kBackground) << c.flags;
    }
    // The default style draws white on a black border and stays as it was.
    TheFontSet.DrawLineDefault(image_, Point(0, 40), String(u"#F00FA"));
    EXPECT_EQ(image_.At(0, 40), 0x0000);
    EXPECT_EQ(TheFontSet.DefaultStyle(), TextStyle(1, 0xFFFF, 0, 255));
}

TEST_F(TextTest, WrappedHeights) {
    struct Case {
        const char16_t* text;
        i32 width;
        i32 height;
    };
    const Case cases[] = {
        {u"", 50, 0},
        {u"one two three", 50, 22},
        {u"one two three", 200, 11},
        {u"abcdefghij", 30, 33},
        {u"A\nB", 100, 22},
        {u"A\n", 100, 11},
        {u"\n", 100, 11},
        {u"\n\n", 100, 22},
        {u"W", 1, 11},  // a line keeps its first character
        {u"#FFFFW", 1, 11},
    };
    for (const Case& c : cases) {
        const String text(c.text);
        image_.Fill(kBackground);
        EXPECT_EQ(TheFontSet.DrawWrapped(kNoBorder, image_, text, Rect(0, 0, c.width, 0)), c.height)
            << std::string(c.text, c.text + text.Length());
        const Size measured = TheFontSet.MeasureWrapped(text, c.width, kNoBorder);
        EXPECT_EQ(measured, text.IsEmpty() ? Size(0, 0) : Size(c.width, c.height))
            << std::string(c.text, c.text + text.Length());
    }
}

TEST_F(TextTest, WrappingBreaksAtSpacesOrBeforeTheCharacterThatDoesNotFit) {
    // Without a border each drawn glyph leaves exactly 6 x 8 text pixels; lines are 11 apart.
    auto glyphsOnLine = [&](i32 line) { return Count(kWhite, Rect(0, 11 * line, 120, 11)) / 48; };
    EXPECT_EQ(TheFontSet.DrawWrapped(kNoBorder, image_, String(u"one two three"), Rect(0, 0, 50, 0)), 22);
    EXPECT_EQ(glyphsOnLine(0), 6u);  // "one two": the space is not drawn
    EXPECT_EQ(glyphsOnLine(1), 5u);  // "three"
    // Each line is centred in the width and in its 11 rows: "one two" is 44 x 8 in 50 x 11.
    EXPECT_EQ(image_.At(3 + 1, 1 + 1), kWhite);
    EXPECT_EQ(image_.At(3, 1 + 1), kBackground);
    EXPECT_EQ(image_.At(9 + 1, 11 + 1 + 1), kWhite);  // "three": 32 wide

    image_.Fill(kBackground);
    EXPECT_EQ(TheFontSet.DrawWrapped(kNoBorder, image_, String(u"abcdefghij"), Rect(0, 0, 30, 0)), 33);
    EXPECT_EQ(glyphsOnLine(0), 4u);
    EXPECT_EQ(glyphsOnLine(1), 4u);
    EXPECT_EQ(glyphsOnLine(2), 2u);  // nothing lost

    image_.Fill(kBackground);
    TheFontSet.DrawWrapped(kNoBorder, image_, String(u"ab\ncd e"), Rect(0, 0, 100, 0));
    EXPECT_EQ(glyphsOnLine(0), 2u);
    EXPECT_EQ(glyphsOnLine(1), 3u);
}

TEST_F(TextTest, WrappedEscapesBeforeTheBreakAlreadyColourTheLine) {
    // The colour escape lies between the last space and the character that breaks the line:
    // the walk has met it when "ab" is drawn, so "ab" is already gold, and so is the rest.
    const u16 gold = 0xF680;
    TextStyle style = kNoBorder;
    EXPECT_EQ(TheFontSet.DrawWrapped(style, image_, String(u"ab cd#FFD0e"), Rect(0, 0, 34, 0)), 22);
    EXPECT_EQ(Count(gold, Rect(0, 0, 120, 11)), 2u * 48);
    EXPECT_EQ(Count(gold, Rect(0, 11, 120, 11)), 3u * 48);
    EXPECT_EQ(Count(kWhite, image_.Bounds()), 0u);
    EXPECT_EQ(style, kNoBorder);  // the caller's style is not changed
}

// The wrapping walk done the straightforward way: every candidate line measured from its start.
i32 ReferenceWrap(const TextStyle& style, Image16& target, const String& text, const Rect& rect) {
    const char16_t* t = text.Chars();
    const u32 n = text.Length();
    if (n == 0) return 0;
    TextStyle running = style;
    Rect box(rect.x, rect.y, rect.width, 11);
    u32 s = 0, p = 0;
    i32 space = -1, height = 0;
    bool content = false;
    auto draw = [&](u32 a, u32 b) {
        TextStyle copy = running;
        if (b > a) TheFontSet.DrawLine(copy, target, box.Origin(), t + a, b - a, box, 0);
    };
    auto next = [&](u32 at) { box.y += 11, height += 11, space = -1, content = false, s = at, p = at; };
    while (p < n) {
        const char16_t* cursor = t + p;
        i32 icon;
        if (ParseMarkup(cursor, t + n, icon, running)) {
            content |= icon >= 0;
            p = u32(cursor - t);
            continue;
        }
        if (t[p] == 10) {
            draw(s, p);
            next(p + 1);
            continue;
        }
        if (t[p] == 32) space = i32(p);
        TextStyle copy = running;
        if (TheFontSet.MeasureLine(copy, t + s, p - s + 1).width > rect.width && (space >= 0 || content)) {
            if (space >= 0) {
                draw(s, u32(space));
                next(u32(space) + 1);
            } else {
                draw(s, p);
                next(p);
            }
            continue;
        }
        content = true;
        ++p;
    }
    if (s < n) {
        draw(s, n);
        height += 11;
    }
    return height;
}

TEST_F(TextTest, WrappingMatchesTheStraightforwardWalk) {
    const char16_t* const pieces[] = {u"a",   u"bb",  u"ccc", u"dddddddd", u" ",      u" ",    u" ", u"\n",
                                      u"#S0", u"#S2", u"#S1", u"#FFD0",    u"#I0507", u"#A80", u"\r"};
    u32 seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        const int count = 1 + round % 40;
        for (int i = 0; i < count; ++i) {
            seed = seed * 214013 + 2531011;
            text += pieces[(seed >> 16) % (sizeof pieces / sizeof pieces[0])];
        }
        const i32 width = 20 + (round * 7) % 90;
        Image16 got(Size(120, 400)), want(Size(120, 400));
        const TextStyle style = round % 2 ? kNoBorder : TextStyle(0, 0x1234, 0, 255);
        const String s(text.c_str());
        const i32 h = TheFontSet.DrawWrapped(style, got, s, Rect(0, 0, width, 0));
        ASSERT_EQ(h, ReferenceWrap(style, want, s, Rect(0, 0, width, 0))) << round;
        ASSERT_EQ(TheFontSet.MeasureWrapped(s, width, style).height, h) << round;
        ASSERT_EQ(std::memcmp(got.Pixels(), want.Pixels(), 120 * 400 * sizeof(u16)), 0) << round;
    }
}

TEST_F(TextTest, Ellipsis) {
    struct Case {
        const char16_t* text;
        i32 limit;
        const char16_t* want;
    };
    // "..." measures 2 + 18 = 20 in font 1.
    const Case cases[] = {
        {u"abcdefgh", 50, u"abcdefgh"},
        {u"abcdefgh", 200, u"abcdefgh"},
        {u"", 0, u""},
        {u"abcdefgh", 40, u"abc..."},
        {u"abcdefgh", 28, u"a..."},
        {u"abcdefgh", 27, u""},
        // Never inside an escape: the colour after "ab" is dropped with the rest.
        {u"ab#FFD0cdefgh", 37, u"ab..."},
        {u"ab#FFD0cdefgh", 40, u"ab#FFD0c..."},
        // Widths come from the font in force: font 0 after the escape, dots included.
        {u"ab#S0cdefgh", 30, u"a..."},
        {u"ab#S0cdefgh", 32, u"ab#S0c..."},
        {u"#I0507abcdef", 27, u"#I0507..."},
    };
    for (const Case& c : cases) {
        const String got = TheFontSet.Ellipsize(String(c.text), kNoBorder, c.limit);
        EXPECT_TRUE(got == c.want) << std::string(c.text, c.text + String::TextLength(c.text)) << " -> "
                                   << std::string(got.Chars(), got.Chars() + got.Length());
        // The prefix (from 2) and the dots (from 2) together stay within the limit.
        if (!got.IsEmpty() && got != c.text) {
            EXPECT_LE(Width(got.Chars()) + 2, c.limit);
        }
    }
}

TEST_F(TextTest, NumbersFitWholeInTheNextSmallerFontThenShort) {
    struct Case {
        i64 value;
        i32 font, limit;
        const char16_t* want;
        i32 wantFont;
    };
    // Widths are 2 + 4, 6 or 8 a character in fonts 0, 1 and 2.
    const Case cases[] = {
        {123, 1, 20, u"123", 1},
        {12345, 1, 22, u"12345", 0},
        {999999, 1, 30, u"999999", 0},
        {123456, 1, 22, u"123k", 0},
        {999999, 1, 20, u"999k", 0},
        // Thousands stop below a million: a billion is "1000M", never "1000000k".
        {1000000000, 1, 32, u"1000M", 1},
        {1000000, 1, 20, u"1M", 1},
        // Rounded down, never up to more than there is.
        {99999, 1, 20, u"99k", 1},
        {1999999, 1, 20, u"1M", 1},
        {-1500, 1, 20, u"-1k", 1},
        {-999999, 1, 26, u"-999k", 0},
        // The fonts are tried from the style's down, one at a time.
        {2147483647, 2, 34, u"2147M", 1},
        {4294967295LL, 1, 32, u"4294M", 1},
        // Numbers below a thousand have no short form; what fits nowhere is short in font 0.
        {-999, 1, 10, u"-999", 0},
        {2147483647, 1, 10, u"2147M", 0},
    };
    for (const Case& c : cases) {
        TextStyle style = kNoBorder;
        style.font = c.font;
        const String got = TheFontSet.FitNumber(c.value, style, c.limit);
        EXPECT_TRUE(got == c.want) << c.value << " in " << c.limit << " -> "
                                   << std::string(got.Chars(), got.Chars() + got.Length());
        EXPECT_EQ(style.font, c.wantFont) << c.value << " in " << c.limit;
    }
    // A text of several numbers takes one form for all of them: "1500/120" is too wide even in
    // font 0, "1k/120" in font 1.
    TextStyle style = kNoBorder;
    const String pair = TheFontSet.FitNumbers(style, 30, [](FontSet::NumberForm form) {
        return String::Format(u"%s/%s", FontSet::FormatNumber(1500, form), FontSet::FormatNumber(120, form));
    });
    EXPECT_TRUE(pair == u"1k/120") << std::string(pair.Chars(), pair.Chars() + pair.Length());
    EXPECT_EQ(style.font, 0);
}

}  // namespace
