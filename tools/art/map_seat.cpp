// Castles and constructions seated on their footprints (see SeatMapPiece in game_art.h).
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/game_art.h"
#include "tools/art/png_image.h"
#include "tools/lib/map_footprint.h"

namespace art {

namespace {

const Rgb kInk = RGB(24, 20, 16);

}  // namespace

int GatehouseHeight(int n) { return 12 + 2 * n; }

Canvas SeatMapPiece(const Canvas& drawing, int ax, int ay, int faction, u32 seed) {
    const int w = drawing.w(), h = drawing.h(), n = std::max(1, w / 40);
    const tools::MapFootprint shape(tools::SquareFootprint(w));
    const bool castle = faction >= 0;
    Rgb wall = RGB(150, 146, 136), roof = RGB(120, 60, 40);
    if (castle) CastleColours(faction, &wall, &roof);
    // Whether the footprint covers each canvas pixel and those just outside it, looked up once:
    // the yard asks of every pixel's neighbours too.
    std::vector<u8> covered(size_t(w + 2) * size_t(h + 2));
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x)
            covered[size_t(y + 1) * size_t(w + 2) + size_t(x + 1)] = shape.Covers(x + ax, y + ay);
    auto covers = [&](int x, int y) { return covered[size_t(y + 1) * size_t(w + 2) + size_t(x + 1)] != 0; };
    // The highest and lowest covered row of every column, in canvas rows (-1: none).
    std::vector<int> top(size_t(w), -1), bottom(size_t(w), -1);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (covers(x, y)) {
                if (top[size_t(x)] < 0) top[size_t(x)] = y;
                bottom[size_t(x)] = y;
            }

    // The yard: trodden earth, or a castle's paving, with a darker rim.
    Canvas out(w, h);
    const Rgb ground = castle ? Mix(wall, RGB(140, 134, 120), 0.55) : RGB(150, 122, 84);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!covers(x, y)) continue;
            const bool rim = !covers(x - 1, y) || !covers(x + 1, y) || !covers(x, y - 1) || !covers(x, y + 1);
            Rgb c = Scale(ground, 0.9 + 0.2 * Hash01(seed, u32(x), u32(y)));
            if (castle && ((x + ax + 2 * (y + ay)) % 8 == 0 || (x + ax - 2 * (y + ay)) % 8 == 0))
                c = Darker(ground, 0.2);
            out.Put(x, y, rim ? Darker(ground, 0.35) : c);
        }
    const int wall_h = 4 + n;
    auto wall_column = [&](int x, int from, int to, Rgb colour) {
        for (int y = std::max(0, from); y <= to && y < h; ++y)
            out.Put(x, y, y == from ? Lighter(colour, 0.25) : colour);
        if ((x / 2) % 2 == 0 && from > 0) out.Put(x, from - 1, Lighter(colour, 0.25));
    };
    if (castle)  // the back walls, behind the keep
        for (int x = 0; x < w; ++x)
            if (top[size_t(x)] >= 0) wall_column(x, top[size_t(x)] - wall_h, top[size_t(x)] + 1, Darker(wall, 0.2));

    // The drawing, shrunk to stand on the middle of the yard.
    int bx, by, bw, bh;
    drawing.Bounds(&bx, &by, &bw, &bh);
    if (bw > 0) {
        // Canvas row of its feet: a castle's keep stands behind its gatehouse; a larger
        // construction stands on the middle of its yard and leaves the entry cell open in front,
        // so a hero visiting it stands before the building, not inside it.
        const int base = (20 - 10 * n) + (castle ? 2 * n : (n == 1 ? 3 : 0)) - ay;
        const int cx = 20 - ax;
        const double max_w = w * (castle ? 0.72 : 0.8), max_h = base - 1;
        const double s = std::min({1.0, max_w / bw, max_h / bh});
        const int sw = std::max(1, int(std::lround(bw * s))), sh = std::max(1, int(std::lround(bh * s)));
        const Canvas part = drawing.Cropped(bx, by, bw, bh);
        const Canvas fitted = s < 1.0 ? ToCanvas(ScaleArea(FromCanvas(part), sw, sh)) : part;
        out.Blit(fitted, cx - fitted.w() / 2, base - fitted.h());
    }

    if (castle) {
        // The front walls along the footprint's lower edges, a tower on each side corner and
        // the gatehouse on the entry cell, where a hero goes in.
        for (int x = 0; x < w; ++x)
            if (bottom[size_t(x)] >= 0)
                wall_column(x, bottom[size_t(x)] - wall_h, bottom[size_t(x)], x + ax < 20 ? wall : Darker(wall, 0.15));
        auto tower = [&](int cx, int foot, int tw, int th) {
            for (int x = cx - tw / 2; x < cx - tw / 2 + tw; ++x)
                wall_column(x, foot - th, foot, x < cx ? Lighter(wall, 0.05) : Darker(wall, 0.2));
            out.Polygon({{cx - tw / 2 - 1.0, double(foot - th)},
                         {cx + 0.5, double(foot - th - tw)},
                         {cx + tw / 2 + 2.0, double(foot - th)}},
                        roof);
        };
        const int left = 4, right = w - 5;
        tower(left, bottom[size_t(left)], 7, 10 + 2 * n);
        tower(right, bottom[size_t(right)], 7, 10 + 2 * n);
        const int gx = 20 - ax, foot = 19 - ay, gh = GatehouseHeight(n);
        const Rgb face = Lighter(wall, 0.1), side = Darker(wall, 0.3);
        for (int x = gx - 7; x < gx + 7; ++x) wall_column(x, foot - gh, foot, x == gx - 7 || x == gx + 6 ? side : face);
        for (int x = gx - 8; x < gx + 8; x += 3) out.FillRect(x, foot - gh - 2, 2, 2, face);
        out.FillRect(gx - 7, foot - gh, 14, 1, side);
        // The arch and its open gate.
        const int arch_h = 8 + n;
        for (int y = foot - arch_h; y <= foot; ++y)
            for (int x = gx - 4; x < gx + 4; ++x) {
                const double dx = x + 0.5 - gx, dy = y - (foot - arch_h + 4.0);
                if (dy >= 0 || dx * dx + dy * dy <= 16.5)
                    out.Put(x, y, y % 3 == 0 || x == gx - 2 || x == gx + 1 ? RGB(110, 84, 46) : RGB(30, 22, 16));
            }
    }

    out.Outline(kInk);
    ClipToFootprint(&out, ax, ay, false);
    return out;
}

void ClipToFootprint(Canvas* c, int ax, int ay, bool flat) {
    const tools::MapFootprint shape(tools::SquareFootprint(c->w()));
    for (int y = 0; y < c->h(); ++y)
        for (int x = 0; x < c->w(); ++x)
            if (!(flat ? shape.Covers(x + ax, y + ay) : shape.Allows(x + ax, y + ay))) c->Erase(x, y);
}

}  // namespace art
