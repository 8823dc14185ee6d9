// Terrain diamonds, corner masks, shore edges, fog shapes and the map grid overlay.
#include <cmath>

#include "tools/art/game_art.h"

namespace art {

namespace {

// Corner bits of a cell: 1 top, 2 right, 4 bottom, 8 left (both terrain and fog masks).
int CornerOf(int x, int y, double wobble_seed) {
    const double u = (x + 0.5 - 20) / 20.0, v = (y + 0.5 - 10) / 10.0;
    const double inner = std::max(0.0, 1.0 - std::fabs(u) - std::fabs(v));
    const double wobble = 0.18 * inner * std::sin(u * 9.0 + v * 7.0 + wobble_seed);
    if (std::fabs(v) + wobble > std::fabs(u)) return v < 0 ? 1 : 4;
    return u > 0 ? 2 : 8;
}

bool InMask(int x, int y, int mask) { return InDiamond(x, y) && (CornerOf(x, y, 0.0) & mask) != 0; }

// Distance in pixels (roughly) from (x, y) to the nearest diamond pixel outside the mask.
int DepthInMask(int x, int y, int mask, int limit) {
    for (int d = 1; d <= limit; ++d)
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx)
                if (std::abs(dx) + std::abs(dy) <= d && InDiamond(x + dx, y + dy) && !InMask(x + dx, y + dy, mask))
                    return d;
    return limit + 1;
}

// A value per position that repeats with the map's cell lattice, so that neighbouring cells of
// one terrain join without seams.
double Seamless(int x, int y, u32 seed) {
    const int i = ((x - 2 * y) % 40 + 40) % 40, j = (y % 10 + 10) % 10;
    return Hash01(seed, u32(i), u32(j));
}

Canvas TerrainTile(int t, int variant) {
    Canvas c(40, 20);
    const u32 vs = u32(t * 16 + variant);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const double n = Seamless(x, y, 100 + t), n2 = Seamless(x + 1, y, 200 + t);
            Rgb col;
            switch (t) {
                case 0: {  // water: deep blue with light ripples
                    col = Mix(RGB(30, 74, 160), RGB(44, 100, 190), n * 0.6);
                    if (n2 > 0.93) col = RGB(120, 170, 230);
                    break;
                }
                case 1:  // sand: pale yellow, fine grain
                    col = Mix(RGB(222, 198, 128), RGB(240, 220, 156), n);
                    if (n2 > 0.9) col = RGB(196, 168, 100);
                    break;
                case 2:  // dirt: brown earth with dark specks
                    col = Mix(RGB(120, 84, 48), RGB(146, 104, 62), n);
                    if (n2 > 0.9) col = RGB(86, 58, 34);
                    break;
                case 3:  // grass: green with lighter blades
                    col = Mix(RGB(62, 132, 44), RGB(80, 156, 54), n);
                    if (n2 > 0.85) col = RGB(110, 184, 70);
                    if (n2 < 0.06) col = RGB(40, 96, 30);
                    break;
                case 4:  // swamp: dark olive mud
                    col = Mix(RGB(66, 84, 44), RGB(84, 100, 54), n);
                    if (n2 > 0.9) col = RGB(46, 64, 40);
                    break;
                case 5:  // rocky ground: grey gravel
                    col = Mix(RGB(112, 112, 114), RGB(140, 138, 136), n);
                    if (n2 > 0.86) col = RGB(84, 82, 84);
                    if (n2 < 0.05) col = RGB(176, 174, 170);
                    break;
                default:  // badlands: cracked red-brown earth
                    col = Mix(RGB(128, 70, 44), RGB(150, 88, 54), n);
                    if (n2 > 0.9) col = RGB(90, 46, 30);
                    break;
            }
            c.Put(x, y, col);
        }
    }
    // Details of the variant, kept away from the cell's edges.
    auto inner = [](double x, double y) {
        const double u = (x - 20) / 20.0, v = (y - 10) / 10.0;
        return std::fabs(u) + std::fabs(v) < 0.62;
    };
    for (int k = 0; k < 6; ++k) {
        const double fx = 6 + 28 * Hash01(vs, k, 1), fy = 4 + 12 * Hash01(vs, k, 2);
        if (!inner(fx, fy) || Hash01(vs, k, 3) < 0.35) continue;
        switch (t) {
            case 0:
                c.FillRect(int(fx) - 2, int(fy), 4, 1, RGB(130, 180, 236));
                c.FillRect(int(fx) - 1, int(fy) - 1, 2, 1, RGB(90, 140, 210));
                break;
            case 1: c.FillRect(int(fx) - 3, int(fy), 6, 1, RGB(200, 174, 110)); break;
            case 2:
                c.Put(int(fx), int(fy), RGB(170, 150, 130));
                c.Put(int(fx) + 1, int(fy), RGB(110, 96, 84));
                break;
            case 3:
                if (variant == 3 && k < 3) {
                    c.Put(int(fx), int(fy), k % 2 ? RGB(250, 240, 90) : RGB(240, 240, 250));
                } else {
                    c.Put(int(fx), int(fy), RGB(36, 90, 28));
                    c.Put(int(fx), int(fy) - 1, RGB(120, 190, 80));
                }
                break;
            case 4:
                c.Ellipse(fx, fy, 3.5, 1.5, RGB(40, 70, 70));
                c.FillRect(int(fx) - 2, int(fy), 2, 1, RGB(70, 110, 100));
                c.FillRect(int(fx) + 3, int(fy) - 3, 1, 3, RGB(110, 130, 60));
                break;
            case 5:
                c.Ellipse(fx, fy, 2.4, 1.6, RGB(160, 158, 156));
                c.Put(int(fx) - 1, int(fy) - 1, RGB(210, 208, 204));
                c.Put(int(fx) + 1, int(fy) + 1, RGB(70, 68, 70));
                break;
            default:
                c.Line(fx - 4, fy, fx, fy + 1, RGB(70, 36, 24));
                c.Line(fx, fy + 1, fx + 3, fy - 1, RGB(70, 36, 24));
                if (k == 0 && variant % 2) c.Put(int(fx), int(fy) + 1, RGB(250, 130, 40));
                break;
        }
    }
    return c;
}

// A water cell whose corners in `land` are sand: the beach reaches 2 pixels into the water,
// with a line of foam at the water's edge.
Canvas ShoreCell(int land) {
    const Canvas water = TerrainTile(0, 0), sand = TerrainTile(1, 0);
    Canvas c(40, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (!InDiamond(x, y)) continue;
            const int water_mask = 15 & ~land;
            if (InMask(x, y, land)) {
                c.Put(x, y, sand.Get(x, y));
                continue;
            }
            const int d = DepthInMask(x, y, water_mask, 3);
            if (d <= 2)
                c.Put(x, y, Mix(sand.Get(x, y), RGB(200, 180, 120), 0.3 * (d - 1)));
            else if (d == 3)
                c.Put(x, y, RGB(190, 220, 240));
            else
                c.Put(x, y, water.Get(x, y));
        }
    }
    return c;
}

}  // namespace

void DrawTerrain(Bank* bank) {
    for (int t = 0; t < 7; ++t)
        for (int v = 0; v < 4; ++v) bank->Add(166 + 4 * t + v, TerrainTile(t, v), false);
    for (int m = 1; m <= 14; ++m) {
        Canvas mask(40, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                if (InMask(x, y, m)) mask.Put(x, y, RGB(255, 255, 255));
        bank->Add(193 + m, mask, true);
    }
    // 208: the whole-cell shape, coloured as the shore cell with land at corner 1.
    bank->Add(208, ShoreCell(1), true);
    for (int m = 2; m <= 14; ++m) bank->Add(207 + m, ShoreCell(m), true);
    for (int m = 1; m <= 15; ++m) {
        Canvas fog(40, 20);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (!InMask(x, y, m)) continue;
                // A dithered fringe softens the edge of the unknown.
                const bool fringe = m != 15 && DepthInMask(x, y, m, 2) <= 2;
                if (fringe && (x + y) % 2) continue;
                fog.Put(x, y, RGB(10, 10, 18));
            }
        }
        bank->Add(221 + m, fog, true);
    }
    Canvas grid(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (InDiamond(x, y) &&
                (!InDiamond(x - 1, y) || !InDiamond(x + 1, y) || !InDiamond(x, y - 1) || !InDiamond(x, y + 1)))
                grid.Put(x, y, RGB(255, 255, 255));
    bank->Add(146, grid, true);
}

}  // namespace art
