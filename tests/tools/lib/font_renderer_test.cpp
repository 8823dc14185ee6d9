#include "tools/lib/font_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

int InkRows(const tools::FontData& font, int glyph, int* first, int* last) {
    const tools::FontGlyph& g = font.glyphs[size_t(glyph)];
    const int w = g.width + 2;
    int count = 0;
    *first = -1;
    *last = -1;
    for (int y = 0; y < font.CellHeight(); ++y) {
        bool any = false;
        for (int x = 0; x < w; ++x) any = any || g.cell[size_t(y) * w + x] == 1;
        if (any) {
            if (*first < 0) *first = y;
            *last = y;
            ++count;
        }
    }
    return count;
}

TEST(FontRenderer, GameFontsHaveEveryGlyphWithABorderRing) {
    for (const tools::GameFontFile& f : tools::kGameFonts) {
        SCOPED_TRACE(f.fileName);
        const tools::FontRenderSpec spec = tools::GameFontSpec(f);
        tools::FontData font;
        std::string error;
        ASSERT_TRUE(tools::RenderFont(spec, &font, &error)) << error;
        ASSERT_EQ(font.glyphs.size(), size_t(tools::kFontGlyphCount));
        EXPECT_EQ(font.lineHeight, f.spec.lineHeight);
        EXPECT_GT(font.ascent, font.lineHeight / 2);
        EXPECT_LE(font.ascent, font.lineHeight + 1);

        for (size_t i = 0; i < font.glyphs.size(); ++i) {
            const tools::FontGlyph& g = font.glyphs[i];
            const int w = g.width + 2, h = font.CellHeight();
            int ink = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const u8 v = g.cell[size_t(y) * w + x];
                    ASSERT_LE(v, 3);
                    if (v != 1) continue;
                    ++ink;
                    // Text never touches the cell's edge, and every neighbour is text or border.
                    ASSERT_TRUE(x > 0 && y > 0 && x < w - 1 && y < h - 1) << "glyph " << i;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            EXPECT_NE(g.cell[size_t(y + dy) * w + x + dx], 0) << "glyph " << i;
                }
            }
            if (i == 0) {
                EXPECT_EQ(ink, 0) << "the space has no ink";
                EXPECT_GT(g.width, 0);
            } else {
                EXPECT_GT(ink, 0) << "glyph " << i;
            }
        }

        // Capitals stand on the baseline; descenders go below it.
        int first = 0, last = 0;
        InkRows(font, tools::GlyphForChar(U'H'), &first, &last);
        EXPECT_EQ(last, font.ascent - 1);
        InkRows(font, tools::GlyphForChar(U'p'), &first, &last);
        EXPECT_GE(last, font.ascent);
        // Wider letters are wider.
        EXPECT_GT(font.glyphs[size_t(tools::GlyphForChar(U'W'))].width,
                  font.glyphs[size_t(tools::GlyphForChar(U'i'))].width);
    }
}

// First and last column of a glyph's text pixels within its cell.
void InkColumns(const tools::FontData& font, char32_t c, int* first, int* last) {
    const tools::FontGlyph& g = font.glyphs[size_t(tools::GlyphForChar(c))];
    const int w = g.width + 2;
    *first = w;
    *last = -1;
    for (int y = 0; y < font.CellHeight(); ++y)
        for (int x = 0; x < w; ++x)
            if (g.cell[size_t(y) * w + x] == 1) {
                *first = std::min(*first, x);
                *last = std::max(*last, x);
            }
}

// In the small font any two letters drawn side by side stand exactly one column apart: no gap
// opens inside a word ("dam age") and no two letters run into one.
TEST(FontRenderer, SmallFontLettersStandOneColumnApart) {
    tools::FontData font;
    std::string error;
    ASSERT_TRUE(tools::RenderFont(tools::GameFontSpec(tools::kGameFonts[0]), &font, &error)) << error;
    std::u32string letters;
    for (char32_t c = U'A'; c <= U'Z'; ++c) letters += c;
    for (char32_t c = U'a'; c <= U'z'; ++c) letters += c;
    for (const char32_t a : letters) {
        int firstA = 0, lastA = 0;
        InkColumns(font, a, &firstA, &lastA);
        const int advance = font.glyphs[size_t(tools::GlyphForChar(a))].width;
        for (const char32_t b : letters) {
            int firstB = 0, lastB = 0;
            InkColumns(font, b, &firstB, &lastB);
            EXPECT_EQ(advance + firstB - lastA - 1, 1) << char(a) << char(b);
        }
    }
    // The dot of i and j stands clear of the stem; i and l differ.
    const auto cell = [&font](char32_t c) { return font.glyphs[size_t(tools::GlyphForChar(c))].cell; };
    EXPECT_NE(cell(U'i'), cell(U'l'));
    EXPECT_NE(cell(U'i'), cell(U'I'));
    EXPECT_NE(cell(U'j'), cell(U'J'));
}

// The text pixels of a glyph, shifted so that its first ink column is column 0.
std::vector<std::pair<int, int>> InkPixels(const tools::FontData& font, char32_t c) {
    const tools::FontGlyph& g = font.glyphs[size_t(tools::GlyphForChar(c))];
    const int w = g.width + 2;
    int first = 0, last = 0;
    InkColumns(font, c, &first, &last);
    std::vector<std::pair<int, int>> ink;
    for (int y = 0; y < font.CellHeight(); ++y)
        for (int x = 0; x < w; ++x)
            if (g.cell[size_t(y) * w + x] == 1) ink.emplace_back(x - first, y);
    std::sort(ink.begin(), ink.end());
    return ink;
}

// Characters a reader mistakes for each other at 1x when they differ by a pixel or two (M read
// as H, w as m, 4 as d, ( as |, I as l) stand at least four pixels apart in every font.
TEST(FontRenderer, ConfusableGlyphsDifferInSeveralPixels) {
    const char32_t pairs[][2] = {{U'M', U'H'}, {U'M', U'N'}, {U'H', U'N'}, {U'w', U'm'}, {U'W', U'M'},
                                 {U'4', U'd'}, {U'(', U'|'}, {U')', U'|'}, {U'l', U'I'}, {U'I', U'1'},
                                 {U'l', U'1'}, {U'0', U'O'}, {U'5', U'S'}, {U'8', U'B'}, {U'v', U'w'}};
    for (const tools::GameFontFile& f : tools::kGameFonts) {
        SCOPED_TRACE(f.fileName);
        tools::FontData font;
        std::string error;
        ASSERT_TRUE(tools::RenderFont(tools::GameFontSpec(f), &font, &error)) << error;
        for (const auto& pair : pairs) {
            const auto a = InkPixels(font, pair[0]), b = InkPixels(font, pair[1]);
            std::vector<std::pair<int, int>> apart;
            std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(apart));
            EXPECT_GE(apart.size(), 4u) << char(pair[0]) << " and " << char(pair[1]);
        }
    }
}

TEST(FontRenderer, MissingFontFails) {
    tools::FontRenderSpec spec;
    spec.ttfPath = "/nonexistent/font.ttf";
    tools::FontData font;
    std::string error;
    EXPECT_FALSE(tools::RenderFont(spec, &font, &error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
