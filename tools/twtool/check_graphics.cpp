// twtool check for the sprite bank (*.gfx) and the fonts (*.fnt): each is loaded with the game's
// own loader, then read again strictly to say where a damaged file goes wrong.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <strings.h>

#include "engine/gfx/font.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/file_stream.h"
#include "tools/lib/font_writer.h"
#include "tools/lib/language_writer.h"
#include "tools/lib/sprite_bank_writer.h"
#include "tools/twtool/check_format.h"

namespace {

// Compares the end of the bare file name without regard to case, so "data/GAME.GFX" matches
// ".gfx". The name must be longer than the extension: a file called just ".gfx" does not match,
// and the subtraction cannot go below zero.
bool EndsWith(const std::string& path, const char* ext) {
    const std::string name = twtool::BaseName(path);
    const size_t n = std::string(ext).size();
    return name.size() > n && strcasecmp(name.c_str() + name.size() - n, ext) == 0;
}

// Gives null when the path does not convert to UTF-16, so callers must test the stream before they
// load from it.
std::unique_ptr<FileStream> OpenRead(const std::string& path) {
    std::u16string wide;
    if (!tools::Utf8ToUtf16(path, &wide)) return nullptr;
    return std::unique_ptr<FileStream>(FileStream::OpenRead(wide.c_str()));
}

bool IsBank(const std::string& path, const std::vector<u8>&) { return EndsWith(path, ".gfx"); }

// The game's loader reads the file again through its path, while the strict reader takes the bytes
// already in memory. Both must accept it before the summary is printed.
int CheckBank(const std::string& path, const std::vector<u8>& bytes) {
    auto stream = OpenRead(path);
    SpriteBank bank;
    if (!stream || !bank.Load(*stream)) {
        std::fprintf(stderr, "%s: refused by the sprite loader: %s\n", path.c_str(),
                     stream ? bank.LastError() : "cannot open");
        return 1;
    }
    std::vector<tools::SpriteImage> sprites;
    std::string error;
    if (!tools::ReadSpriteBank(bytes, &sprites, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    u32 rle = 0, empty = 0, kinds[8] = {};
    int max_w = 0, max_h = 0;
    for (u32 i = 0; i < bank.Count(); ++i) {
        const SpriteInfo* info = bank.Info(i);
        rle += info->IsRunLength() ? 1 : 0;
        // Uses the same 1 by 1 limit as the world data check. A placeholder is also counted as
        // run-length or plain: 10 sprites with 4 run-length and 2 empty print as 4, 6 and 2, so
        // the three figures are not meant to add up to the total.
        empty += info->width <= 1 && info->height <= 1 ? 1 : 0;
        ++kinds[info->Kind()];
        max_w = std::max<int>(max_w, info->width);
        max_h = std::max<int>(max_h, info->height);
    }
    std::printf(
        "%s: %u sprites (%u run-length, %u plain, %u empty placeholders), pixel block %u bytes, "
        "largest %d x %d\n",
        path.c_str(), bank.Count(), rle, bank.Count() - rle, empty, bank.BlockBytes(), max_w, max_h);
    std::printf("  shadow kinds:");
    // Kinds that no sprite uses are left out.
    for (int k = 0; k < 8; ++k)
        if (kinds[k]) std::printf(" %d: %u", k, kinds[k]);
    std::printf("\n");
    return 0;
}

// The first bytes identify a font under any name; the size test comes first so that a shorter file
// is not read past its end.
bool IsFont(const std::string& path, const std::vector<u8>& bytes) {
    return EndsWith(path, ".fnt") ||
           (bytes.size() >= 4 && bytes[0] == 'T' && bytes[1] == 'K' && bytes[2] == 'R' && bytes[3] == 'F');
}

int CheckFont(const std::string& path, const std::vector<u8>& bytes) {
    auto stream = OpenRead(path);
    Font font;
    if (!stream || !font.Load(*stream)) {
        std::fprintf(stderr, "%s: refused by the font loader\n", path.c_str());
        return 1;
    }
    tools::FontData data;
    std::string error;
    if (!tools::ReadFont(bytes, &data, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    // Starting values that the glyphs replace: widths 4 and 9 end as 4 to 9. With no glyphs the
    // line shows 255 to 0.
    int narrow = 255, wide = 0;
    for (const tools::FontGlyph& g : data.glyphs) {
        narrow = std::min(narrow, g.width);
        wide = std::max(wide, g.width);
    }
    std::printf("%s: %u glyphs, line height %u, ascent %u, widths %d to %d\n", path.c_str(), font.GlyphCount(),
                font.LineHeight(), font.Ascent(), narrow, wide);
    // A font can be well formed and still have the wrong number of glyphs. This comes after the
    // summary, so the font's figures are shown even when it fails.
    if (font.GlyphCount() != tools::kFontGlyphCount) {
        std::fprintf(stderr, "%s: the game's characters need %d glyphs\n", path.c_str(), tools::kFontGlyphCount);
        return 1;
    }
    return 0;
}

}  // namespace

// Registration happens as the static variables are initialised, with no call from elsewhere. The
// line number is part of each variable's name, so two registrations must not share a line.
TWTOOL_CHECK_FORMAT("sprite bank", IsBank, CheckBank);
TWTOOL_CHECK_FORMAT("font", IsFont, CheckFont);
