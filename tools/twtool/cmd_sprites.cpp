// twtool sprites SHEET.bmp [--bank FILE] [--from N] [--to N] [--scale K] [--width W]: a contact sheet of the
// sprites of a bank, each with its index, drawn by the game's own loader and blitter.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/gfx/image16.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/file_stream.h"
#include "engine/util/string.h"
#include "tools/lib/language_writer.h"
#include "tools/twtool/command.h"

namespace {

// Digits 3 x 5, one row of bits per entry, for the index labels.
const unsigned char kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7},
                                      {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2},
                                      {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// Each digit takes 4 pixels, 3 for the glyph and 1 for the gap, so 125 is 11 pixels wide. The
// number must not be negative: a minus sign has no entry in kDigits.
void Label(Image16& img, int x, int y, int number, u16 colour) {
    const std::string text = std::to_string(number);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char* d = kDigits[text[i] - '0'];
        // Bit 2 of a row is its left column, hence the shift by 2 - c: the value 6 (binary 110)
        // lights columns 0 and 1. Pixels outside the image are dropped one by one, so a label may
        // overlap an edge.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if ((d[r] >> (2 - c)) & 1) {
                    const int px = x + int(i) * 4 + c, py = y + r;
                    if (px >= 0 && py >= 0 && px < int(img.Width()) && py < int(img.Height())) img.At(px, py) = colour;
                }
    }
}

// Returns null if the path is not valid UTF-8; the caller also treats null as a file that cannot
// be opened. The returned pointer owns the stream and closes it on leaving scope.
std::unique_ptr<FileStream> OpenRead(const std::string& path) {
    std::u16string wide;
    if (!tools::Utf8ToUtf16(path, &wide)) return nullptr;
    return std::unique_ptr<FileStream>(FileStream::OpenRead(wide.c_str()));
}

int Sprites(const twtool::Args& args) {
    std::string out, bank_path = "game.gfx";
    // A to of -1 stands for the last sprite; the real index is known only once the bank is loaded.
    long from = 0, to = -1, scale = 1, width = 960;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has = i + 1 < args.size();
        if (a == "--bank" && has)
            bank_path = args[++i];
        else if (a == "--from" && has)
            from = std::strtol(args[++i].c_str(), nullptr, 10);
        else if (a == "--to" && has)
            to = std::strtol(args[++i].c_str(), nullptr, 10);
        else if (a == "--scale" && has)
            scale = std::clamp(std::strtol(args[++i].c_str(), nullptr, 10), 1L, 8L);
        else if (a == "--width" && has)
            width = std::clamp(std::strtol(args[++i].c_str(), nullptr, 10), 64L, 4096L);
        else if (out.empty())
            out = a;
        else {
            std::fprintf(stderr, "twtool sprites: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "twtool sprites: missing the sheet's file name\n");
        return 2;
    }
    auto stream = OpenRead(bank_path);
    if (!stream) {
        std::fprintf(stderr, "twtool sprites: cannot open %s\n", bank_path.c_str());
        return 1;
    }
    static SpriteStore store;
    if (!store.LoadBank(0, *stream)) {
        std::fprintf(stderr, "twtool sprites: %s: %s\n", bank_path.c_str(), store.Bank(0).LastError());
        return 1;
    }
    const long count = long(store.Bank(0).Count());
    // With 50 sprites, both -1 and 99 become 49. An empty bank gives -1, so with the default from
    // of 0 the loops below place and draw nothing.
    if (to < 0 || to >= count) to = count - 1;

    // Shelf layout: sprites left to right, a new row when the sheet's width is used up.
    const int sheet_w = int(width), pad = 3, label_h = 7;
    struct Place {
        long index;
        int x, y;
    };
    // Positions are collected first and drawn in a second pass, because the height of the sheet
    // must be known before the image is created.
    std::vector<Place> places;
    int x = pad, y = pad, row_h = 0;
    for (long i = from; i <= to; ++i) {
        const Size s = store.GetSize(MakeSpriteId(0, u32(i)));
        // A cell is at least 16 pixels wide, room for a label of four digits, plus the padding. A
        // sprite of 10 x 20 takes 19 x 30: 20 for the picture, 7 for the label and 3 for the gap.
        const int w = std::max<int>(s.width, 16) + pad, h = s.height + label_h + pad;
        // With a width of 64 and cells of 19, sprites start at 3, 22 and 41; the next would reach
        // 79, so it opens a new row. A sprite wider than the sheet is placed at the left edge and
        // gets a row to itself.
        if (x + w > sheet_w && x > pad) {
            x = pad;
            y += row_h;
            row_h = 0;
        }
        places.push_back({i, x, y});
        x += w;
        row_h = std::max(row_h, h);
    }
    // y is still the top of the last row, whose height has not been added yet.
    const int sheet_h = y + row_h + pad;
    Image16 sheet(Size(sheet_w, sheet_h));
    // A checkerboard shows which pixels a sprite leaves transparent.
    for (int py = 0; py < sheet_h; ++py)
        for (int px = 0; px < sheet_w; ++px) sheet.At(px, py) = ((px / 4 + py / 4) % 2) ? 0x8410 : 0x6B4D;
    for (const Place& p : places) {
        const SpriteId id = MakeSpriteId(0, u32(p.index));
        const Point anchor = store.GetAnchor(id);
        Label(sheet, p.x, p.y, int(p.index), 0xFFE0);
        // Subtracting the anchor places the sprite by its corner instead of its anchor point, and
        // label_h moves it below its number.
        store.Draw(id, sheet, p.x - anchor.x, p.y + label_h - anchor.y);
    }
    // Integer division repeats each source pixel as a block of scale x scale: at scale 3, target
    // columns 6, 7 and 8 all read source column 2. The labels grow with the sprites.
    Image16 scaled(Size(sheet_w * scale, sheet_h * scale));
    for (int py = 0; py < sheet_h * scale; ++py)
        for (int px = 0; px < sheet_w * scale; ++px) scaled.At(px, py) = sheet.At(px / scale, py / scale);
    std::u16string wide;
    if (!tools::Utf8ToUtf16(out, &wide) || !scaled.SaveBmp(String(wide.c_str()))) {
        std::fprintf(stderr, "twtool sprites: cannot write %s\n", out.c_str());
        return 1;
    }
    // to has been limited to the bank by now, so the printed range is the one drawn, not the one
    // asked for.
    std::printf("%s: %ld sprites (%ld to %ld of %ld)\n", out.c_str(), to - from + 1, from, to, count);
    return 0;
}

}  // namespace

TWTOOL_COMMAND("sprites", "SHEET.bmp [--bank FILE] [--from N] [--to N] [--scale K] [--width W]", Sprites);
