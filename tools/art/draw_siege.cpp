// The siege: walls, towers, keep, gate and moat, the battle overlays and the turn-strip machines.
#include <cmath>

#include "tools/art/game_art.h"

namespace art {

namespace {

const Rgb kInk = RGB(24, 20, 16);
const Rgb kStone = RGB(168, 160, 150);
const Rgb kWood = RGB(130, 86, 46);

int CellX(int c, int r) { return 24 + 22 * c - 11 * (r & 1); }
int CellY(int r) { return 31 + 17 * r; }

void Bricks(Canvas& c, int x, int y, int w, int h, Rgb base, u32 seed) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int row = j / 4;
            const bool mortar = j % 4 == 3 || (i + (row % 2) * 3) % 6 == 5;
            c.Put(x + i, y + j,
                  mortar ? Darker(base, 0.35) : Scale(base, 0.92 + 0.16 * Hash01(seed, (i + (row % 2) * 3) / 6, row)));
        }
}

// state 0 intact, 1 damaged, 2 destroyed.
Canvas WallPiece(int state, u32 seed) {
    Canvas c(24, 34);
    if (state == 2) {
        for (int k = 0; k < 9; ++k)
            c.Ellipse(3 + Hash01(seed, k) * 18, 27 + Hash01(seed, k, 1) * 5, 3, 2.2,
                      Scale(kStone, 0.7 + 0.3 * Hash01(seed, k, 2)));
        c.Outline(kInk);
        return c;
    }
    Bricks(c, 1, 6, 22, 28, kStone, seed);
    for (int i = 0; i < 4; ++i) Bricks(c, 1 + i * 6, 2, 4, 4, kStone, seed + 9);
    if (state == 1) {
        c.Polygon({{9, 0}, {17, 0}, {15, 12}, {11, 9}}, RGB(0, 0, 0));
        for (int y = 0; y < 13; ++y)
            for (int x = 8; x < 18; ++x)
                if (c.On(x, y) && c.Get(x, y).r == 0 && c.Get(x, y).g == 0) c.Erase(x, y);
        c.Line(6, 14, 10, 22, RGB(50, 44, 40));
        c.Line(10, 22, 8, 30, RGB(50, 44, 40));
    }
    c.EdgeShade(0.25);
    c.Outline(kInk);
    return c;
}

// The two towers flanking the gate: narrow and tall, on the castle side of their cells, so
// that a stack standing in the gate stands in its opening and not across a wall.
Canvas GateTower(u32 seed) {
    Canvas c(14, 40);
    Bricks(c, 1, 6, 12, 34, kStone, seed);
    for (int i = 0; i < 3; ++i) Bricks(c, 1 + i * 5, 2, 3, 4, kStone, seed + 9);
    c.FillRect(6, 14, 2, 4, RGB(30, 24, 20));  // an arrow slit
    c.EdgeShade(0.25);
    c.Outline(kInk);
    return c;
}

Canvas TowerPiece(int w, int h, int state, Rgb roof, u32 seed) {
    Canvas c(w, h);
    if (state == 2) {
        for (int k = 0; k < 12; ++k)
            c.Ellipse(3 + Hash01(seed, k) * (w - 6), h - 7 + Hash01(seed, k, 1) * 5, 3.5, 2.5,
                      Scale(kStone, 0.7 + 0.3 * Hash01(seed, k, 2)));
        c.Outline(kInk);
        return c;
    }
    const int top = h / 4;
    Bricks(c, 2, top, w - 4, h - top, kStone, seed);
    for (int i = 0; i < (w - 2) / 5; ++i) Bricks(c, 1 + i * 5, top - 3, 3, 3, kStone, seed + 5);
    if (state == 0) c.Polygon({{0, top - 3.0}, {w / 2.0, 0}, {double(w), top - 3.0}}, roof);
    c.FillRect(w / 2 - 1, top + 6, 3, 5, RGB(30, 24, 20));
    if (state == 1) c.Line(w / 2.0 - 4, top + 2, w / 2.0 + 2, h - 8.0, RGB(50, 44, 40));
    c.EdgeShade(0.25);
    c.Outline(kInk);
    return c;
}

Canvas Gate(int state) {
    Canvas c(24, 34);
    if (state == 3) {
        for (int k = 0; k < 8; ++k)
            c.Ellipse(3 + Hash01(77, k) * 18, 28 + Hash01(77, k, 1) * 4, 3, 2, k % 3 ? kStone : kWood);
        c.Outline(kInk);
        return c;
    }
    // Arch with the doors: closed (0), open (1: doors swung aside), damaged (2).
    Bricks(c, 1, 4, 22, 30, kStone, 55);
    c.Ellipse(12, 16, 7, 7, RGB(30, 24, 20));
    c.FillRect(5, 16, 15, 18, RGB(30, 24, 20));
    if (state != 1) {
        for (int x = 6; x < 19; ++x)
            for (int y = 11; y < 34; ++y)
                if (c.On(x, y) && c.Get(x, y).r == 30) c.Put(x, y, (x % 3 == 0) ? Darker(kWood, 0.3) : kWood);
        c.FillRect(6, 20, 13, 1, RGB(60, 60, 64));
        c.FillRect(6, 28, 13, 1, RGB(60, 60, 64));
        if (state == 2) c.Polygon({{9, 14}, {15, 17}, {12, 26}}, RGB(30, 24, 20));
    } else {
        c.FillRect(3, 14, 3, 20, kWood);
        c.FillRect(19, 14, 3, 20, kWood);
    }
    c.Outline(kInk);
    return c;
}

}  // namespace

void DrawSiege(Bank* bank) {
    // Moat: a strip of water in front of the walls, drawn once on the battleground at (200, 31).
    {
        const int wall_cols[11] = {9, 9, 8, 8, 7, 7, 7, 8, 8, 9, 9};
        const int x0 = 140, y0 = 26, w = 100, h = 200;
        Canvas m(w, h);
        for (int r = 0; r < 11; ++r) {
            const int wx = CellX(wall_cols[r], r);
            for (int y = CellY(r) - 2; y < CellY(r) + 17 + 2; ++y)
                for (int x = wx - 20; x < wx - 1; ++x) {
                    const double shade = Hash01(1305, x / 3, y);
                    m.Put(x - x0, y - y0, Mix(RGB(40, 80, 150), RGB(60, 110, 180), shade));
                }
        }
        m.Outline(RGB(90, 70, 40));
        bank->Add(1305, m, true, x0 - 200, y0 - 31);
    }
    // Wall, tower and gate pictures stand on their cell: the base near the cell's lower edge.
    const int ax = -1, ay = -16;
    for (int s = 0; s < 3; ++s) {
        bank->Add(1306 + s, WallPiece(s, 1306), true, ax, ay);
        bank->Add(1309 + s, WallPiece(s, 1309), true, ax, ay);
        bank->Add(1312 + s, WallPiece(s, 1312), true, ax, ay);
        bank->Add(1315 + s, WallPiece(s, 1315), true, ax, ay);
    }
    bank->Add(1318, GateTower(1318), true, 10, ay - 6);
    bank->Add(1319, GateTower(1319), true, 10, ay - 6);
    // The keep's tower (also the upper tower's) stands a little right and low on its cell, so that
    // the garrison stack beside the keep at a siege's opening stays mostly in sight.
    bank->Add(1320, TowerPiece(28, 48, 0, RGB(180, 50, 40), 1320), true, 2, -26);
    bank->Add(1323, TowerPiece(26, 44, 0, RGB(180, 50, 40), 1323), true, -2, -26);
    bank->Add(1326, Gate(0), true, ax, ay);
    bank->Add(1327, Gate(1), true, ax, ay);
    bank->Add(1328, Gate(3), true, ax, ay);

    // A hit flash over a unit or wall, and the blue ward of a resisted spell.
    {
        Canvas hit(22, 22);
        std::vector<Pt> burst;
        for (int i = 0; i < 16; ++i) {
            const double a = i * 3.14159265 / 8, r = i % 2 ? 4.0 : 10.0;
            burst.push_back({11 + r * std::cos(a), 11 + r * std::sin(a)});
        }
        hit.Polygon(burst, RGB(250, 70, 40));
        hit.Disc(11, 11, 3.5, RGB(255, 230, 120));
        hit.Outline(kInk);
        bank->Add(725, hit, true, -1, -4);
        Canvas ward(22, 22);
        ward.Ring(11, 11, 10, 2.2, RGB(120, 180, 255));
        ward.Ring(11, 11, 6.5, 1.2, RGB(200, 230, 255));
        bank->Add(726, ward, true, -1, -4);
    }
    // Turn-strip pictures of the siege machines (28 x 24).
    {
        Canvas cat(28, 24);
        cat.FillRect(3, 16, 22, 3, kWood);
        cat.Disc(7, 20, 3, RGB(80, 60, 40));
        cat.Disc(21, 20, 3, RGB(80, 60, 40));
        cat.ThickLine(8, 16, 14, 8, 1.2, kWood);
        cat.ThickLine(14, 17, 22, 3, 1.1, kWood);
        cat.Ellipse(22, 3, 3, 2, RGB(120, 120, 120));
        cat.Outline(kInk);
        bank->Add(96, cat, true);
        bank->Add(97, TowerPiece(20, 24, 0, RGB(180, 50, 40), 97), true, 4, 0);
    }
}

}  // namespace art
