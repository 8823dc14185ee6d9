/*
 * Converts fonts between FontData and the bytes of a font file, and maps characters to glyph
 * indices. SerializeFont checks the whole font before it touches the output, so a refused font
 * leaves the caller's bytes as they were; WriteFont hands its result to the file writer. ReadFont
 * takes the same layout apart, checking each size before the reads that depend on it. The file
 * holds row 0 of every glyph, then row 1 and so on, while FontGlyph keeps each cell whole, so both
 * directions regroup the pixels.
 */
#include "tools/lib/font_writer.h"

#include <algorithm>

#include "tools/lib/file_bytes.h"

namespace tools {

namespace {

// The constant false lets a check report and leave in one return statement; with a null error the
// message is dropped.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

int GlyphForChar(char32_t c) {
    if (c >= 32 && c <= 125) return int(c) - 32;
    // Continues the first range without a gap: 125 gives 93, 1040 gives 1040 - 946 = 94, and 1103
    // gives 157.
    if (c >= 1040 && c <= 1103) return int(c) - 946;
    return -1;
}

bool SerializeFont(const FontData& font, std::vector<u8>* bytes, std::string* error) {
    if (font.lineHeight < 1 || font.lineHeight > 255) return Fail(error, "line height out of range");
    if (font.ascent < 0 || font.ascent > 255) return Fail(error, "ascent out of range");
    const int rows = font.CellHeight();
    size_t strip_width = 0;
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const FontGlyph& g = font.glyphs[i];
        if (g.width < 0 || g.width > 255) return Fail(error, "glyph " + std::to_string(i) + ": width out of range");
        // The strip loop below copies by iterator with no bounds check, so the size must match
        // exactly.
        if (g.cell.size() != size_t(g.width + 2) * rows)
            return Fail(error, "glyph " + std::to_string(i) + ": cell size does not match");
        for (u8 v : g.cell)
            if (v > 3) return Fail(error, "glyph " + std::to_string(i) + ": pixel value above 3");
        strip_width += size_t(g.width) + 2;
    }
    // The reader keeps glyph positions in 16 bits.
    size_t last_x = strip_width - (font.glyphs.empty() ? 0 : size_t(font.glyphs.back().width) + 2);
    // last_x is the column where the last glyph starts; its own cell may reach beyond column
    // 65535.
    if (last_x > 0xFFFF) return Fail(error, "glyph strip wider than 16-bit positions reach");
    bytes->clear();
    bytes->insert(bytes->end(), {'T', 'K', 'R', 'F'});
    const u32 n = u32(font.glyphs.size());
    for (int k = 0; k < 4; ++k) bytes->push_back(u8(n >> (8 * k)));
    bytes->push_back(u8(font.lineHeight));
    bytes->push_back(u8(font.ascent));
    for (const FontGlyph& g : font.glyphs) bytes->push_back(u8(g.width));
    for (int y = 0; y < rows; ++y) {
        for (const FontGlyph& g : font.glyphs) {
            const int w = g.width + 2;
            bytes->insert(bytes->end(), g.cell.begin() + size_t(y) * w, g.cell.begin() + size_t(y + 1) * w);
        }
    }
    return true;
}

bool WriteFont(const FontData& font, const std::string& path, std::string* error) {
    std::vector<u8> bytes;
    return SerializeFont(font, &bytes, error) && WriteFileBytes(path, bytes, error);
}

bool ReadFont(const std::vector<u8>& bytes, FontData* font, std::string* error) {
    *font = FontData();
    if (bytes.size() < 10) return Fail(error, "shorter than the font header");
    if (bytes[0] != 'T' || bytes[1] != 'K' || bytes[2] != 'R' || bytes[3] != 'F')
        return Fail(error, "does not start with the tag TKRF");
    const u32 n = u32(bytes[4]) | u32(bytes[5]) << 8 | u32(bytes[6]) << 16 | u32(bytes[7]) << 24;
    font->lineHeight = bytes[8];
    font->ascent = bytes[9];
    // Added in 64 bits, so a count near 2^32 cannot wrap round and pass.
    if (bytes.size() < 10 + u64(n)) return Fail(error, "glyph widths run past the end");
    const size_t rows = size_t(font->lineHeight) + 2;
    size_t strip_width = 0;
    font->glyphs.resize(n);
    for (u32 i = 0; i < n; ++i) {
        font->glyphs[i].width = bytes[10 + i];
        strip_width += size_t(font->glyphs[i].width) + 2;
    }
    const size_t strip_at = 10 + size_t(n);
    // Trailing bytes are refused as well as missing ones; the copies below rely on this.
    if (bytes.size() != strip_at + strip_width * rows) {
        return Fail(error, "file is " + std::to_string(bytes.size()) + " bytes, the glyphs need " +
                               std::to_string(strip_at + strip_width * rows));
    }
    size_t x = 0;
    for (FontGlyph& g : font->glyphs) {
        const size_t w = size_t(g.width) + 2;
        g.cell.resize(w * rows);
        for (size_t y = 0; y < rows; ++y) {
            // With widths 4 and 6 the strip is 14 columns wide, so row 2 of the second glyph
            // starts 2 * 14 + 6 = 34 bytes into it.
            const u8* src = &bytes[strip_at + y * strip_width + x];
            std::copy(src, src + w, g.cell.begin() + y * w);
        }
        x += w;
    }
    return true;
}

}  // namespace tools
