#include "tools/lib/font_renderer.h"

#include <gtest/gtest.h>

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
        SCOPED_TRACE(f.file_name);
        tools::FontRenderSpec spec;
        spec.ttf_path = std::string(tools::kFontFolder) + "/" + f.ttf_name;
        spec.line_height = f.line_height;
        spec.monochrome_hinting = f.monochrome_hinting;
        tools::FontData font;
        std::string error;
        ASSERT_TRUE(tools::RenderFont(spec, &font, &error)) << error;
        ASSERT_EQ(font.glyphs.size(), size_t(tools::kFontGlyphCount));
        EXPECT_EQ(font.line_height, f.line_height);
        EXPECT_GT(font.ascent, font.line_height / 2);
        EXPECT_LE(font.ascent, font.line_height + 1);

        for (size_t i = 0; i < font.glyphs.size(); ++i) {
            const tools::FontGlyph& g = font.glyphs[i];
            const int w = g.width + 2, h = font.CellHeight();
            int ink = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const uint8_t v = g.cell[size_t(y) * w + x];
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

TEST(FontRenderer, MissingFontFails) {
    tools::FontRenderSpec spec;
    spec.ttf_path = "/nonexistent/font.ttf";
    tools::FontData font;
    std::string error;
    EXPECT_FALSE(tools::RenderFont(spec, &font, &error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
