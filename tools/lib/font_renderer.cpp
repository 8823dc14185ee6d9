#include "tools/lib/font_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

namespace tools {

#ifndef TW_FONT_DIR
#define TW_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif
const char* const kFontFolder = TW_FONT_DIR;  // found by the build (CMake's TW_FONT_DIR)

const GameFontFile kGameFonts[3] = {
    // 6.7 x 9 pixels: army-size words still fit their cells.
    {"sml.fnt", "DejaVuSansCondensed.ttf", {"", 9, true, 430, 580, true, true, true}},
    {"std.fnt", "DejaVuSans.ttf", {"", 11, false}},
    {"big.fnt", "DejaVuSans-Bold.ttf", {"", 14, true}},
};

FontRenderSpec GameFontSpec(const GameFontFile& file) {
    FontRenderSpec spec = file.spec;
    spec.ttfPath = std::string(kFontFolder) + "/" + file.ttfName;
    return spec;
}

namespace {

char32_t CharOfGlyph(int glyph) { return glyph < 94 ? char32_t(32 + glyph) : char32_t(946 + glyph); }

struct Library {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

constexpr int kInkThreshold = 100;

struct Rendered {
    int advance = 0;
    int left = 0;  // bitmap offset from the pen
    int top = 0;   // rows above the baseline
    int width = 0;
    int rows = 0;
    std::vector<u8> bits;  // width x rows, 1 = ink
};

struct Hinting {
    bool mono = true;
    bool autohint = false;
};

bool RenderGlyph(FT_Face face, char32_t c, Hinting hinting, Rendered* out) {
    FT_Int32 flags = hinting.mono ? FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME
                                  : FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;
    if (hinting.autohint) flags |= FT_LOAD_FORCE_AUTOHINT;
    if (FT_Load_Char(face, c, flags) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out->advance = int((slot->advance.x + 32) >> 6);
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    out->width = int(bm.width);
    out->rows = int(bm.rows);
    out->bits.assign(size_t(out->width) * out->rows, 0);
    for (int y = 0; y < out->rows; ++y) {
        const unsigned char* row = bm.buffer + y * bm.pitch;
        for (int x = 0; x < out->width; ++x) {
            const bool ink =
                bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= kInkThreshold;
            out->bits[size_t(y) * out->width + x] = ink ? 1 : 0;
        }
    }
    return true;
}

bool IsLetterOrDigit(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

// Rows above and below the baseline that the game's characters (or only the Latin letters and
// digits) need at the current size.
void Extents(FT_Face face, Hinting hinting, bool lettersOnly, int* above, int* below) {
    *above = 0;
    *below = 0;
    for (int g = 0; g < kFontGlyphCount; ++g) {
        Rendered r;
        if (lettersOnly && !IsLetterOrDigit(CharOfGlyph(g))) continue;
        if (!RenderGlyph(face, CharOfGlyph(g), hinting, &r) || r.rows == 0) continue;
        *above = std::max(*above, r.top);
        *below = std::max(*below, r.rows - r.top);
    }
}

// At small sizes hinting squares off 0 and 8 until they read as D and B; taking the corner
// pixels off their ink box keeps the digits round.
void RoundCorners(std::vector<u8>* ink, int cw, int rows) {
    int x0 = cw, y0 = rows, x1 = -1, y1 = -1;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cw; ++x) {
            if (!(*ink)[size_t(y) * cw + x]) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 - x0 < 2 || y1 - y0 < 2) return;
    for (const int y : {y0, y1}) {
        for (const int x : {x0, x1}) (*ink)[size_t(y) * cw + x] = 0;
    }
}

// Glyphs the hinter cannot tell apart at the small size (M drawn as H, w and % as blobs, 4 as
// d, 1 as I, B as 6, the brackets as bars), drawn by hand: one string per row from the top of
// the capitals, '#' for ink. The wider M is paid for by an e as narrow as the other round
// letters, so that the army-size words still fit their cells; the slash stands on the baseline
// so that "10/10" stays inside the hero screen's value boxes.
struct HandGlyph {
    char32_t c;
    const char* rows[8];
};
const HandGlyph kSmallHandGlyphs[] = {
    {U'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#", nullptr}},
    {U'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#.", nullptr}},
    {U'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#.", nullptr}},
    {U'4', {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#.", nullptr}},
    {U'1', {".#", "##", ".#", ".#", ".#", ".#", ".#", nullptr}},
    {U'B', {"###.", "#..#", "#..#", "###.", "#..#", "#..#", "###.", nullptr}},
    {U'e', {"...", "...", ".#.", "#.#", "###", "#..", ".##", nullptr}},
    {U'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##", nullptr}},
    {U'/', {".#", ".#", ".#", "#.", "#.", "#.", "#.", nullptr}},
    {U'(', {".#", "#.", "#.", "#.", "#.", "#.", "#.", ".#"}},
    {U')', {"#.", ".#", ".#", ".#", ".#", ".#", ".#", "#."}},
};

// The hand-drawn glyph of c, its first row on the capitals' top row (cap_top rows above the
// baseline); false when c has none.
bool HandDrawn(char32_t c, int cap_top, Rendered* r) {
    for (const HandGlyph& g : kSmallHandGlyphs) {
        if (g.c != c) continue;
        int rows = 0;
        while (rows < 8 && g.rows[rows]) ++rows;
        r->width = int(std::char_traits<char>::length(g.rows[0]));
        r->rows = rows;
        r->top = cap_top;
        r->left = 0;
        r->advance = r->width + 1;
        r->bits.assign(size_t(r->width) * rows, 0);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < r->width; ++x) r->bits[size_t(y) * r->width + x] = g.rows[y][x] == '#';
        return true;
    }
    return false;
}

// Sans-serif I is a bare stem like l; bars across its top and bottom, one column out on each
// side, tell the two apart.
void SerifI(Rendered* r) {
    if (r->width == 0 || r->rows < 3) return;
    const int w = r->width + 2;
    std::vector<u8> bits(size_t(w) * r->rows, 0);
    for (int y = 0; y < r->rows; ++y)
        for (int x = 0; x < r->width; ++x) bits[size_t(y) * w + x + 1] = r->bits[size_t(y) * r->width + x];
    for (int x = 0; x < w; ++x) bits[size_t(x)] = bits[size_t(r->rows - 1) * w + x] = 1;
    r->bits = std::move(bits);
    r->width = w;
    r->left -= 1;
    r->advance += 2;
}

// Trims the glyph to its ink and sets the advance to the ink's width plus one clear column, so
// that every pair of letters stands one border column apart.
void InkBox(Rendered* r) {
    int x0 = r->width, x1 = -1;
    for (int y = 0; y < r->rows; ++y)
        for (int x = 0; x < r->width; ++x)
            if (r->bits[size_t(y) * r->width + x]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
    if (x1 < 0) return;  // the space keeps its advance
    const int w = x1 - x0 + 1;
    std::vector<u8> bits(size_t(w) * r->rows);
    for (int y = 0; y < r->rows; ++y)
        for (int x = 0; x < w; ++x) bits[size_t(y) * w + x] = r->bits[size_t(y) * r->width + x0 + x];
    r->bits = std::move(bits);
    r->width = w;
    r->left = 0;
    r->advance = w + 1;
}

}  // namespace

bool RenderFont(const FontRenderSpec& spec, FontData* font, std::string* error) {
    Library ft;
    if (FT_Init_FreeType(&ft.lib) != 0) {
        if (error) *error = "cannot start FreeType";
        return false;
    }
    if (FT_New_Face(ft.lib, spec.ttfPath.c_str(), 0, &ft.face) != 0) {
        if (error) *error = "cannot open the font " + spec.ttfPath;
        return false;
    }
    const int h = spec.lineHeight;
    const Hinting hinting{spec.monochromeHinting, spec.autohint};
    int above = 0, below = 0;
    int baseline = 0;  // row of the baseline within the text rows
    if (spec.emWidth64 > 0 && spec.emHeight64 > 0) {
        // A size of its own: the letters and digits place the baseline, centred in the line, and
        // the marks over a few capitals and the tails of brackets may lose a row.
        FT_Set_Char_Size(ft.face, spec.emWidth64, spec.emHeight64, 72, 72);
        Extents(ft.face, hinting, true, &above, &below);
        baseline = std::min(h, above + std::max(0, h - above - below + 1) / 2);
    } else {
        // The largest size whose ink fits the line; descenders of a few letters may lose a row.
        int size = h + 4;
        for (; size > 4; --size) {
            FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(size));
            Extents(ft.face, hinting, false, &above, &below);
            if (above + below <= h) break;
        }
        FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(size));
        Extents(ft.face, hinting, false, &above, &below);
        baseline = std::min(above, h);
    }

    // Rows of the capitals above the baseline, where the hand-drawn glyphs start.
    int cap_top = 0;
    if (spec.handGlyphs) {
        Rendered h_glyph;
        if (RenderGlyph(ft.face, U'H', hinting, &h_glyph)) cap_top = h_glyph.top;
    }

    *font = FontData();
    font->lineHeight = h;
    font->ascent = 1 + baseline;
    const int rows = h + 2;
    for (int g = 0; g < kFontGlyphCount; ++g) {
        Rendered r;
        if (!RenderGlyph(ft.face, CharOfGlyph(g), hinting, &r)) {
            if (error) *error = "FreeType cannot render character " + std::to_string(u32(CharOfGlyph(g)));
            return false;
        }
        if (CharOfGlyph(g) == U'I') SerifI(&r);
        if (spec.inkSpacing) InkBox(&r);
        if (spec.handGlyphs) HandDrawn(CharOfGlyph(g), cap_top, &r);
        // Glyphs that start left of the pen are moved right so that the border ring stays
        // inside the cell; the advance grows by the same amount.
        const int shift = std::max(0, -r.left);
        int width = std::max(1, r.advance + shift);
        width = std::max(width, r.left + shift + r.width);
        // Hinting rounds the space down to 2 px at small sizes, and the border rings then close
        // the gap between words; a third of the line keeps words apart.
        if (CharOfGlyph(g) == U' ') width = std::max(width, (h + 2) / 3);
        FontGlyph glyph;
        glyph.width = width;
        const int cw = width + 2;
        std::vector<u8> ink(size_t(cw) * rows, 0);
        for (int y = 0; y < r.rows; ++y) {
            const int cy = 1 + baseline - r.top + y;
            if (cy < 1 || cy > h) continue;
            for (int x = 0; x < r.width; ++x) {
                if (!r.bits[size_t(y) * r.width + x]) continue;
                const int cx = 1 + r.left + shift + x;
                if (cx >= 1 && cx <= width) ink[size_t(cy) * cw + cx] = 1;
            }
        }
        const char32_t c = CharOfGlyph(g);
        if (c == U'0' || c == U'8') RoundCorners(&ink, cw, rows);
        glyph.cell = ink;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < cw; ++x) {
                if (ink[size_t(y) * cw + x]) continue;
                bool side = false, corner = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= cw || ny >= rows) continue;
                        if (!ink[size_t(ny) * cw + nx]) continue;
                        if (dx == 0 || dy == 0)
                            side = true;
                        else
                            corner = true;
                    }
                }
                glyph.cell[size_t(y) * cw + x] = side ? 2 : corner ? 3 : 0;
            }
        }
        font->glyphs.push_back(std::move(glyph));
    }
    return true;
}

}  // namespace tools
