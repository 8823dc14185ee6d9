/*
 * Holds the two colour tables, the cell shape and the reader for the extra-sprite table, and fills
 * the sprite bank from them and from the category drawers. ReadExtraSprites turns the text table
 * into checked rows, stopping at the first bad one. BuildGameSprites then runs the fixed drawers
 * and passes those rows to DrawExtras last. All of them write through one Bank, which wraps the
 * caller's writer.
 */
#include "tools/art/game_art.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/lib/file_bytes.h"

namespace art {

Rgb PlayerColour(int id) {
    static const Rgb colours[6] = {RGB(214, 48, 40),  RGB(52, 170, 58),  RGB(56, 92, 222),
                                   RGB(32, 178, 178), RGB(160, 70, 196), RGB(226, 196, 46)};
    // The remainder of a negative number is negative in C++, so 6 is added and the remainder taken
    // again: -1 gives -1, then 5, the last colour.
    return colours[(id % 6 + 6) % 6];
}

Rgb FactionColour(int faction) {
    static const Rgb colours[7] = {RGB(70, 110, 200), RGB(60, 150, 60),   RGB(150, 90, 200), RGB(200, 60, 40),
                                   RGB(40, 160, 160), RGB(120, 130, 110), RGB(150, 140, 120)};
    return colours[(faction % 7 + 7) % 7];
}

bool InDiamond(int x, int y) {
    if (y < 0 || y >= 20) return false;
    // Rows widen by two pixels on each side, from x 19..20 at y = 0 to 1..38 at y = 9; the lower
    // half mirrors them, again starting at 1..38. That makes 400 pixels, half of the 40 x 20 box,
    // as interlocking cells need.
    if (y < 10) return x >= 19 - 2 * y && x <= 20 + 2 * y;
    const int k = y - 10;
    return x >= 1 + 2 * k && x <= 38 - 2 * k;
}

Canvas Diamond(int w, int h) {
    Canvas c(w, h);
    // The shape does not scale with w and h: a larger canvas only gets empty space around it, a
    // smaller one cuts it off.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (InDiamond(x, y)) c.Put(x, y, RGB(0, 0, 0));
    return c;
}

static std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : line) {
        if (ch == '\t') {
            out.push_back(cur);
            cur.clear();
        } else if (ch != '\r') {
            cur += ch;
        }
    }
    // The last column has no tab after it, so it is added here, even when empty.
    out.push_back(cur);
    return out;
}

bool ReadExtraSprites(const std::string& path, std::vector<ExtraSprite>* rows, std::string* error) {
    rows->clear();
    std::ifstream in(path);
    if (!in) {
        const std::string text = std::string(kExtraSpritesHeader) + "\n";
        return tools::WriteFileBytes(path, std::vector<u8>(text.begin(), text.end()), error);
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines are counted too, so that the number in an error message matches the file.
        ++number;
        if (line.empty() || line[0] == '#' || line.rfind("index\t", 0) == 0) continue;
        const std::vector<std::string> f = SplitTabs(line);
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (f.size() < 8) {
            if (error) *error = where + "expected 8 tab-separated columns";
            return false;
        }
        ExtraSprite s;
        char* end = nullptr;
        // A field without a leading number reads as 0, which the range checks below refuse for the
        // index and the size.
        const long v[5] = {std::strtol(f[0].c_str(), &end, 10), std::strtol(f[2].c_str(), nullptr, 10),
                           std::strtol(f[3].c_str(), nullptr, 10), std::strtol(f[4].c_str(), nullptr, 10),
                           std::strtol(f[5].c_str(), nullptr, 10)};
        s.index = int(v[0]);
        s.kind = f[1];
        s.width = int(v[1]);
        s.height = int(v[2]);
        s.anchorX = int(v[3]);
        s.anchorY = int(v[4]);
        // Any other word counts as run-length here, until the check on the coding below rejects
        // it.
        s.runLength = f[6] != "plain";
        s.description = f[7];
        if (s.index < kFixedSpriteCount || s.index > 0xFFFF) {
            if (error) *error = where + "index " + f[0] + " is not in 1335..65535";
            return false;
        }
        if (s.width < 1 || s.height < 1 || s.width > 320 || s.height > 240) {
            if (error) *error = where + "size out of range";
            return false;
        }
        if (f[6] != "plain" && f[6] != "rle") {
            if (error) *error = where + "coding must be plain or rle";
            return false;
        }
        // Duplicates are refused because both rows would claim the same place in the bank.
        for (const ExtraSprite& r : *rows) {
            if (r.index == s.index) {
                if (error) *error = where + "index " + f[0] + " listed twice";
                return false;
            }
        }
        rows->push_back(s);
    }
    return true;
}

bool BuildGameSprites(const std::vector<ExtraSprite>& extras, tools::SpriteBankWriter* writer, std::string* error) {
    Bank bank(writer);
    // Every index exists, gaps as empty 1 x 1 sprites.
    writer->Set(kFixedSpriteCount - 1, tools::SpriteImage());
    DrawInterface(&bank);
    DrawTerrain(&bank);
    DrawHeroes(&bank);
    DrawMapPictures(&bank);
    DrawIcons(&bank);
    DrawCreatures(&bank);
    DrawSiege(&bank);
    // The fixed drawers return nothing, so only the extra rows can make the build fail.
    return DrawExtras(extras, &bank, error);
}

}  // namespace art
