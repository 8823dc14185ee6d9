// Skill and spell pictures.
#include <cmath>

#include "tools/art/game_art.h"
#include "world/stat_block.h"

namespace art {

namespace {

// Draws the pictures of 22 skills and 58 spells and stores them in the bank at 684 to 705 and 727
// to 784. DrawIcons walks both sets, and a table entry decides whether Symbol, PropertyPicture,
// Projectile or code in the loop itself paints the picture. Each symbol is built on a canvas of
// its own, then outlined, then laid over its plate; that order matters, because the outline must
// follow the symbol's own shape and some pictures erase part of their canvas. Positions are in
// pixels with y growing downwards.
const Rgb kInk = RGB(24, 20, 16);
const Rgb kGold = RGB(236, 196, 60);
const Rgb kSteel = RGB(190, 196, 206);
const Rgb kWood = RGB(140, 96, 52);
constexpr double kPi = 3.14159265358979;

// Walks round the centre through twice as many corners as the star has points, alternating between
// r and 0.45 r. The start angle of -pi / 2 puts the first point at the top; five points give ten
// corners 36 degrees apart.
void StarShape(Canvas& c, double cx, double cy, double r, Rgb col, int points = 5) {
    std::vector<Pt> p;
    for (int i = 0; i < points * 2; ++i) {
        const double a = -kPi / 2 + i * kPi / points;
        const double rr = i % 2 ? r * 0.45 : r;
        p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    c.Polygon(p, col);
}

void UpDown(Canvas& c, double cx, double cy, double s, bool up) {
    const Rgb col = up ? RGB(90, 230, 90) : RGB(240, 70, 50);
    if (up)
        c.Polygon({{cx - s, cy + s * 0.3}, {cx, cy - s}, {cx + s, cy + s * 0.3}}, col);
    else
        c.Polygon({{cx - s, cy - s * 0.3}, {cx, cy + s}, {cx + s, cy - s * 0.3}}, col);
    // The rectangle is placed by its upper edge, so the shaft starts at the head's base when
    // pointing up and 0.8 s above that base when pointing down. For s = 4 at (33, 21) pointing up,
    // the head spans y = 17 to 22.2 and the shaft starts at (31, 22), 3 wide and 3 high. The + 1
    // keeps a narrow shaft from truncating to zero width.
    c.FillRect(int(cx - s * 0.35), int(up ? cy + s * 0.3 : cy - s * 1.1), int(s * 0.7 + 1), int(s * 0.8), col);
}

// A symbol in a w x h box at (x, y).
void Symbol(Canvas& c, int what, double x, double y, double w, double h, Rgb tint) {
    const double cx = x + w / 2, cy = y + h / 2, s = std::min(w, h) / 2;
    // Codes wrap at 16, so 16 would draw the sword again; 15 has no case of its own and falls to
    // the dice. The tint reaches the shield, eye, swirl and potion, while the others have fixed
    // colours.
    switch (what % 16) {
        case 0:  // sword
            c.ThickLine(cx - s * 0.8, cy + s * 0.8, cx + s * 0.8, cy - s * 0.8, s * 0.12 + 0.4, kSteel);
            c.ThickLine(cx - s * 0.7, cy + s * 0.1, cx - s * 0.1, cy + s * 0.7, s * 0.1 + 0.4, kGold);
            break;
        case 1:  // shield
            c.Polygon({{cx - s * 0.75, cy - s * 0.8},
                       {cx + s * 0.75, cy - s * 0.8},
                       {cx + s * 0.75, cy},
                       {cx, cy + s * 0.9},
                       {cx - s * 0.75, cy}},
                      tint);
            c.ThickLine(cx, cy - s * 0.7, cx, cy + s * 0.7, s * 0.1 + 0.3, Lighter(tint, 0.5));
            break;
        case 2:  // boot: speed
            c.Polygon({{cx - s * 0.4, cy - s * 0.9},
                       {cx + s * 0.1, cy - s * 0.9},
                       {cx + s * 0.1, cy + s * 0.3},
                       {cx + s * 0.9, cy + s * 0.5},
                       {cx + s * 0.9, cy + s * 0.9},
                       {cx - s * 0.4, cy + s * 0.9}},
                      RGB(150, 100, 60));
            c.Polygon({{cx - s * 0.9, cy - s * 0.5}, {cx - s * 0.4, cy - s * 0.6}, {cx - s * 0.4, cy - s * 0.2}},
                      RGB(240, 240, 250));
            break;
        case 3:  // heart
            c.Disc(cx - s * 0.4, cy - s * 0.25, s * 0.45, RGB(220, 40, 60));
            c.Disc(cx + s * 0.4, cy - s * 0.25, s * 0.45, RGB(220, 40, 60));
            c.Polygon({{cx - s * 0.85, cy - s * 0.1}, {cx + s * 0.85, cy - s * 0.1}, {cx, cy + s * 0.9}},
                      RGB(220, 40, 60));
            break;
        case 4:  // eye
            c.Ellipse(cx, cy, s * 0.9, s * 0.5, RGB(245, 245, 240));
            c.Disc(cx, cy, s * 0.35, tint);
            c.Disc(cx, cy, s * 0.15, kInk);
            break;
        case 5:  // star
            StarShape(c, cx, cy, s * 0.9, kGold);
            break;
        case 6:  // chains: disabled
            for (int i = 0; i < 3; ++i)
                c.Ring(cx - s * 0.55 + i * s * 0.55, cy + (i % 2 ? -s * 0.15 : s * 0.15), s * 0.35, 1.4, kSteel);
            break;
        case 7:  // broken wall
            // Three rows of three bricks with the middle one of the top row left out, and the ball
            // drawn above that gap. Row 1 is shifted by 0.3 s so that the joints do not line up.
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    if (!(r == 0 && k == 1))
                        c.FillRect(int(cx - s * 0.9 + k * s * 0.62 + (r % 2) * s * 0.3),
                                   int(cy - s * 0.3 + r * s * 0.4), int(s * 0.55), int(s * 0.35), RGB(170, 160, 150));
            c.Disc(cx, cy - s * 0.6, s * 0.3, RGB(90, 90, 90));
            break;
        case 8:  // swirl: dispel
            // Angle and radius grow together: the last dot is 13.65 radians on, a little over two
            // turns, and 0.88 s from the centre.
            for (int i = 0; i < 40; ++i) {
                const double a = i * 0.35, r = s * 0.1 + s * 0.8 * i / 40.0;
                c.Disc(cx + r * std::cos(a), cy + r * std::sin(a), 0.9, Lighter(tint, 0.4));
            }
            break;
        case 9:  // potion: cure
            c.Disc(cx, cy + s * 0.25, s * 0.6, tint);
            c.FillRect(int(cx - s * 0.18), int(cy - s * 0.8), int(s * 0.36 + 1), int(s * 0.6), RGB(220, 230, 240));
            c.FillRect(int(cx - s * 0.25), int(cy - s * 0.9), int(s * 0.5 + 1), 2, kWood);
            break;
        case 10:  // portal
            c.Ellipse(cx, cy, s * 0.7, s * 0.9, RGB(40, 20, 80));
            c.Ellipse(cx, cy, s * 0.5, s * 0.7, RGB(150, 100, 240));
            c.Ellipse(cx, cy, s * 0.25, s * 0.4, RGB(230, 210, 255));
            break;
        case 11:  // anti-magic: struck-out star
            StarShape(c, cx, cy, s * 0.8, RGB(200, 160, 255));
            c.ThickLine(cx - s * 0.9, cy + s * 0.9, cx + s * 0.9, cy - s * 0.9, s * 0.12 + 0.5, RGB(230, 40, 40));
            break;
        case 12:  // fist: strength
            c.Ellipse(cx, cy, s * 0.6, s * 0.55, RGB(230, 180, 140));
            for (int i = 0; i < 4; ++i)
                c.Disc(cx - s * 0.45 + i * s * 0.3, cy - s * 0.45, s * 0.18, RGB(240, 196, 156));
            c.FillRect(int(cx - s * 0.35), int(cy + s * 0.4), int(s * 0.7), int(s * 0.5), RGB(150, 100, 60));
            break;
        case 13:  // wings: flight over the land
            c.Polygon({{cx, cy}, {cx - s * 0.95, cy - s * 0.7}, {cx - s * 0.7, cy + s * 0.2}}, RGB(240, 240, 250));
            c.Polygon({{cx, cy}, {cx + s * 0.95, cy - s * 0.7}, {cx + s * 0.7, cy + s * 0.2}}, RGB(240, 240, 250));
            c.Disc(cx, cy, s * 0.2, kGold);
            break;
        case 14:  // map and compass
            c.FillRect(int(cx - s * 0.8), int(cy - s * 0.6), int(s * 1.6), int(s * 1.2), RGB(226, 208, 160));
            c.Ring(cx, cy, s * 0.45, 1.2, RGB(120, 80, 40));
            c.Line(cx, cy - s * 0.45, cx, cy + s * 0.45, RGB(200, 40, 40));
            break;
        default:  // dice: fortune
            c.FillRect(int(cx - s * 0.7), int(cy - s * 0.7), int(s * 1.4), int(s * 1.4), RGB(240, 240, 236));
            c.Disc(cx - s * 0.35, cy - s * 0.35, s * 0.14 + 0.3, kInk);
            c.Disc(cx, cy, s * 0.14 + 0.3, kInk);
            c.Disc(cx + s * 0.35, cy + s * 0.35, s * 0.14 + 0.3, kInk);
            break;
    }
}

// The damage of a school: storm lightning, stone shards, a shadow orb, a ray of light.
void Projectile(Canvas& c, int school, double cx, double cy, double s, int variant) {
    // Only the parity of variant counts, and only for the first two schools: odd adds a cloud to
    // the lightning, or a fourth shard to the stones. The orb and the ray ignore it. Any school
    // other than 0, 1 or 2 becomes the ray.
    switch (school) {
        case 0:
            c.Polygon({{cx + s * 0.2, cy - s * 0.95},
                       {cx - s * 0.5, cy + s * 0.1},
                       {cx, cy + s * 0.1},
                       {cx - s * 0.3, cy + s * 0.95},
                       {cx + s * 0.5, cy - s * 0.15},
                       {cx, cy - s * 0.15}},
                      RGB(250, 250, 160));
            if (variant % 2) c.Ellipse(cx - s * 0.5, cy - s * 0.7, s * 0.5, s * 0.25, RGB(220, 230, 250));
            break;
        case 1:
            // With an even variant the tips stand 0.4, 0.8 and 0.4 s above the centre; with an odd
            // one 0.8, 0.4, 0.8 and 0.4 s.
            for (int i = 0; i < 3 + variant % 2; ++i) {
                const double x = cx - s * 0.75 + i * s * 0.5;
                c.Polygon({{x - s * 0.25, cy + s * 0.85},
                           {x, cy - s * (0.4 + 0.4 * ((i + variant) % 2))},
                           {x + s * 0.25, cy + s * 0.85}},
                          RGB(170, 140, 100));
            }
            break;
        case 2:
            c.Disc(cx, cy, s * 0.7, RGB(40, 20, 60));
            c.Ring(cx, cy, s * 0.7, 1.5, RGB(190, 120, 240));
            c.Disc(cx - s * 0.2, cy - s * 0.2, s * 0.2, RGB(150, 90, 200));
            break;
        default:
            c.Polygon({{cx - s * 0.3, cy - s * 0.95},
                       {cx + s * 0.3, cy - s * 0.95},
                       {cx + s * 0.15, cy + s * 0.95},
                       {cx - s * 0.15, cy + s * 0.95}},
                      RGB(255, 240, 150));
            c.Disc(cx, cy + s * 0.7, s * 0.35, RGB(255, 255, 220));
            break;
    }
}

// Rows are written by position, level first: {4, 0, 4, 42, 3} is a level 4 spell of school 0 and
// kind 4. What the values mean depends on the kind: for kind 1, value1 names the property and the
// sign of value2 the direction; for kind 4, value1 picks the elemental's colour. A row's index is
// the spell's id and fixes its picture number, so inserting a row shifts the pictures after it.
struct SpellRow {
    int level, school, kind, value1, value2;
};

// Kind, school, level and values of the 58 spells, as the game's spell table fixes them.
const SpellRow kSpells[58] = {
    {0, 0, 0, 10, 0},  {0, 0, 1, 22, 30}, {0, 0, 1, 34, 3},  {0, 0, 1, 28, 30}, {1, 0, 2, 0, 0},   {1, 0, 0, 25, 0},
    {1, 0, 1, 30, 6},  {1, 0, 1, 34, 3},  {1, 0, 1, 27, 50}, {2, 0, 0, 10, 0},  {2, 0, 1, 28, 30}, {3, 0, 0, 20, 0},
    {3, 0, 1, 37, 2},  {4, 0, 3, 50, 1},  {4, 0, 4, 42, 3},  {0, 1, 1, 21, 30}, {0, 1, 1, 34, -3}, {0, 1, 1, 1, 3},
    {1, 1, 1, 1, 6},   {1, 1, 13, 0, 0},  {1, 1, 1, 34, -3}, {2, 1, 7, 0, 0},   {3, 1, 1, 35, -2}, {3, 1, 0, 25, 0},
    {3, 1, 10, 0, 0},  {4, 1, 10, 1, 0},  {4, 1, 0, 75, 0},  {4, 1, 4, 41, 3},  {0, 2, 1, 31, 3},  {0, 2, 1, 24, 30},
    {0, 2, 5, -1, 43}, {1, 2, 6, 1, 39},  {1, 2, 1, 0, -3},  {1, 2, 0, 5, 0},   {2, 2, 0, 15, 0},  {2, 2, 0, 10, 0},
    {2, 2, 1, 35, -2}, {2, 2, 5, -1, 43}, {2, 2, 3, 50, 1},  {3, 2, 6, 0, 31},  {3, 2, 0, 15, 0},  {4, 2, 0, 50, 0},
    {4, 2, 4, 43, 3},  {0, 3, 5, 1, 30},  {0, 3, 1, 23, 30}, {0, 3, 8, 0, 0},   {0, 3, 9, 5, 0},   {1, 3, 0, 20, 0},
    {1, 3, 1, 35, 2},  {1, 3, 8, 0, 0},   {2, 3, 5, 1, 30},  {2, 3, 1, 36, 2},  {2, 3, 0, 10, 0},  {2, 3, 11, 22, 0},
    {2, 3, 9, 5, 0},   {3, 3, 12, 3, 23}, {4, 3, 4, 44, 3},  {4, 3, 14, 0, 0},
};

void Boot(Canvas& c, double cx, double cy, double s, bool winged) {
    const Rgb leather = RGB(196, 128, 64);
    c.Polygon({{cx - s * 0.35, cy - s * 0.85},
               {cx + s * 0.15, cy - s * 0.85},
               {cx + s * 0.15, cy + s * 0.25},
               {cx + s * 0.9, cy + s * 0.45},
               {cx + s * 0.9, cy + s * 0.85},
               {cx - s * 0.35, cy + s * 0.85}},
              leather);
    c.FillRect(int(cx - s * 0.35), int(cy - s * 0.85), int(s * 0.5 + 1), 2, Lighter(leather, 0.4));
    c.FillRect(int(cx - s * 0.35), int(cy + s * 0.7), int(s * 1.25 + 1), 2, Darker(leather, 0.5));
    for (int i = 0; i < 3 && winged; ++i)  // a wing of three feathers at the heel
        c.ThickLine(cx - s * 0.4, cy - s * 0.3 + i * s * 0.25, cx - s * 1.0, cy - s * 0.75 + i * s * 0.3, 0.9,
                    RGB(245, 245, 255));
}

// What a spell that changes one value of its targets does, as a picture in a w x h box at
// (x, y): each value has its own symbol, so wards, speed, attack and defence never look alike.
void PropertyPicture(Canvas& c, int value1, bool raises, double x, double y, double w, double h, Rgb tint) {
    const double cx = x + w / 2, cy = y + h / 2, s = std::min(w, h) / 2;
    // The four resistances are consecutive stat numbers, and the distance from the first is passed
    // to Projectile as the school. They form a range, so they are handled before the switch and
    // return early.
    if (value1 >= Stat::SchoolResistancePercent && value1 < Stat::SchoolResistancePercent + 4) {
        // A ward: a glassy dome over the stack, the other school's force breaking on its top.
        const int resisted = value1 - Stat::SchoolResistancePercent;
        // In the 22 x 22 box at (9, 3) that DrawIcons passes, s is 11 and the centre is (20, 14).
        // The dome then stands on y = 23.9 with its middle at x = 21.1, reaching 9.9 to each side
        // and 10.45 up.
        const double dx = cx + s * 0.1, base = cy + s * 0.9, rx = s * 0.9, ry = s * 0.95;
        for (int yy = int(base - ry); yy <= int(base); ++yy)
            for (int xx = int(dx - rx); xx <= int(dx + rx); ++xx) {
                // Pixel centres are measured in units of the two radii, so d = 1 is the edge of
                // the ellipse; the rows stop at the base, which leaves its upper half. Beyond d =
                // 0.7 lies the bright rim. Inside it v goes from about 0 at the base towards -1 at
                // the top, so -v serves as the weight of the shading.
                const double u = (xx + 0.5 - dx) / rx, v = (yy + 0.5 - base) / ry;
                const double d = u * u + v * v;
                if (d > 1.0) continue;
                c.Put(xx, yy, d > 0.7 ? RGB(250, 252, 255) : Mix(RGB(150, 200, 250), RGB(230, 245, 255), -v));
            }
        Projectile(c, resisted, dx - s * 0.45, cy - s * 0.4, s * 0.62, 1);
        for (int i = 0; i < 3; ++i) {  // the burst where it strikes
            // The angles are 198, 270 and 342 degrees, which all point upwards on the screen. The
            // lines are 4 pixels long whatever the size of the box.
            const double a = kPi * (1.1 + 0.4 * i);
            c.Line(dx - s * 0.2, base - ry - 1, dx - s * 0.2 + 4 * std::cos(a), base - ry - 1 + 4 * std::sin(a),
                   RGB(255, 250, 180));
        }
        return;
    }
    // Apart from speed, these cases ignore raises; the direction is shown by the arrow that
    // DrawIcons adds beside the picture.
    switch (value1) {
        case Stat::SpeedBonus:
            // Raised speed gives a winged boot. Lowered speed gives a plain one set 0.2 s higher,
            // and the mud is painted afterwards so that it covers the foot.
            Boot(c, cx + s * 0.1, cy - (raises ? 0 : s * 0.2), s, raises);
            if (!raises) c.Ellipse(cx + s * 0.1, cy + s * 0.75, s, s * 0.35, RGB(110, 80, 40));  // stuck in mud
            break;
        case Stat::MeleeAttack: Symbol(c, 0, x, y, w, h, tint); break;
        case Stat::Attack:  // a blade snapped in two
            c.ThickLine(cx - s * 0.8, cy + s * 0.8, cx - s * 0.05, cy + s * 0.05, s * 0.12 + 0.4, kSteel);
            c.ThickLine(cx + s * 0.25, cy - s * 0.05, cx + s * 0.9, cy - s * 0.55, s * 0.12 + 0.4, kSteel);
            c.ThickLine(cx - s * 0.7, cy + s * 0.1, cx - s * 0.1, cy + s * 0.7, s * 0.1 + 0.4, kGold);
            break;
        case Stat::Defence: Symbol(c, 1, x, y, w, h, tint); break;
        case Stat::RangedAttack:  // a nocked arrow
            // The full ring becomes a bow by erasing all pixels from its centre line to the right
            // edge, over the whole height of the canvas. Anything drawn there earlier would go
            // too, so the string and the arrow come after it, and DrawIcons must add its direction
            // arrow at x = 33 after this call.
            c.Ring(cx - s * 0.3, cy, s * 0.85, 1.5, RGB(150, 100, 50));
            for (int yy = 0; yy < c.h(); ++yy)
                for (int xx = int(cx - s * 0.3); xx < c.w(); ++xx) c.Erase(xx, yy);
            c.Line(cx - s * 0.3, cy - s * 0.85, cx - s * 0.3, cy + s * 0.85, RGB(240, 240, 240));
            c.ThickLine(cx - s * 0.9, cy, cx + s * 0.7, cy, 0.6, kSteel);
            c.Polygon({{cx + s * 0.6, cy - s * 0.3}, {cx + s, cy}, {cx + s * 0.6, cy + s * 0.3}}, kSteel);
            break;
        case Stat::RangedDefencePercent:  // arrows breaking on a shield
            // The shield shrinks to 0.8 of the box and moves right, which leaves the left edge to
            // the arrow shafts. Their heads are drawn over the shield's rim, so it has to come
            // first.
            Symbol(c, 1, x + w * 0.15, y + h * 0.1, w * 0.8, h * 0.8, tint);
            for (int i = 0; i < 2; ++i) {
                const double ay = cy - s * 0.5 + i * s * 0.6;
                c.ThickLine(cx - s, ay - s * 0.3, cx - s * 0.45, ay, 0.6, RGB(210, 170, 110));
                c.Polygon({{cx - s * 0.5, ay - s * 0.2}, {cx - s * 0.3, ay + s * 0.05}, {cx - s * 0.55, ay + s * 0.1}},
                          kSteel);
            }
            break;
        case Stat::MeleeDefencePercent:  // a sword turned aside by a whirl of wind
            for (int i = 0; i < 46; ++i) {
                const double a = i * 0.3, r = s * 0.15 + s * 0.8 * i / 46.0;
                c.Disc(cx + r * std::cos(a), cy + r * std::sin(a) * 0.8, 1.0, RGB(225, 240, 255));
            }
            c.ThickLine(cx + s * 0.2, cy - s * 0.95, cx + s * 0.95, cy - s * 0.2, 1.0, kSteel);
            c.ThickLine(cx + s * 0.45, cy - s * 0.35, cx + s * 0.75, cy - s * 0.65, 1.0, kGold);
            break;
        case Stat::Morale:  // a banner on its pole
            c.ThickLine(cx - s * 0.6, cy - s * 0.95, cx - s * 0.6, cy + s * 0.95, 0.8, kWood);
            c.Polygon({{cx - s * 0.5, cy - s * 0.9},
                       {cx + s * 0.9, cy - s * 0.6},
                       {cx + s * 0.5, cy - s * 0.2},
                       {cx + s * 0.9, cy + s * 0.2},
                       {cx - s * 0.5, cy + s * 0.1}},
                      RGB(220, 50, 40));
            break;
        case Stat::Luck:  // a four-leaf clover
            for (int i = 0; i < 4; ++i)
                c.Disc(cx + s * 0.4 * std::cos(i * kPi / 2 + kPi / 4),
                       cy - s * 0.15 + s * 0.4 * std::sin(i * kPi / 2 + kPi / 4), s * 0.35, RGB(60, 190, 70));
            c.ThickLine(cx, cy, cx + s * 0.3, cy + s * 0.95, 0.8, RGB(40, 120, 40));
            break;
        // A plain number among named constants: if one of the constants used as labels here came
        // to be 37, the two would clash and the switch would not compile.
        case 37:  // strikes back more often: two crossed blades
            c.ThickLine(cx - s * 0.8, cy + s * 0.8, cx + s * 0.8, cy - s * 0.8, s * 0.1 + 0.4, kSteel);
            c.ThickLine(cx + s * 0.8, cy + s * 0.8, cx - s * 0.8, cy - s * 0.8, s * 0.1 + 0.4, kSteel);
            break;
        // A property without a picture of its own shows the gold star, so a new one in the table
        // draws something but looks like any other that ends here.
        default: Symbol(c, 5, x, y, w, h, tint); break;
    }
}

}  // namespace

void DrawIcons(Bank* bank) {
    // Skills: a round-cornered plate with the skill's symbol.
    const int skill_symbols[22] = {-1, -2, -3, -4, -10, -11, -12, -13, 5,   -5, -6,
                                   -7, 11, -8, -9, 4,   2,   14,  -14, -15, 0,  1};
    for (int s = 0; s < 22; ++s) {
        Canvas c(26, 26);
        c.FillRect(1, 0, 24, 26, RGB(0, 0, 0));
        c.FillRect(0, 1, 26, 24, RGB(0, 0, 0));
        c.VGradient(1, 1, 24, 24, RGB(90, 110, 150), RGB(40, 50, 80));
        c.Bevel(0, 0, 26, 26, RGB(200, 180, 120), RGB(100, 80, 40));
        // The rectangles leave the corner pixels bare, but the bevel is laid round the full 26 x
        // 26, so the corners are cleared after it.
        c.Erase(0, 0);
        c.Erase(25, 0);
        c.Erase(0, 25);
        c.Erase(25, 25);
        // A separate canvas keeps the plate out of the outline and out of reach of the erasing in
        // the bow picture.
        Canvas sym(26, 26);
        const int k = skill_symbols[s];
        // Codes from 0 up go to Symbol; negative ones are pictures drawn here, chosen by -k. Zero
        // is already the sword, so these begin at -1. Skill 5 has -11 and so reaches case 11.
        if (k >= 0) {
            Symbol(sym, k, 4, 4, 18, 18, RGB(80, 130, 220));
        } else {
            switch (-k) {
                case 1: DrawCoinPile(&sym, 13, 21, 14, 684); break;
                case 2:
                    sym.ThickLine(8, 4, 8, 22, 0.8, kWood);
                    sym.Polygon({{9, 5}, {20, 6}, {18, 10}, {20, 14}, {9, 13}}, RGB(60, 180, 70));
                    break;
                case 3:
                    for (int i = 0; i < 4; ++i)
                        sym.Disc(13 + 4.5 * std::cos(i * kPi / 2 + kPi / 4), 11 + 4.5 * std::sin(i * kPi / 2 + kPi / 4),
                                 3.5, RGB(60, 180, 70));
                    sym.ThickLine(13, 12, 16, 22, 0.8, RGB(40, 120, 40));
                    break;
                case 4:  // persuasion: a sealed letter
                    sym.FillRect(4, 7, 18, 13, RGB(226, 208, 160));
                    sym.Line(4, 7, 13, 14, RGB(140, 110, 80));
                    sym.Line(22, 7, 13, 14, RGB(140, 110, 80));
                    sym.Disc(13, 15, 2.5, RGB(200, 40, 40));
                    break;
                case 5:  // raise dead: a skull
                    sym.Disc(13, 11, 7, RGB(230, 226, 210));
                    sym.FillRect(9, 15, 8, 5, RGB(230, 226, 210));
                    sym.Disc(10, 11, 2, kInk);
                    sym.Disc(16, 11, 2, kInk);
                    sym.FillRect(12, 17, 1, 3, kInk);
                    sym.FillRect(14, 17, 1, 3, kInk);
                    break;
                case 6:  // mana regeneration: a drop with an arrow
                    sym.Disc(11, 15, 6, RGB(70, 130, 240));
                    sym.Polygon({{5.5, 14}, {11, 3}, {16.5, 14}}, RGB(70, 130, 240));
                    UpDown(sym, 19, 9, 3.5, true);
                    break;
                case 7:  // mana percent: a big crystal
                    sym.Polygon({{13, 3}, {21, 12}, {13, 23}, {5, 12}}, RGB(80, 140, 240));
                    sym.Polygon({{13, 3}, {21, 12}, {13, 12}}, RGB(170, 210, 255));
                    break;
                case 8:  // spell effect: a wand with sparks
                    sym.ThickLine(5, 21, 17, 9, 1.0, kWood);
                    StarShape(sym, 18, 8, 5, kGold, 4);
                    break;
                case 9: StarShape(sym, 13, 13, 9, RGB(120, 200, 255)); break;
                case 10:
                case 11:
                case 12:
                case 13: {  // mastery of a school: its gem over a book
                    // Codes -10 to -13 stand for schools 0 to 3: -11 gives 11 - 10 = 1.
                    const Rgb col = SchoolColour(-k - 10);
                    sym.FillRect(4, 15, 18, 7, RGB(110, 60, 150));
                    sym.FillRect(5, 20, 16, 1, RGB(226, 208, 160));
                    sym.Polygon({{13, 2}, {20, 9}, {13, 16}, {6, 9}}, col);
                    sym.Polygon({{13, 2}, {20, 9}, {13, 9}}, Lighter(col, 0.45));
                    break;
                }
                case 14:  // ranged damage: a bow
                    // The ring is halved by erasing the right side of the canvas, so the string
                    // and the arrow have to be drawn afterwards.
                    sym.Ring(9, 13, 9, 1.6, kWood);
                    for (int y = 0; y < 26; ++y)
                        for (int x = 9; x < 26; ++x) sym.Erase(x, y);
                    sym.Line(9, 4, 9, 22, RGB(240, 240, 240));
                    sym.ThickLine(4, 13, 21, 13, 0.6, kSteel);
                    sym.Polygon({{21, 10}, {24, 13}, {21, 16}}, kSteel);
                    break;
                default:  // catapult
                    sym.FillRect(4, 18, 18, 3, kWood);
                    sym.Disc(7, 22, 2, RGB(80, 60, 40));
                    sym.Disc(19, 22, 2, RGB(80, 60, 40));
                    sym.ThickLine(9, 18, 20, 5, 1.0, kWood);
                    sym.Disc(20, 5, 2.5, RGB(130, 130, 130));
                    break;
            }
        }
        sym.Outline(kInk);
        c.Blit(sym, 0, 0);
        bank->Add(684 + s, c, true);
    }
    // Spells: the school's colour behind the spell's symbol, with pips for its level.
    for (int id = 0; id < 58; ++id) {
        const SpellRow& sp = kSpells[id];
        const Rgb school = SchoolColour(sp.school);
        Canvas c(40, 30);
        c.VGradient(0, 0, 40, 30, Lighter(school, 0.15), Darker(school, 0.55));
        c.Bevel(0, 0, 40, 30, Lighter(school, 0.6), Darker(school, 0.75));
        Canvas sym(40, 30);
        switch (sp.kind) {
            case 0: {
                // Stronger damage spells show more of their school's force.
                bool second = false;
                // Looks back for an earlier damage spell of the same school and level. In this
                // table that is true for id 35 alone, which follows id 34 in school 2 at level 2.
                for (int j = 0; j < id; ++j)
                    second |= kSpells[j].kind == 0 && kSpells[j].school == sp.school && kSpells[j].level == sp.level;
                if (sp.level >= 3) {
                    // Spokes are drawn first so that the projectiles lie over them. They start 9
                    // from the centre (20, 14) and reach 13 sideways but 11 up and down, which
                    // suits a picture wider than it is high.
                    for (int i = 0; i < 8; ++i) {
                        const double a = i * kPi / 4;
                        sym.ThickLine(20 + 9 * std::cos(a), 14 + 9 * std::sin(a), 20 + 13 * std::cos(a),
                                      14 + 11 * std::sin(a), 0.8, Lighter(school, 0.5));
                    }
                }
                if (second) {  // a second one of its school and circle: a hail of three
                    // Passing id and id + 1 gives neighbours opposite parity, so lightning or
                    // stones in one picture are not all alike.
                    Projectile(sym, sp.school, 12, 10, 6, id);
                    Projectile(sym, sp.school, 28, 10, 6, id + 1);
                    Projectile(sym, sp.school, 20, 20, 6, id);
                } else if (sp.level == 2 || sp.level == 4) {
                    Projectile(sym, sp.school, 13, 12, 7, id);
                    Projectile(sym, sp.school, 27, 17, 7, id + 1);
                } else {
                    // Level 0 gets one projectile of size 8, levels 1 and 3 one of size 11. Level
                    // 3 differs from level 1 by its spokes, and level 4 from level 2 in the same
                    // way.
                    Projectile(sym, sp.school, 20, 14, sp.level == 0 ? 8 : 11, id);
                }
                break;
            }
            case 1:
                // The sign of value2 gives the direction: 3 for id 2 points up, -3 for id 16
                // points down. The arrow must come second, since the ranged attack picture erases
                // the area where it stands.
                PropertyPicture(sym, sp.value1, sp.value2 >= 0, 9, 3, 22, 22, school);
                UpDown(sym, 33, 21, 4, sp.value2 >= 0);
                break;
            case 2:
                Symbol(sym, 1, 9, 3, 22, 22, RGB(150, 150, 160));
                sym.ThickLine(12, 4, 28, 24, 1.0, RGB(40, 30, 30));
                UpDown(sym, 33, 21, 4, false);
                break;
            case 3: Symbol(sym, 3, 9, 3, 22, 22, school); break;
            case 4: {  // a summoned elemental: a tall blob of its element
                // 41, 42 and 43 have their own colours; any other number, such as the 44 of id 56,
                // falls to the pale one.
                const Rgb e = sp.value1 == 42   ? RGB(250, 120, 30)
                              : sp.value1 == 41 ? RGB(80, 140, 240)
                              : sp.value1 == 43 ? RGB(150, 110, 70)
                                                : RGB(220, 230, 250);
                sym.Ellipse(20, 16, 7, 10, e);
                sym.Disc(20, 6, 4.5, Lighter(e, 0.2));
                sym.Disc(18, 6, 1, kInk);
                sym.Disc(22, 6, 1, kInk);
                StarShape(sym, 31, 7, 4, kGold, 4);
                break;
            }
            case 5:
                Symbol(sym, 15, 9, 3, 22, 22, school);
                // Here the direction comes from value1, not value2: id 30 points down because of
                // its -1, although its value2 is 43.
                UpDown(sym, 33, 21, 4, sp.value1 > 0);
                break;
            case 6:
                if (sp.value1 == 1) {  // blinded: an eye struck through, it strikes back still
                    Symbol(sym, 4, 9, 3, 22, 22, school);
                    sym.ThickLine(10, 22, 30, 6, 1.2, RGB(30, 10, 40));
                } else {
                    Symbol(sym, 6, 9, 3, 22, 22, school);
                }
                break;
            case 7: Symbol(sym, 7, 9, 3, 22, 22, school); break;
            case 8: Symbol(sym, 8, 9, 3, 22, 22, school); break;
            case 9: Symbol(sym, 9, 9, 3, 22, 22, RGB(90, 220, 120)); break;
            case 10:
                Symbol(sym, 10, 9, 3, 22, 22, school);
                // Id 25 has 1 here and id 24 has 0. Both are of the same school and kind, so the
                // stones tell the two portals apart.
                if (sp.value1 == 1) {  // a gate of standing stones: the castle is the caster's choice
                    sym.FillRect(9, 6, 4, 20, RGB(150, 150, 140));
                    sym.FillRect(28, 6, 4, 20, RGB(150, 150, 140));
                    sym.FillRect(8, 4, 25, 3, RGB(120, 120, 112));
                }
                break;
            case 11: Symbol(sym, 11, 9, 3, 22, 22, school); break;
            case 12:
                Symbol(sym, 12, 9, 3, 22, 22, school);
                UpDown(sym, 33, 21, 4, true);
                break;
            // The one row of kind 13 is id 19, which is odd and gets the wings. Moving it by one
            // place in the table would turn its picture into the eye.
            case 13: Symbol(sym, id % 2 ? 13 : 4, 9, 3, 22, 22, school); break;
            default: Symbol(sym, 14, 9, 3, 22, 22, school); break;
        }
        // A spell that repeats an earlier one's effect (on every target, or stronger) shows a
        // second copy of the symbol behind it.
        int repeats = 0;
        // Compares kind, value1 and whether value2 is positive, but not the school: id 38 repeats
        // id 13 although their schools are 2 and 0. Id 16 with (34, -3) does not repeat id 2 with
        // (34, 3), as the signs differ. Damage spells are excluded because their case already
        // varies number and size. Since it looks only at earlier rows, the first of a group keeps
        // the single symbol.
        for (int j = 0; j < id; ++j)
            repeats += kSpells[j].kind == sp.kind && kSpells[j].value1 == sp.value1 &&
                       (kSpells[j].value2 > 0) == (sp.value2 > 0) && sp.kind != 0;
        if (repeats > 0) {
            // The faded copy is laid down first, up and to the left, and the original over it,
            // down and to the right. All of sym is doubled, including a direction arrow, and
            // several repeats still give just one copy.
            Canvas twin = sym;
            twin.MixAll(Darker(school, 0.2), 0.5);
            Canvas both(40, 30);
            both.Blit(twin, -5, -2);
            both.Blit(sym, 2, 1);
            sym = both;
        }
        // Level 0 has one pip at y = 25, level 4 has five, the top one at y = 9. They come after
        // the doubling, so they are neither copied nor shifted, and before the outline, so they
        // get an edge as well.
        for (int p = 0; p <= sp.level; ++p) sym.Disc(5, 25 - p * 4, 1.3, kGold);
        sym.Outline(kInk);
        c.Blit(sym, 0, 0);
        bank->Add(727 + id, c, true);
    }
}

}  // namespace art
