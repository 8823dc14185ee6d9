// Map pictures: path markers, cursors, resources, map items and castle pictures.
#include <cmath>

#include "tools/art/game_art.h"

namespace art {

namespace {

// Paints the small map pictures in code and files each one in the bank under a fixed number.
// DrawMapPictures drives it all: for each picture it makes a canvas, has shapes painted on it,
// usually inks the silhouette with kInk, and adds the result. PathEnd hands back a canvas already
// outlined, while DrawCoinPile, DrawResource and DrawCastle paint onto the caller's canvas and
// leave the outline to the caller, so Outline must come after the last shape.
const Rgb kInk = RGB(24, 20, 16);
constexpr double kPi = 3.14159265358979;

// Only part of each marker takes the day's colour; poles, blades, sack and doorway keep their own.
// Any kind outside 1 to 4 gets the meeting picture, which is how DrawMapPictures reaches it with
// kind 5.
Canvas PathEnd(int kind, bool today) {
    const Rgb col = today ? RGB(80, 220, 80) : RGB(230, 70, 50);
    Canvas c(20, 18);
    switch (kind) {
        case 1:  // a flag stuck in the ground
            c.FillRect(9, 2, 2, 14, RGB(120, 80, 40));
            c.Polygon({{11, 2}, {18, 5}, {11, 8}}, col);
            break;
        case 2:  // crossed swords: an attack
            c.ThickLine(3, 15, 16, 2, 1.0, RGB(220, 220, 230));
            c.ThickLine(16, 15, 3, 2, 1.0, RGB(220, 220, 230));
            c.Disc(10, 9, 3, col);
            break;
        case 3:  // a hand picking something up: a sparkle over a sack
            c.Ellipse(10, 12, 5, 4, RGB(190, 150, 90));
            c.FillRect(8, 6, 4, 3, RGB(170, 130, 80));
            c.Disc(10, 4, 2.5, col);
            break;
        case 4:  // an arrow into a doorway: enter
            c.FillRect(10, 2, 8, 14, RGB(120, 90, 60));
            c.FillRect(12, 5, 4, 11, RGB(30, 20, 10));
            c.ThickLine(1, 10, 9, 10, 1.2, col);
            c.Polygon({{9, 6}, {13, 10}, {9, 14}}, col);
            break;
        default:  // two heads: a meeting
            c.Disc(6, 7, 3.5, col);
            c.Disc(14, 7, 3.5, col);
            c.Ellipse(6, 15, 4.5, 3, col);
            c.Ellipse(14, 15, 4.5, 3, col);
            break;
    }
    c.Outline(kInk);
    return c;
}

}  // namespace

// Heaps 14 coins from the ground up, so higher coins overlap lower ones. base_y is the ground
// line, not the middle of the pile, and seed picks the sideways scatter.
void DrawCoinPile(Canvas* c, double cx, double base_y, double size, int seed) {
    const Rgb gold = RGB(236, 196, 60);
    for (int i = 0; i < 14; ++i) {
        // The square root sorts coins into rows: coin 0 is row 0, 1 to 3 row 1, 4 to 8 row 2 and 9
        // to 13 row 3.
        const double row = std::floor(std::sqrt(double(i)));
        // The scatter narrows with height, from 1.4 times size in row 0 to 0.5 times in row 3,
        // which gives the heap its slope.
        const double x = cx + (Hash01(seed, i) - 0.5) * size * (1.4 - row * 0.3);
        const double y = base_y - size * 0.12 - row * size * 0.18;
        // The dark ellipse sits one pixel lower than the gold one painted over it, so a sliver
        // stays visible as the coin's rim.
        c->Ellipse(x, y, size * 0.2, size * 0.09, Darker(gold, 0.25));
        c->Ellipse(x, y - 1, size * 0.2, size * 0.09, gold);
        c->Put(int(x - size * 0.08), int(y - 1), RGB(255, 250, 200));
    }
}

// Every measure is a fraction of s around (cx, cy), so one drawing serves all the icon sizes.
// Values of r outside 0 to 5 fall through to pearls; the callers here pass 0 to 6.
void DrawResource(Canvas* c, int r, double cx, double cy, double s) {
    // s is the picture's half size.
    switch (r) {
        case 0:  // gold coins
            // The pile wants a ground line, hence cy + s * 0.9 rather than cy. The seed follows
            // the size: s = 5.5 gives 905 and s = 10 gives 910.
            DrawCoinPile(c, cx, cy + s * 0.9, s * 1.5, 900 + int(s));
            break;
        case 1:  // wood: a stack of logs
            for (int i = 0; i < 3; ++i) {
                // Logs rise from cy + 0.5 s to cy - 0.4 s in steps of 0.45 s, less than a log's
                // full thickness of about 0.5 s, so they touch. The middle one is shifted right to
                // look stacked.
                const double y = cy + s * 0.5 - i * s * 0.45;
                const double x = cx + (i == 1 ? s * 0.2 : -s * 0.1);
                c->ThickLine(x - s * 0.8, y, x + s * 0.6, y, s * 0.25, RGB(140, 90, 46));
                c->Disc(x + s * 0.6, y, s * 0.25, RGB(210, 170, 110));
            }
            break;
        case 2:  // ore: grey rocks with metal glints
            c->Ellipse(cx - s * 0.35, cy + s * 0.3, s * 0.55, s * 0.45, RGB(120, 120, 126));
            c->Ellipse(cx + s * 0.4, cy + s * 0.35, s * 0.5, s * 0.4, RGB(100, 100, 108));
            c->Ellipse(cx, cy - s * 0.2, s * 0.5, s * 0.45, RGB(140, 140, 148));
            c->Put(int(cx - s * 0.1), int(cy - s * 0.3), RGB(230, 230, 240));
            c->Put(int(cx + s * 0.4), int(cy + s * 0.3), RGB(230, 230, 240));
            break;
        case 3:  // amber: glowing orange lumps
            c->Ellipse(cx - s * 0.35, cy + s * 0.35, s * 0.5, s * 0.42, RGB(200, 110, 20));
            c->Ellipse(cx + s * 0.4, cy + s * 0.3, s * 0.45, s * 0.4, RGB(220, 130, 30));
            c->Ellipse(cx, cy - s * 0.2, s * 0.5, s * 0.45, RGB(250, 170, 50));
            c->Put(int(cx - s * 0.15), int(cy - s * 0.35), RGB(255, 240, 170));
            break;
        case 4:  // quartz: clear white crystal spikes
            c->Polygon({{cx - s * 0.75, cy + s * 0.8}, {cx - s * 0.5, cy - s * 0.4}, {cx - s * 0.2, cy + s * 0.8}},
                       RGB(210, 220, 235));
            c->Polygon({{cx - s * 0.3, cy + s * 0.8}, {cx, cy - s * 0.95}, {cx + s * 0.3, cy + s * 0.8}},
                       RGB(245, 250, 255));
            c->Polygon({{cx + s * 0.2, cy + s * 0.8}, {cx + s * 0.5, cy - s * 0.3}, {cx + s * 0.8, cy + s * 0.8}},
                       RGB(190, 205, 225));
            break;
        case 5:  // silk: two rolled bolts of bright cloth
            c->ThickLine(cx - s * 0.8, cy + s * 0.35, cx + s * 0.6, cy + s * 0.35, s * 0.35, RGB(200, 50, 120));
            c->Ellipse(cx + s * 0.6, cy + s * 0.35, s * 0.2, s * 0.35, RGB(240, 140, 190));
            c->ThickLine(cx - s * 0.6, cy - s * 0.3, cx + s * 0.8, cy - s * 0.3, s * 0.32, RGB(60, 150, 220));
            c->Ellipse(cx + s * 0.8, cy - s * 0.3, s * 0.2, s * 0.32, RGB(160, 210, 250));
            break;
        default:  // pearls: a string of white pearls
            for (int i = 0; i < 7; ++i) {
                // The angle runs from 0.1 pi to 0.9 pi (6 / 7.5 = 0.8). Its sine is positive
                // throughout and y grows downwards, so the string sags below its ends.
                const double a = kPi * (0.1 + i / 7.5);
                // The floor keeps pearls visible in small icons: at s = 4 the scaled radius would
                // be 0.88, so 1.2 is used, while s = 10 gives 2.2.
                c->Disc(cx + std::cos(a) * s * 0.75, cy - s * 0.2 + std::sin(a) * s * 0.7, std::max(1.2, s * 0.22),
                        RGB(245, 242, 235));
            }
            c->Disc(cx, cy - s * 0.1, std::max(1.4, s * 0.28), RGB(255, 255, 255));
            break;
    }
}

// Both pointers are written without a check. The double modulo brings any faction number into 0 to
// 5, negatives included: -1 becomes 5 and 6 becomes 0.
void CastleColours(int faction, Rgb* wall, Rgb* roof) {
    // Highcrest white stone, Thornwood timber, Glasshold glass, Ashfall basalt, Saltmere
    // sandstone, Gravenhold dark slate.
    static const Rgb walls[6] = {RGB(226, 224, 214), RGB(150, 110, 70),  RGB(170, 220, 236),
                                 RGB(70, 56, 54),    RGB(220, 200, 150), RGB(90, 94, 96)};
    // Roofs of slate, shingle and tile: never a player's colour, which is the owner's flag alone.
    static const Rgb roofs[6] = {RGB(84, 88, 100), RGB(110, 76, 44),  RGB(186, 192, 206),
                                 RGB(100, 50, 40), RGB(160, 112, 84), RGB(50, 52, 56)};
    *wall = walls[((faction % 6) + 6) % 6];
    *roof = roofs[((faction % 6) + 6) % 6];
}

// Paints back to front: curtain wall, gate, towers, then the keep, so later parts cover earlier
// ones. cx is the middle, base_y the ground line, and k the pixels per unit of castle size.
void DrawCastle(Canvas* c, int faction, int sizeClass, double cx, double base_y, double k) {
    Rgb wall, roof;
    CastleColours(faction, &wall, &roof);
    const int towers = 1 + sizeClass;  // 2 .. 4
    // In units of k the wall is 13 wide for size class 1, 18 for 2 and 23 for 3.
    const double width = (8 + 5 * sizeClass) * k;
    // Curtain wall with crenels and a gate.
    const double wall_h = (4 + sizeClass) * k;
    c->FillRect(int(cx - width / 2), int(base_y - wall_h), int(width), int(wall_h), Darker(wall, 0.12));
    // Merlons start every 2 k and are about k wide, leaving equal gaps. The minimum of one pixel
    // matters for small castles: at k = 0.8 the cast to int would otherwise give a width of 0.
    for (double x = cx - width / 2; x < cx + width / 2 - k; x += 2 * k)
        c->FillRect(int(x), int(base_y - wall_h - k), int(std::max(1.0, k)), int(std::max(1.0, k)), Darker(wall, 0.12));
    c->FillRect(int(cx - 1.5 * k), int(base_y - 3.5 * k), int(3 * k), int(3.5 * k), RGB(40, 28, 20));
    // Towers with roofs in the faction colour; the keep in the middle is tallest.
    for (int i = 0; i < towers; ++i) {
        // Spreads towers evenly from one end of the wall to the other: four of them stand at 0,
        // 1/3, 2/3 and 1. The test for a single tower avoids dividing by zero.
        const double t = towers == 1 ? 0.5 : double(i) / (towers - 1);
        const double tx = cx - width / 2 + t * width;
        const double th = (7 + 2 * sizeClass) * k;
        const double tw = 3.2 * k;
        c->FillRect(int(tx - tw / 2), int(base_y - th), int(tw), int(th), wall);
        // Faction 2 gets slim spires, 5 k high with half a pixel of overhang; the others get roofs
        // 3.2 k high that jut out by k.
        if (faction == 2)
            c->Polygon({{tx - tw / 2 - 0.5, base_y - th}, {tx, base_y - th - 5 * k}, {tx + tw / 2 + 0.5, base_y - th}},
                       roof);
        else
            c->Polygon({{tx - tw / 2 - k, base_y - th}, {tx, base_y - th - 3.2 * k}, {tx + tw / 2 + k, base_y - th}},
                       roof);
        c->Put(int(tx), int(base_y - th * 0.6), RGB(40, 30, 20));
    }
    // The keep outgrows the towers at each size: 13 k against 9 k for class 1, 19 k against 13 k
    // for class 3. Its body stops at the top of the curtain wall, so the wall stays visible in
    // front.
    const double kh = (10 + 3 * sizeClass) * k, kw = (3.5 + sizeClass) * k;
    c->FillRect(int(cx - kw / 2), int(base_y - kh), int(kw), int(kh - wall_h), Lighter(wall, 0.1));
    c->Polygon(
        {{cx - kw / 2 - k, base_y - kh}, {cx, base_y - kh - (3 + sizeClass) * k}, {cx + kw / 2 + k, base_y - kh}},
        roof);
    // The pole's foot is the tip of the keep's roof, so its y repeats the roof height used above;
    // change the two together.
    c->FillRect(int(cx - 0.5), int(base_y - kh - (3 + sizeClass) * k - 3 * k), 1, int(3 * k), RGB(80, 60, 40));
    // Three factions carry a glowing disc at 70% of the keep's height. It has to follow the keep's
    // body, which would cover it.
    if (faction == 5) c->Disc(cx, base_y - kh * 0.7, 1.2 * k, RGB(140, 250, 140));
    if (faction == 3) c->Disc(cx, base_y - kh * 0.7, 1.2 * k, RGB(255, 160, 40));
    if (faction == 2) c->Disc(cx, base_y - kh * 0.7, 1.2 * k, RGB(250, 250, 255));
}

// The numbers run in adjoining blocks: 669 to 674 and 675 to 680 for paths, 681 to 683 for
// cursors, 1280 to 1300 for resources, 1301 to 1304 for map items. Lengthening one block would run
// into the next. Castles take 706 to 723.
void DrawMapPictures(Bank* bank) {
    // Path markers: a footprint dot on the cell's centre (green today, red later).
    for (int later = 0; later < 2; ++later) {
        Canvas dot(8, 6);
        dot.Ellipse(4, 3, 3, 2, later ? RGB(230, 70, 50) : RGB(80, 220, 80));
        dot.Outline(kInk);
        // The offset centres the dot on the 40 x 20 cell: 16 + 4 = 20 across and 7 + 3 = 10 down.
        bank->Add(later ? 675 : 669, dot, true, 16, 7);
        for (int kind = 1; kind <= 5; ++kind)
            bank->Add((later ? 675 : 669) + kind, PathEnd(kind, !later), true, 10, -4);
    }
    // Map cursors: the cell's outline, thick, in green, yellow or red.
    const Rgb cursor[3] = {RGB(90, 240, 90), RGB(250, 220, 60), RGB(240, 60, 50)};
    for (int k = 0; k < 3; ++k) {
        Canvas c(40, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                if (!InDiamond(x, y)) continue;
                bool edge = false;
                // A pixel belongs to the edge if a step of one or two pixels left, right, up or
                // down leaves the diamond, which makes the line two pixels thick. The steps can
                // leave the canvas too, so InDiamond is also asked about negative coordinates.
                for (int d = 1; d <= 2 && !edge; ++d)
                    edge = !InDiamond(x - d, y) || !InDiamond(x + d, y) || !InDiamond(x, y - d + 1 - 1) ||
                           !InDiamond(x, y + d);
                if (edge) c.Put(x, y, cursor[k]);
            }
        bank->Add(681 + k, c, true);
    }
    // Resources: map piles that also serve the status bar (17 x 13), text icons, market icons.
    for (int r = 0; r < 7; ++r) {
        // The same resource is drawn afresh at three sizes instead of being scaled. Each half size
        // leaves at least a pixel above and below for the outline: 6.5 - 5.5 = 1 here.
        Canvas pile(17, 13);
        DrawResource(&pile, r, 8.5, 6.5, 5.5);
        pile.Outline(kInk);
        bank->Add(1280 + r, pile, true, 20 - 8, 13 - 12, 1);
        Canvas inline_icon(11, 10);
        DrawResource(&inline_icon, r, 5.5, 5, 4);
        inline_icon.Outline(kInk);
        bank->Add(1287 + r, inline_icon, true);
        Canvas market(34, 24);
        DrawResource(&market, r, 17, 12, 10);
        market.Outline(kInk);
        bank->Add(1294 + r, market, true);
    }
    {
        Canvas camp(24, 18);
        // The sticks' feet move right as their tips move left, from 6 to 16 for the first and 15
        // to 10 for the last, so they cross under the flames painted next.
        for (int i = 0; i < 4; ++i) camp.ThickLine(6 + i * 3, 16, 16 - i * 2, 11, 1.0, RGB(120, 80, 40));
        camp.Polygon({{7, 14}, {12, 2}, {17, 14}}, RGB(250, 140, 30));
        camp.Polygon({{9, 14}, {12, 6}, {15, 14}}, RGB(255, 230, 90));
        camp.Outline(kInk);
        bank->Add(1301, camp, true, 8, -5, 1);
        Canvas chest(22, 16);
        chest.FillRect(2, 6, 18, 9, RGB(140, 90, 40));
        // The lid's ellipse reaches down to row 10 over the box, so the gold band, lock and dark
        // seam must be painted after it.
        chest.Ellipse(11, 6, 9, 4, RGB(160, 104, 50));
        chest.FillRect(2, 6, 18, 1, RGB(200, 170, 60));
        chest.FillRect(10, 6, 3, 4, RGB(230, 200, 70));
        chest.FillRect(2, 10, 18, 1, RGB(100, 64, 30));
        chest.Outline(kInk);
        bank->Add(1302, chest, true, 9, -3, 1);
        Canvas item(18, 16);
        item.Ellipse(9, 10, 7, 5.5, RGB(190, 150, 90));
        item.FillRect(6, 2, 6, 4, RGB(170, 130, 80));
        item.FillRect(5, 5, 8, 1, RGB(120, 60, 30));
        item.Put(7, 9, RGB(230, 200, 140));
        item.Outline(kInk);
        bank->Add(1303, item, true, 11, -3, 1);
        Canvas scroll(20, 14);
        scroll.FillRect(3, 3, 14, 8, RGB(230, 214, 170));
        scroll.Ellipse(3, 7, 2, 4.5, RGB(200, 180, 130));
        scroll.Ellipse(17, 7, 2, 4.5, RGB(200, 180, 130));
        scroll.FillRect(9, 2, 2, 10, RGB(180, 40, 40));
        scroll.Disc(10, 7, 2, RGB(200, 50, 200));
        scroll.Outline(kInk);
        bank->Add(1304, scroll, true, 10, -1, 1);
    }
    // Castle pictures 32 x 20 for buttons and lists, a landscape behind each castle.
    for (int size = 1; size <= 3; ++size) {
        for (int f = 0; f < 6; ++f) {
            Canvas c(32, 20);
            c.VGradient(0, 0, 32, 14, RGB(120, 170, 230), RGB(190, 215, 240));
            c.VGradient(0, 14, 32, 6, RGB(90, 150, 60), RGB(60, 110, 40));
            // The castle gets a canvas of its own so that Outline traces the castle alone and not
            // the landscape, which already fills the other canvas. Its ground line, 18, lies
            // within the grass of rows 14 to 19.
            Canvas castle(32, 20);
            DrawCastle(&castle, f, size, 16, 18, 0.72 + 0.08 * size);
            castle.Outline(kInk);
            c.Blit(castle, 0, 0);
            bank->Add(700 + 6 * size + f, c, false);
        }
    }
}

}  // namespace art
