// Renders the game's bitmap fonts from a TrueType file with FreeType: monochrome glyphs in the
// 4-level strip format (0 clear, 1 text, 2 and 3 a one-pixel border ring around the text).
#pragma once

#include <string>

#include "tools/lib/font_writer.h"

namespace tools {

struct FontRenderSpec {
    std::string ttfPath;
    int lineHeight = 11;  // rows of text per line (the cell adds one border row above and below)
    // The hinter's own black-and-white glyphs (crisper at the smallest and the bold size) or
    // grey glyphs cut at a threshold (rounder letters at the standard size).
    bool monochromeHinting = true;
    // The size of the em in 1/64 pixels, width and height apart (0: the largest size whose ink
    // fits the line). A narrow, tall em keeps the small font's letters apart within its widths.
    int emWidth64 = 0;
    int emHeight64 = 0;
    // FreeType's own hinter, which keeps stems, bowls and the dots of i and j apart at sizes
    // where the font's hints merge them.
    bool autohint = false;
    // Each glyph's width from its ink plus one clear column, instead of the hinted advance: the
    // hinted advances leave gaps inside words at the smallest size.
    bool inkSpacing = false;
    // Hand-drawn glyphs for the letters the hinter merges at the small size.
    bool handGlyphs = false;
};

// Picks the largest pixel size whose glyphs fit the line height and renders every glyph of the
// game's character set (32..125, 1040..1103).
bool RenderFont(const FontRenderSpec& spec, FontData* font, std::string* error);

// The three fonts the game loads, in file order: small, standard, big.
struct GameFontFile {
    const char* fileName;
    const char* ttfName;
    FontRenderSpec spec;  // without the path
};
extern const GameFontFile kGameFonts[3];
extern const char* const kFontFolder;  // where the TrueType files are installed

// The spec of one of the game's fonts with the path of its installed TrueType file.
FontRenderSpec GameFontSpec(const GameFontFile& file);

}  // namespace tools
