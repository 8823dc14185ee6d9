// Window frames, background tiles, button icons, combat cursors and the player-setup flags.
#include <cmath>
#include <functional>

#include "tools/art/game_art.h"

namespace art {

namespace {

// The palette shared by the drawing helpers and the icon table. Changing an entry recolours each
// picture that uses it, and kInk is also the outline colour that Icon lays round its drawings.
const Rgb kInk = RGB(24, 20, 16);
const Rgb kBronze = RGB(176, 140, 70);
const Rgb kSteel = RGB(176, 184, 196);
const Rgb kWood = RGB(140, 96, 52);
const Rgb kParchment = RGB(226, 208, 160);
const Rgb kGold = RGB(236, 196, 60);
const Rgb kRed = RGB(210, 50, 40);
const Rgb kGreen = RGB(60, 180, 70);
const Rgb kBlue = RGB(70, 120, 220);
const Rgb kWhite = RGB(244, 244, 240);

constexpr double kPi = 3.14159265358979;

// An icon drawn inset by one pixel, then outlined so it reads on any button face.
Canvas Icon(int w, int h, const std::function<void(Canvas&)>& draw) {
    Canvas c(w, h);
    // The callback paints on a fresh w by h canvas before anything else touches it, so its
    // coordinates are plain canvas pixels and it can erase parts of its own drawing.
    draw(c);
    // The outline comes after the callback because it has to follow the finished silhouette,
    // including any gaps the callback erased. For the same reason the callbacks do not outline
    // their own shapes.
    c.Outline(kInk);
    return c;
}

// (cx, cy) is the middle of the arrow, not its tail, and angle is in radians. Canvas y grows
// downward, so the sine is negated to make angles turn counter-clockwise on screen: 0 points
// right, kPi / 2 up and kPi left.
void Arrow(Canvas& c, double cx, double cy, double len, double angle, double width, Rgb col) {
    const double dx = std::cos(angle), dy = -std::sin(angle);
    const double tx = cx + dx * len / 2, ty = cy + dy * len / 2;
    const double bx = cx - dx * len / 2, by = cy - dy * len / 2;
    // The head is normally 2.2 widths long but never more than half the arrow, so a short arrow
    // keeps some shaft. With len 6 and width 1.5 the limit applies, giving 3 instead of 3.3; with
    // len 9 and width 1.6 the head is 3.52.
    const double head = std::min(len * 0.5, width * 2.2);
    const double hx = tx - dx * head, hy = ty - dy * head;
    // The shaft stops at the base of the head, not at the tip, so its thickness cannot blunt the
    // point.
    c.ThickLine(bx, by, hx, hy, width * 0.45, col);
    // The two rear corners lie 1.1 widths to either side of the head's base, along the
    // perpendicular (-dy, dx), which keeps the head symmetrical at any angle.
    c.Polygon(
        {{tx, ty}, {hx - dy * width * 1.1, hy + dx * width * 1.1}, {hx + dy * width * 1.1, hy - dx * width * 1.1}},
        col);
}

// The parameter s sets width and height together: the dome and the square lower half both end at
// about top + s. The eye slit, nose line and highlight are painted last because they sit on top of
// the filled shape.
void Helmet(Canvas& c, double cx, double top, double s, Rgb col) {
    c.Ellipse(cx, top + s * 0.55, s * 0.5, s * 0.55, col);
    c.FillRect(int(cx - s * 0.5), int(top + s * 0.55), int(s), int(s * 0.45), col);
    // The slit height is cut to whole pixels, so the lower bound of 1 keeps it visible on small
    // helmets. At s = 8 the product is 0.96, which would become 0.
    c.FillRect(int(cx - s * 0.32), int(top + s * 0.5), int(s * 0.64), int(std::max(1.0, s * 0.12)), kInk);
    c.FillRect(int(cx - 0.5), int(top + s * 0.55), 1, int(s * 0.4), kInk);
    c.Put(int(cx - s * 0.2), int(top + s * 0.2), Lighter(col, 0.6));
}

// The roof reaches down to 0.36 of the height while the wall starts at 0.35, so the overlap hides
// any seam between them. The eaves stick out one pixel on each side, so callers need to leave that
// much room beside x and x + w.
void Tower(Canvas& c, double x, double y, double w, double h, Rgb wall, Rgb roof) {
    c.FillRect(int(x), int(y + h * 0.35), int(w), int(h * 0.65), wall);
    c.Polygon({{x - 1, y + h * 0.36}, {x + w / 2, y}, {x + w + 1, y + h * 0.36}}, roof);
    c.FillRect(int(x + w / 2 - 1), int(y + h * 0.62), 2, int(h * 0.38), kInk);
}

void Book(Canvas& c, int x, int y, int w, int h, Rgb cover) {
    c.FillRect(x, y, w, h, cover);
    c.FillRect(x + 1, y + h - 2, w - 1, 1, kParchment);
    // The spine goes on after the cover and the page strip, covering the strip's first pixel so
    // that the pages seem to come out from behind it. The four gold pixels that follow form a 2 by
    // 2 emblem near the middle.
    c.FillRect(x, y, 2, h, Darker(cover, 0.4));
    c.Put(x + w / 2 + 1, y + h / 2 - 1, kGold);
    c.Put(x + w / 2, y + h / 2 - 1, kGold);
    c.Put(x + w / 2 + 1, y + h / 2, kGold);
    c.Put(x + w / 2, y + h / 2, kGold);
}

void Scroll(Canvas& c, int x, int y, int w, int h) {
    // The sheet is one pixel narrower on each side than the two rollers drawn over its ends, which
    // gives the scroll its shape.
    c.FillRect(x + 1, y, w - 2, h, kParchment);
    c.FillRect(x, y, w, 2, Darker(kParchment, 0.2));
    c.FillRect(x, y + h - 2, w, 2, Darker(kParchment, 0.2));
    // Lines of writing take every other row and stay clear of both rollers. With y = 1 and h = 13
    // they fall on rows 4, 6, 8 and 10.
    for (int j = y + 3; j < y + h - 3; j += 2) c.FillRect(x + 2, j, w - 4, 1, RGB(120, 100, 80));
}

// (x0, y0) is the pommel and (x1, y1) the tip, so swapping the points turns the sword round. The
// two must differ, because the guard's direction is found by dividing by the distance between
// them.
void Sword(Canvas& c, double x0, double y0, double x1, double y1, Rgb blade) {
    c.ThickLine(x0, y0, x1, y1, 0.9, blade);
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // The guard crosses the blade 22% of the way from the pommel. (px, py) is the blade's
    // perpendicular scaled to 2.5 pixels, so the guard spans about 5 pixels whatever the length of
    // the sword.
    const double gx = x0 + dx * 0.22, gy = y0 + dy * 0.22;
    const double px = -dy / len * 2.5, py = dx / len * 2.5;
    c.ThickLine(gx - px, gy - py, gx + px, gy + py, 0.7, kGold);
    // The blade was first drawn over the whole length, and the wooden grip now paints over the
    // part between pommel and guard.
    c.ThickLine(x0, y0, gx, gy, 0.8, kWood);
}

// The sides run straight down for 55% of the height and then close to a point at top + h. The two
// lighter bands stop short of the edges so that they stay inside the shape.
void Shield(Canvas& c, double cx, double top, double w, double h, Rgb col) {
    c.Polygon({{cx - w / 2, top},
               {cx + w / 2, top},
               {cx + w / 2, top + h * 0.55},
               {cx, top + h},
               {cx - w / 2, top + h * 0.55}},
              col);
    c.ThickLine(cx, top + 1, cx, top + h - 2, 0.6, Lighter(col, 0.5));
    c.ThickLine(cx - w / 2 + 1, top + h * 0.35, cx + w / 2 - 1, top + h * 0.35, 0.6, Lighter(col, 0.5));
}

void Bow(Canvas& c, double cx, double cy, double s) {
    // The limb is plotted from 21 samples spaced s / 20 rows apart. That leaves no empty rows
    // while s is at most 20, so a much larger bow would need more samples. The second Put makes
    // the curve two pixels thick.
    for (int i = -10; i <= 10; ++i) {
        const double t = i / 10.0;
        c.Put(int(cx - s * 0.25 + s * 0.35 * std::cos(t * 1.2)), int(cy + t * s * 0.5), kWood);
        c.Put(int(cx - s * 0.25 + s * 0.35 * std::cos(t * 1.2)) + 1, int(cy + t * s * 0.5), kWood);
    }
    // The string uses the curve's x at t = 1 and t = -1, where the cosine is the same, so it meets
    // both ends of the limb. The arrow is drawn afterwards to lie across both.
    c.Line(cx - s * 0.25 + s * 0.35 * std::cos(1.2), cy - s * 0.5, cx - s * 0.25 + s * 0.35 * std::cos(1.2),
           cy + s * 0.5, kWhite);
    Arrow(c, cx + s * 0.05, cy, s * 0.95, 0, 1.6, kSteel);
}

// Vertices alternate between the full radius and 0.45 of it, starting from a point at the top,
// since -kPi / 2 is upward when y grows downward. Five points give ten vertices 36 degrees apart;
// four points give eight, 45 degrees apart.
void Star(Canvas& c, double cx, double cy, double r, Rgb col, int points = 5) {
    std::vector<Pt> p;
    for (int i = 0; i < points * 2; ++i) {
        const double a = -kPi / 2 + i * kPi / points;
        const double rr = i % 2 ? r * 0.45 : r;
        p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    c.Polygon(p, col);
}

// The stem reaches 1.1 r below the centre, lower than the leaves, so callers place the centre a
// little above the middle of their canvas. With cy = 8 and r = 7 it ends at about row 15.7.
void Clover(Canvas& c, double cx, double cy, double r, Rgb col) {
    c.Disc(cx - r * 0.45, cy - r * 0.35, r * 0.45, col);
    c.Disc(cx + r * 0.45, cy - r * 0.35, r * 0.45, col);
    c.Disc(cx - r * 0.45, cy + r * 0.4, r * 0.45, col);
    c.Disc(cx + r * 0.45, cy + r * 0.4, r * 0.45, col);
    c.ThickLine(cx, cy, cx + r * 0.3, cy + r * 1.1, 0.6, Darker(col, 0.3));
}

void Banner(Canvas& c, double x, double y, double w, double h, Rgb col, bool torn) {
    c.ThickLine(x, y, x, y + h, 0.7, kWood);
    std::vector<Pt> cloth = {{x + 1, y + 1}, {x + w, y + 2}, {x + w, y + h * 0.55}, {x + 1, y + h * 0.6}};
    // A torn banner replaces the cloth outline entirely. It hangs between 35% and 90% of the pole
    // instead of near its top, and a notch at 70% of the width splits its free edge, so it reads
    // differently even without its colour.
    if (torn)
        cloth = {{x + 1, y + h * 0.35},
                 {x + w, y + h * 0.45},
                 {x + w * 0.7, y + h * 0.62},
                 {x + w, y + h * 0.85},
                 {x + 1, y + h * 0.9}};
    c.Polygon(cloth, col);
    c.Disc(x, y, 1.2, kGold);
}

void Hourglass(Canvas& c, double cx, double top, double w, double h) {
    c.FillRect(int(cx - w / 2), int(top), int(w), 2, kWood);
    c.FillRect(int(cx - w / 2), int(top + h - 2), int(w), 2, kWood);
    // The six points trace the glass down one side and up the other, pinched to 0.8 pixels either
    // side of cx at half height. The sand is then painted over its lower half only.
    c.Polygon({{cx - w / 2 + 1, top + 2},
               {cx + w / 2 - 1, top + 2},
               {cx + 0.8, top + h / 2},
               {cx + w / 2 - 1, top + h - 2},
               {cx - w / 2 + 1, top + h - 2},
               {cx - 0.8, top + h / 2}},
              RGB(200, 220, 240));
    c.Polygon({{cx - w / 2 + 2, top + h - 2}, {cx + w / 2 - 2, top + h - 2}, {cx, top + h * 0.6}}, RGB(230, 190, 90));
}

void Magnifier(Canvas& c, double cx, double cy, double r, int sign) {
    // The handle starts inside the lens radius, and the lens is drawn over that end, so the two
    // join without a gap.
    c.ThickLine(cx + r * 0.6, cy + r * 0.6, cx + r * 1.5, cy + r * 1.5, 1.2, kWood);
    c.Disc(cx, cy, r, kSteel);
    c.Disc(cx, cy, r - 1.5, RGB(170, 210, 240));
    // Both bars of the plus are built from one rounded length, x1 - x0, so the arms stay equal.
    // For cx = 6.5 and r = 5 the ends round to 4 and 10, giving 6 pixels, and the 2 pixel thick
    // bars start at 6, leaving 2 pixels on either side.
    const int x0 = int(std::lround(cx - r * 0.6)), x1 = int(std::lround(cx + r * 0.6));
    const int ci = int(std::lround(cx - 1)), cj = int(std::lround(cy - 1));
    c.FillRect(x0, cj, x1 - x0, 2, kInk);
    // A positive sign adds the upright bar and makes a plus; zero or a negative sign leaves just
    // the minus.
    if (sign > 0) c.FillRect(ci, int(std::lround(cy - r * 0.6)), 2, x1 - x0, kInk);
}

void Cross(Canvas& c, double cx, double cy, double r, Rgb col) {
    c.ThickLine(cx - r, cy - r, cx + r, cy + r, 1.3, col);
    c.ThickLine(cx - r, cy + r, cx + r, cy - r, 1.3, col);
}

void Check(Canvas& c, double cx, double cy, double r, Rgb col) {
    // The two strokes share their lower point, so the tick has no break at the bend.
    c.ThickLine(cx - r, cy, cx - r * 0.3, cy + r * 0.7, 1.1, col);
    c.ThickLine(cx - r * 0.3, cy + r * 0.7, cx + r, cy - r * 0.8, 1.1, col);
}

void Mug(Canvas& c, int x, int y, int w, int h) {
    // The body gives up 3 pixels of w to the handle, a ring centred on the body's right edge. The
    // foam is drawn over the rim afterwards and is slightly wider than the body.
    c.FillRect(x, y + 2, w - 3, h - 2, kWood);
    c.Ring(x + w - 3, y + h / 2 + 1, 3, 1.3, kWood);
    c.Ellipse(x + (w - 3) / 2.0, y + 2, (w - 3) / 2.0 + 0.5, 2.2, kWhite);
    for (int j = y + 4; j < y + h; j += 3) c.FillRect(x, j, w - 3, 1, Darker(kWood, 0.3));
}

Canvas Tile(int w, int h, Rgb base, u32 seed, double noise, bool blocks) {
    Canvas c(w, h);
    c.Fill(base);
    if (blocks) {
        for (int y = 0; y < h; ++y) {
            // Blocks are 16 by 8 pixels, and each odd course is shifted by half a block. The
            // pattern repeats every 16 pixels in both directions, so w and h need to be multiples
            // of 16 for copies laid side by side to join up.
            const int row = y / 8;
            for (int x = 0; x < w; ++x) {
                const int bx = (x + (row % 2) * 8) % 16;
                // The last row and column of a block are the dark joint, tested before the light
                // edge so that the joint wins where they meet. At x = 7, y = 8 the course is 1 and
                // bx is (7 + 8) % 16 = 15, so the pixel is a joint.
                if (y % 8 == 7 || bx == 15)
                    c.Put(x, y, Darker(base, 0.3));
                else if (y % 8 == 0 || bx == 0)
                    c.Put(x, y, Lighter(base, 0.12));
            }
        }
    }
    c.Noise(seed, noise);
    return c;
}

// A negative style means the plain bronze frame; 0 and up is a player number, whose colour is
// mixed 55% into the bronze so that the frame still looks like metal.
Rgb FrameColour(int style) { return style < 0 ? kBronze : Mix(kBronze, PlayerColour(style), 0.55); }

// A frame edge 7 pixels thick along its length: dark rim, light bevel, patterned middle.
Canvas FrameEdge(int style, bool horizontal) {
    const int len = 32;
    const Rgb base = FrameColour(style);
    const Rgb shades[7] = {Darker(base, 0.6),  Lighter(base, 0.45), Lighter(base, 0.15), base,
                           Darker(base, 0.15), Darker(base, 0.35),  Darker(base, 0.7)};
    Canvas c(horizontal ? len : 7, horizontal ? 7 : len);
    // The loop works in frame terms, with a running along the edge and k across its thickness, and
    // swaps the coordinates just when writing. Both orientations therefore share one pattern.
    for (int a = 0; a < len; ++a) {
        for (int k = 0; k < 7; ++k) {
            Rgb col = shades[k];
            // Rivets sit at 3, 11, 19 and 27 along the edge. The length of 32 is a multiple of
            // their spacing of 8, so the rhythm carries on when pieces are laid end to end.
            if (k == 3 && a % 8 == 3) col = Lighter(base, 0.5);  // rivets
            if ((k == 2 || k == 4) && a % 8 == 3) col = Lighter(base, 0.25);
            if (horizontal)
                c.Put(a, k, col);
            else
                c.Put(k, a, col);
        }
    }
    return c;
}

Canvas FrameCorner(int style) {
    const Rgb base = FrameColour(style);
    Canvas c(9, 9);
    c.Fill(Darker(base, 0.6));
    c.FillRect(1, 1, 7, 7, base);
    c.Bevel(1, 1, 7, 7, Lighter(base, 0.45), Darker(base, 0.45));
    // The diamond in the middle takes the player's pure colour rather than the bronze mix, which
    // makes it the clearest mark of ownership on the frame. The neutral style gets dark red.
    c.Polygon({{4.5, 1.5}, {7.5, 4.5}, {4.5, 7.5}, {1.5, 4.5}}, style < 0 ? RGB(120, 30, 30) : PlayerColour(style));
    c.Put(3, 3, Lighter(base, 0.7));
    return c;
}

Canvas Ornament(int w, int h, bool top) {
    Canvas c(w, h);
    const double cx = w / 2.0;
    c.Polygon({{1, h - 2.0}, {cx - 6, top ? 3.0 : 2.0}, {cx + 6, top ? 3.0 : 2.0}, {w - 1.0, h - 2.0}}, kBronze);
    c.Polygon({{cx - 9, h - 1.0}, {cx, 0}, {cx + 9, h - 1.0}}, Lighter(kBronze, 0.2));
    c.Ellipse(cx, h / 2.0 + 1, 3.5, 3.5, RGB(170, 30, 40));
    c.Put(int(cx) - 1, h / 2 - 1, RGB(255, 180, 180));
    for (int x = 4; x < w - 4; x += 6) c.Put(x, h - 3, Lighter(kBronze, 0.5));
    // The edge shading runs before the ink outline so that it acts on the bronze itself and not on
    // the dark rim.
    c.EdgeShade(0.3);
    c.Outline(kInk);
    return c;
}

// The title logo: lettered name over a shield-shaped plate.
Canvas Logo() {
    const int w = 232, h = 62;
    Canvas c(w, h);
    c.Polygon({{8, 14}, {w - 8.0, 14}, {w - 2.0, 31}, {w - 8.0, 48}, {8, 48}, {2, 31}}, RGB(60, 40, 90));
    c.Polygon({{12, 17}, {w - 12.0, 17}, {w - 6.0, 31}, {w - 12.0, 45}, {12, 45}, {6, 31}}, RGB(96, 64, 140));
    // The letters get a canvas of their own because the gradient finds them with On. Drawn
    // straight onto the plate, they could not be told from the plate's own pixels.
    Canvas letters(w, h);
    letters.TextCentred(w / 2, 8, "TARNWICK", 38, kGold);
    // Gold gradient from light at the top to deep at the bottom.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (letters.On(x, y)) letters.Tint(x, y, Mix(RGB(255, 240, 160), RGB(200, 120, 30), y / double(h)));
    // The lettering gets its brown edge before it is merged, since afterwards an outline could
    // only follow the plate as a whole.
    letters.Outline(RGB(60, 30, 10), true);
    c.Blit(letters, 0, 0);
    Star(c, 14, 31, 6, kWhite, 4);
    Star(c, w - 15, 31, 6, kWhite, 4);
    c.Outline(kInk);
    return c;
}

Canvas DirectionCursor(int d) {
    // The cursor sits on side d of the target cell and points at its centre.
    const double angle = (120.0 - 30.0 * d) * kPi / 180.0;
    Canvas c(16, 16);
    // The pommel lies 6 pixels from the centre on side d and the tip 6 pixels opposite. For d = 1
    // the angle is 90 degrees, so the sword runs from (8, 2) down to (8, 14); each further d turns
    // it 30 degrees clockwise.
    Sword(c, 8 + 6 * std::cos(angle), 8 - 6 * std::sin(angle), 8 - 6 * std::cos(angle), 8 + 6 * std::sin(angle),
          kSteel);
    c.Outline(kInk);
    return c;
}

Canvas SetupFlag(int colour) {
    Canvas c(30, 18);
    c.VGradient(0, 0, 30, 18, RGB(90, 120, 170), RGB(50, 70, 110));
    c.FillRect(5, 2, 2, 15, kWood);
    const Rgb p = PlayerColour(colour);
    for (int x = 7; x < 26; ++x) {
        const int wave = int(std::round(1.5 * std::sin((x - 7) * 0.45)));
        // The wave shifts whole columns up or down by at most one pixel. The shade is picked from
        // the unshifted y, so the light upper band and the dark lower band bend with the cloth.
        for (int y = 3; y < 12; ++y) c.Put(x, y + wave, y < 5 ? Lighter(p, 0.25) : y > 9 ? Darker(p, 0.25) : p);
    }
    c.Disc(6, 2, 1.6, kGold);
    return c;
}

}  // namespace

Rgb SchoolColour(int school) {
    // Storm, stone, shadow, light.
    static const Rgb colours[4] = {RGB(60, 130, 235), RGB(170, 124, 70), RGB(130, 70, 180), RGB(240, 206, 80)};
    // The mask keeps the index inside the table for any int: 4 wraps to 0 and -1 to 3.
    return colours[school & 3];
}

// Draws a named shape scaled to the canvas it is given, leaving a small margin at the edges. It
// adds no outline, so a caller that wants one has to apply it afterwards. Names must match
// exactly, and an unknown name gives a plain disc instead of an error. The scroll ignores col
// because it has fixed parchment colours.
void DrawIconShape(Canvas* cp, const std::string& what, Rgb col) {
    Canvas& c = *cp;
    const double w = c.w(), h = c.h(), cx = w / 2.0, cy = h / 2.0;
    if (what == "sword")
        Sword(c, 2, h - 3, w - 3, 2, col);
    else if (what == "shield")
        Shield(c, cx, 1, w - 3, h - 2, col);
    else if (what == "star")
        Star(c, cx, cy, std::min(w, h) / 2 - 1, col);
    else if (what == "book")
        Book(c, 2, 1, int(w) - 4, int(h) - 2, col);
    else if (what == "scroll")
        Scroll(c, 1, 1, int(w) - 2, int(h) - 2);
    else if (what == "clover")
        Clover(c, cx, cy - 1, std::min(w, h) / 2 - 1, col);
    else if (what == "arrow")
        Arrow(c, cx, cy, w - 3, 0, 2, col);
    else if (what == "bolt")
        c.Polygon({{cx + 2, 1}, {cx - 3, cy + 1}, {cx, cy + 1}, {cx - 2, h - 1}, {cx + 3, cy - 1}, {cx, cy - 1}}, col);
    else
        c.Disc(cx, cy, std::min(w, h) / 2 - 1, col);
}

// Fills the bank with the interface pictures under fixed numbers, which act as a contract with
// whatever looks them up, so existing pictures should keep theirs. In these calls false goes with
// canvases painted over their whole area and true with shapes that leave pixels blank. The last
// two arguments, where given, are the anchor: the offset of the canvas's top left corner from the
// point it is drawn at.
void DrawInterface(Bank* bank) {
    bank->Add(0, Logo(), true);
    bank->Add(1, Tile(32, 32, RGB(58, 62, 78), 1, 0.08, true), false);
    bank->Add(2, Tile(32, 32, RGB(128, 106, 80), 2, 0.06, false), false);
    for (int p = 0; p < 6; ++p) {
        Canvas c(32, 21);
        c.VGradient(0, 0, 32, 21, Lighter(PlayerColour(p), 0.2), Darker(PlayerColour(p), 0.45));
        // Each player's tile gets its own noise seed, so the six differ in grain as well as in
        // colour.
        c.Noise(30 + p, 0.04);
        bank->Add(3 + p, c, false);
    }
    // Style -1 is the neutral frame, so each base number is one above the first slot it fills.
    // Horizontal edges take 15 to 21, vertical edges 22 to 28 and corners 29 to 35. The ranges
    // touch each other and the ornament at 36, so a seventh player colour would overwrite
    // neighbours unless they were renumbered.
    for (int s = -1; s < 6; ++s) {
        bank->Add(16 + s, FrameEdge(s, true), false);
        bank->Add(23 + s, FrameEdge(s, false), false);
        bank->Add(30 + s, FrameCorner(s), false);
    }
    bank->Add(36, Ornament(64, 12, true), true);
    bank->Add(37, Ornament(50, 12, false), true);

    // Button icons, sized to fit inside their buttons' bevels.
    bank->Add(38,
              Icon(14, 11,
                   [](Canvas& c) {
                       // The bars cover rows 2-3, 5-6 and 8-9, which leaves the last row of the 11
                       // free for the outline.
                       for (int i = 0; i < 3; ++i) c.FillRect(2, 2 + i * 3, 10, 2, kParchment);
                   }),
              true);
    bank->Add(42, Icon(16, 12, [](Canvas& c) { Helmet(c, 8, 1, 10, kSteel); }), true);
    bank->Add(43,
              Icon(16, 12,
                   [](Canvas& c) {
                       Tower(c, 2, 1, 5, 10, RGB(190, 180, 160), kRed);
                       // The second tower starts a row lower but is a row shorter, so both stand
                       // on the same ground line.
                       Tower(c, 9, 2, 5, 9, RGB(190, 180, 160), kRed);
                   }),
              true);
    bank->Add(44,
              Icon(16, 12,
                   [](Canvas& c) {
                       for (int i = 0; i < 3; ++i) c.FillRect(1 + i * 3, 5, 2, 2, kParchment);
                       Arrow(c, 11, 6, 8, 0, 2.2, kGreen);
                   }),
              true);
    bank->Add(45, Icon(16, 12, [](Canvas& c) { Book(c, 2, 1, 12, 10, RGB(120, 60, 170)); }), true);
    bank->Add(46,
              Icon(16, 12,
                   [](Canvas& c) {
                       c.FillRect(1, 2, 14, 9, kParchment);
                       c.Line(1, 2, 8, 7, RGB(120, 100, 80));
                       c.Line(15, 2, 8, 7, RGB(120, 100, 80));
                       c.Disc(8, 8, 1.5, kRed);
                   }),
              true);
    bank->Add(47,
              Icon(16, 12,
                   [](Canvas& c) {
                       Helmet(c, 6, 1, 9, kSteel);
                       Arrow(c, 12.5, 6, 6, 0, 1.5, kGold);
                   }),
              true);
    bank->Add(48,
              Icon(16, 12,
                   [](Canvas& c) {
                       Tower(c, 1, 1, 6, 10, RGB(190, 180, 160), kRed);
                       Arrow(c, 12, 6, 7, 0, 1.5, kGold);
                   }),
              true);
    bank->Add(49,
              Icon(16, 12,
                   [](Canvas& c) {
                       c.Ellipse(8, 6, 7, 4, kWhite);
                       c.Disc(8, 6, 3, kBlue);
                       c.Disc(8, 6, 1.4, kInk);
                   }),
              true);
    bank->Add(50,
              Icon(20, 16,
                   [](Canvas& c) {
                       c.FillRect(1, 2, 18, 12, kParchment);
                       c.Ellipse(7, 8, 4, 3, RGB(90, 160, 80));
                       c.Ellipse(13, 6, 3, 2, RGB(90, 160, 80));
                       c.Ellipse(14, 11, 3, 2, RGB(80, 130, 210));
                       c.Line(3, 4, 17, 12, RGB(170, 60, 40));
                   }),
              true);
    bank->Add(51,
              Icon(22, 16,
                   [](Canvas& c) {
                       Helmet(c, 9, 2, 12, kSteel);
                       Cross(c, 16, 10, 3.5, kRed);
                   }),
              true);
    bank->Add(52,
              Icon(21, 16,
                   [](Canvas& c) {
                       Sword(c, 3, 13, 17, 2, kSteel);
                       Sword(c, 17, 13, 3, 2, kSteel);
                   }),
              true);
    bank->Add(53, Icon(21, 16, [](Canvas& c) { Bow(c, 10, 8, 15); }), true);
    bank->Add(54,
              Icon(18, 16,
                   [](Canvas& c) {
                       c.Disc(9, 8, 7, kBlue);
                       c.FillRect(8, 7, 3, 6, kWhite);
                       c.FillRect(8, 3, 3, 2, kWhite);
                   }),
              true);
    bank->Add(55, Icon(19, 16, [](Canvas& c) { Shield(c, 9.5, 1, 13, 14, kBlue); }), true);
    bank->Add(56,
              Icon(18, 16,
                   [](Canvas& c) {
                       c.Ellipse(9, 7, 8, 5.5, kWhite);
                       c.Polygon({{5, 10}, {9, 11}, {3, 15}}, kWhite);
                       for (int i = 0; i < 3; ++i) c.Disc(5 + i * 4, 7, 1, kInk);
                   }),
              true);
    bank->Add(57, Icon(18, 16, [](Canvas& c) { Hourglass(c, 9, 1, 10, 14); }), true);
    bank->Add(58, Icon(18, 16, [](Canvas& c) { Cross(c, 9, 8, 5, kRed); }), true);
    bank->Add(59,
              Icon(36, 11,
                   [](Canvas& c) {
                       Arrow(c, 5, 5.5, 9, kPi / 2, 1.6, kGold);
                       c.TextCentred(21, -1, "MAX", 9, kWhite);
                   }),
              true);
    bank->Add(60,
              Icon(16, 16,
                   [](Canvas& c) {
                       // Angles 0 and kPi make the upper arrow point right and the lower one left.
                       Arrow(c, 8, 4, 12, 0, 1.6, kGold);
                       Arrow(c, 8, 11, 12, kPi, 1.6, kGold);
                   }),
              true);
    bank->Add(61, Icon(16, 16, [](Canvas& c) { Magnifier(c, 6.5, 6.5, 5, -1); }), true);
    bank->Add(62, Icon(16, 16, [](Canvas& c) { Magnifier(c, 6.5, 6.5, 5, 1); }), true);
    bank->Add(63,
              Icon(20, 14,
                   [](Canvas& c) {
                       c.Polygon({{3, 2}, {10, 7}, {3, 12}}, kGold);
                       c.Polygon({{10, 2}, {17, 7}, {10, 12}}, kGold);
                   }),
              true);
    bank->Add(64,
              Icon(20, 14,
                   [](Canvas& c) {
                       // The mirror image of picture 63 about x = 10: each x becomes 20 - x.
                       // Change the two together to keep them a matching pair.
                       c.Polygon({{17, 2}, {10, 7}, {17, 12}}, kGold);
                       c.Polygon({{10, 2}, {3, 7}, {10, 12}}, kGold);
                   }),
              true);
    bank->Add(65, Icon(10, 7, [](Canvas& c) { c.Polygon({{1, 6}, {5, 1}, {9, 6}}, kParchment); }), true);
    bank->Add(66, Icon(10, 7, [](Canvas& c) { c.Polygon({{1, 1}, {5, 6}, {9, 1}}, kParchment); }), true);
    bank->Add(67, Icon(7, 10, [](Canvas& c) { c.Polygon({{6, 1}, {1, 5}, {6, 9}}, kParchment); }), true);
    bank->Add(68, Icon(7, 10, [](Canvas& c) { c.Polygon({{1, 1}, {6, 5}, {1, 9}}, kParchment); }), true);
    bank->Add(69,
              Icon(24, 16,
                   [](Canvas& c) {
                       Star(c, 7, 8, 6, kGold);
                       Sword(c, 13, 14, 22, 2, kSteel);
                   }),
              true);
    bank->Add(70,
              Icon(24, 16,
                   [](Canvas& c) {
                       c.Line(6, 1, 12, 8, kGold);
                       c.Line(18, 1, 12, 8, kGold);
                       c.Polygon({{12, 6}, {17, 10}, {12, 15}, {7, 10}}, kGold);
                       c.Polygon({{12, 8}, {15, 10.5}, {12, 13}, {9, 10.5}}, RGB(200, 40, 60));
                   }),
              true);
    bank->Add(71,
              Icon(24, 16,
                   [](Canvas& c) {
                       c.Polygon({{3, 8}, {12, 1}, {21, 8}}, kRed);
                       c.FillRect(5, 8, 14, 7, RGB(200, 180, 140));
                       c.FillRect(10, 10, 4, 5, kWood);
                   }),
              true);
    bank->Add(72, Icon(18, 15, [](Canvas& c) { Book(c, 2, 1, 14, 13, RGB(120, 60, 170)); }), true);
    bank->Add(73, Icon(18, 15, [](Canvas& c) { Scroll(c, 2, 1, 14, 13); }), true);
    bank->Add(74,
              Icon(24, 16,
                   [](Canvas& c) {
                       c.ThickLine(6, 14, 15, 5, 1.1, kWood);
                       c.Polygon({{11, 2}, {17, 1}, {21, 6}, {18, 8}}, kSteel);
                   }),
              true);
    bank->Add(75,
              Icon(24, 16,
                   [](Canvas& c) {
                       Tower(c, 8, 1, 8, 14, RGB(160, 140, 200), RGB(90, 50, 150));
                       Star(c, 12, 3, 2.5, kGold);
                   }),
              true);
    bank->Add(76, Icon(24, 16, [](Canvas& c) { c.FillRect(6, 1, 12, 14, kParchment); }), true);
    bank->Add(77,
              Icon(24, 16,
                   [](Canvas& c) {
                       c.ThickLine(12, 2, 12, 14, 0.7, kWood);
                       c.ThickLine(4, 4, 20, 4, 0.7, kWood);
                       c.Ellipse(5, 10, 3.5, 1.5, kGold);
                       c.Ellipse(19, 10, 3.5, 1.5, kGold);
                       c.Line(5, 4, 3, 9, kWood);
                       c.Line(19, 4, 21, 9, kWood);
                       c.FillRect(8, 14, 8, 2, kWood);
                   }),
              true);
    bank->Add(78, Icon(24, 16, [](Canvas& c) { Mug(c, 7, 1, 12, 14); }), true);

    // Inline text icons (line height 11).
    bank->Add(80, Icon(10, 10, [](Canvas& c) { Star(c, 5, 5, 4.5, RGB(120, 200, 255)); }), true);
    bank->Add(81, Icon(10, 10, [](Canvas& c) { Sword(c, 1, 8, 8, 1, kSteel); }), true);
    bank->Add(82, Icon(10, 10, [](Canvas& c) { Shield(c, 5, 1, 7, 8, kBlue); }), true);
    bank->Add(83,
              Icon(10, 10,
                   [](Canvas& c) {
                       c.Polygon({{6, 0}, {2, 5}, {5, 5}, {3, 9}, {8, 4}, {5, 4}}, RGB(250, 220, 80));
                   }),
              true);
    bank->Add(84, Icon(10, 10, [](Canvas& c) { Book(c, 1, 1, 8, 8, RGB(60, 110, 200)); }), true);
    bank->Add(85, Icon(12, 12, [](Canvas& c) { Banner(c, 2, 1, 8, 10, kGreen, false); }), true);
    // The bad state changes shape as well as colour, with a torn banner here and a crossed-out
    // grey clover at 90, so it can be told apart without relying on red and green.
    bank->Add(87, Icon(12, 12, [](Canvas& c) { Banner(c, 2, 1, 8, 10, kRed, true); }), true);
    bank->Add(88, Icon(12, 12, [](Canvas& c) { Clover(c, 6, 5, 4.5, kGreen); }), true);
    bank->Add(90,
              Icon(12, 12,
                   [](Canvas& c) {
                       Clover(c, 6, 5, 4.5, RGB(110, 110, 100));
                       Cross(c, 6, 5, 3, kRed);
                   }),
              true);
    // The status bar writes the percentage 12 pixels right of this icon.
    bank->Add(95,
              Icon(12, 13,
                   [](Canvas& c) {
                       c.FillRect(1, 3, 8, 7, kSteel);
                       c.FillRect(9, 5, 2, 3, kSteel);
                       // The green fill is one pixel smaller than the steel body on every side,
                       // which leaves the body showing as a rim.
                       c.FillRect(2, 4, 6, 5, kGreen);
                   }),
              true);
    // Morale and luck tiles, spell and movement points, treasure pictures.
    bank->Add(98, Icon(14, 20, [](Canvas& c) { Banner(c, 2, 1, 10, 17, kGreen, false); }), true);
    bank->Add(99, Icon(14, 20, [](Canvas& c) { Banner(c, 2, 1, 10, 17, RGB(150, 150, 140), false); }), true);
    bank->Add(100, Icon(14, 20, [](Canvas& c) { Banner(c, 2, 1, 10, 17, kRed, true); }), true);
    bank->Add(101, Icon(18, 20, [](Canvas& c) { Clover(c, 9, 8, 7, kGreen); }), true);
    bank->Add(102, Icon(18, 20, [](Canvas& c) { Clover(c, 9, 8, 7, RGB(150, 150, 140)); }), true);
    bank->Add(103,
              Icon(18, 20,
                   [](Canvas& c) {
                       Clover(c, 9, 8, 7, RGB(110, 110, 100));
                       Cross(c, 9, 8, 5, kRed);
                   }),
              true);
    bank->Add(104,
              Icon(22, 24,
                   [](Canvas& c) {
                       c.Polygon({{11, 1}, {19, 9}, {11, 22}, {3, 9}}, RGB(80, 140, 240));
                       c.Polygon({{11, 1}, {19, 9}, {11, 9}}, RGB(160, 200, 255));
                       c.Polygon({{3, 9}, {11, 9}, {11, 22}}, RGB(40, 80, 180));
                   }),
              true);
    bank->Add(105,
              Icon(24, 24,
                   [](Canvas& c) {
                       c.Ring(12, 11, 9, 3.5, kSteel);
                       // Clearing this block opens the ring at the bottom and makes a horseshoe.
                       // It has to happen inside the callback, so that the outline Icon adds later
                       // also runs along the cut ends.
                       for (int y = 14; y < 24; ++y)
                           for (int x = 7; x < 17; ++x) c.Erase(x, y);
                       for (int i = 0; i < 5; ++i) {
                           // The five nail holes go from 0.85 pi to 2.17 pi, each step 0.33 pi.
                           // With y growing downward that path passes over the top of the arch and
                           // stays clear of the opening.
                           const double a = kPi * (0.85 + i * 0.33);
                           c.Disc(12 + 7.3 * std::cos(a), 11 + 7.3 * std::sin(a), 0.7, kInk);
                       }
                   }),
              true);
    bank->Add(106, Icon(42, 30, [](Canvas& c) { DrawCoinPile(&c, 21, 28, 30, 106); }), true);
    bank->Add(107,
              Icon(34, 30,
                   [](Canvas& c) {
                       Star(c, 17, 14, 13, RGB(120, 200, 255));
                       Star(c, 17, 14, 7, kWhite);
                   }),
              true);
    bank->Add(112, Icon(12, 12, [](Canvas& c) { Check(c, 6, 5, 4.5, kGreen); }), true);
    bank->Add(113, Icon(12, 12, [](Canvas& c) { Cross(c, 6, 6, 3.5, RGB(150, 150, 150)); }), true);
    bank->Add(114,
              Icon(12, 12,
                   [](Canvas& c) {
                       c.Disc(6, 6, 4.5, kGold);
                       c.ThickLine(2, 10, 10, 2, 0.9, kRed);
                   }),
              true);

    // Paper doll of the artifacts page and its two shading shapes. The page draws it at the point
    // its equipment slots are laid out from; some slots lie left of and above that point, so the
    // board starts before it (the anchor) and is big enough to hold every slot with its outline.
    {
        // The anchor of (-10, -5) means a slot at offset (x, y) from the page's point falls on
        // board pixel (x + 10, y + 5). The head at (99, 19) therefore covers offset (89, 14). If a
        // slot moves, the figure's coordinates have to follow by hand.
        const int w = 186, h = 197, ax = -10, ay = -5;
        // The figure follows the slots: a slot's offset less the anchor is its board pixel.
        Canvas doll(w, h);
        doll.VGradient(0, 0, w, h, RGB(96, 80, 60), RGB(60, 48, 36));
        // The figure has its own canvas so that the edge shading follows its silhouette rather
        // than the board's, and so that picture 117 can be worked out from the same silhouette
        // below.
        Canvas body(w, h);
        const Rgb skin = RGB(150, 128, 100);
        body.Disc(99, 19, 13, skin);              // head under the head slot
        body.ThickLine(99, 28, 99, 44, 5, skin);  // neck
        body.Polygon({{80, 42}, {118, 42}, {112, 100}, {114, 130}, {84, 130}, {86, 100}}, skin);  // torso
        body.ThickLine(86, 46, 26, 48, 5, skin);  // the arm raised to the first hand slot
        body.Disc(21, 50, 6, skin);
        body.ThickLine(112, 46, 134, 104, 5, skin);  // the arm down to the second hand slot
        body.Disc(136, 110, 6, skin);
        body.ThickLine(92, 124, 88, 184, 7, skin);  // legs down to the feet slot
        body.ThickLine(106, 124, 112, 184, 7, skin);
        body.EdgeShade(0.2);
        doll.Blit(body, 0, 0);
        doll.Rect(0, 0, w, h, RGB(40, 30, 20));
        bank->Add(115, doll, false, ax, ay);
        Canvas vignette(w, h);
        // A black band 6 pixels wide along all four sides, with the middle left blank. It shares
        // the doll's size and anchor so that the two line up when drawn at the same point.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < 6 || y < 6 || x >= w - 6 || y >= h - 6) vignette.Put(x, y, RGB(0, 0, 0));
        bank->Add(116, vignette, true, ax, ay);
        Canvas side(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (body.On(x, y) && !body.On(x + 7, y + 4)) side.Put(x, y, RGB(0, 0, 0));
        bank->Add(117, side, true, ax, ay);
    }
    bank->Add(118,
              Icon(9, 9,
                   [](Canvas& c) {
                       c.ThickLine(2, 7, 6, 3, 0.7, kWood);
                       c.Polygon({{4, 1}, {7, 0}, {8, 3}, {6, 4}}, kGold);
                   }),
              true);
    for (int k = 0; k < 2; ++k) {
        Canvas c(32, 20);
        c.VGradient(0, 0, 32, 20, RGB(70, 70, 80), RGB(40, 40, 50));
        // The figure is a shade just lighter than its background, so it stays a dim silhouette
        // behind the question mark, which is drawn last.
        if (k == 0)
            Helmet(c, 16, 3, 13, RGB(96, 96, 108));
        else
            Tower(c, 10, 2, 12, 16, RGB(96, 96, 108), RGB(96, 96, 108));
        c.TextCentred(16, 3, "?", 11, RGB(150, 150, 160));
        bank->Add(120 + k, c, false);
    }
    // Each school gets a bright gem at 122 + s and a darkened one with a grey centre at 126 + s.
    // Both are the same size, so one can stand in for the other without moving anything.
    for (int s = 0; s < 4; ++s) {
        const Rgb col = SchoolColour(s);
        bank->Add(122 + s,
                  Icon(11, 11,
                       [col](Canvas& c) {
                           c.Polygon({{5.5, 1}, {10, 5.5}, {5.5, 10}, {1, 5.5}}, col);
                           c.Polygon({{5.5, 1}, {10, 5.5}, {5.5, 5.5}}, Lighter(col, 0.45));
                       }),
                  true);
        bank->Add(126 + s,
                  Icon(11, 11,
                       [col](Canvas& c) {
                           c.Polygon({{5.5, 1}, {10, 5.5}, {5.5, 10}, {1, 5.5}}, Darker(col, 0.4));
                           c.Polygon({{5.5, 3}, {8, 5.5}, {5.5, 8}, {3, 5.5}}, RGB(40, 40, 40));
                       }),
                  true);
    }
    bank->Add(130,
              Icon(13, 12,
                   [](Canvas& c) {
                       // The four schools fill a 2 by 2 grid: s % 2 picks the column, starting at
                       // x = 1 or 7, and s / 2 the row, starting at y = 1 or 6. School 3 therefore
                       // lands at (7, 6).
                       for (int s = 0; s < 4; ++s) c.FillRect(1 + (s % 2) * 6, 1 + (s / 2) * 5, 5, 5, SchoolColour(s));
                   }),
              true);
    bank->Add(131,
              Icon(13, 12,
                   [](Canvas& c) {
                       Sword(c, 1, 10, 11, 1, kSteel);
                       Star(c, 9, 8, 3, kGold, 4);
                   }),
              true);
    bank->Add(132,
              Icon(26, 26,
                   [](Canvas& c) {
                       c.FillRect(3, 4, 20, 15, kSteel);
                       c.FillRect(5, 6, 16, 11, RGB(40, 60, 80));
                       c.FillRect(8, 9, 3, 2, RGB(120, 240, 120));
                       c.FillRect(15, 9, 3, 2, RGB(120, 240, 120));
                       c.FillRect(9, 13, 8, 1, RGB(120, 240, 120));
                       c.FillRect(11, 19, 4, 3, kSteel);
                       c.FillRect(6, 22, 14, 2, kSteel);
                   }),
              true);
    bank->Add(133,
              Icon(26, 26,
                   [](Canvas& c) {
                       c.Disc(13, 8, 5.5, RGB(230, 190, 150));
                       c.Ellipse(13, 23, 10, 8, RGB(70, 110, 200));
                       c.FillRect(0, 24, 26, 2, RGB(0, 0, 0));
                       // Clearing the bottom two rows cuts the shoulders off flat at row 23 and
                       // leaves blank space under them for the outline.
                       for (int x = 0; x < 26; ++x) {
                           c.Erase(x, 24);
                           c.Erase(x, 25);
                       }
                   }),
              true);
    // Owner flags on a pole long enough to reach down to the rider carrying it:
    // 134 + colour waves to the left of its pole, 140 + colour to the right.
    for (int p = 0; p < 6; ++p) {
        for (int side = 0; side < 2; ++side) {
            Canvas c(12, 24);
            // The two versions mirror each other: a pole at column 10 with cloth over columns 9 to
            // 1, or a pole at column 1 with cloth over columns 2 to 10. Either way columns 0 and
            // 11 stay free for the outline.
            const int pole = side == 0 ? 10 : 1;
            c.FillRect(pole, 1, 1, 22, kWood);
            const Rgb col = PlayerColour(p);
            for (int i = 0; i < 9; ++i) {
                const int x = side == 0 ? pole - 1 - i : pole + 1 + i;
                // The sine is 0 at i = 0, so the cloth starts level at the pole, and further out
                // it moves by at most one row.
                const int wave = int(std::round(std::sin(i * 0.7) * 0.8));
                for (int y = 2; y < 8; ++y) c.Put(x, y + wave, y < 4 ? Lighter(col, 0.3) : col);
            }
            c.Outline(kInk);
            bank->Add(side == 0 ? 134 + p : 140 + p, c, true);
        }
    }
    // Combat cell pictures: hexagons 22 wide whose centre is the cell origin + (10, 9). Each
    // pixel's distance from the centre is 1 on the cell's edge.
    auto distance = [](int x, int y) {
        // Measures from pixel centres, hence the 0.5, to the hexagon's centre at (11, 11). The
        // first term handles the upright sides and the second the slanted ones; the larger
        // decides. Pixel (0, 10) gives 10.5 / 11 = 0.95, just inside, while the corner (0, 0)
        // gives 15.75 / 11.5 = 1.37, outside.
        const double u = std::fabs(x + 0.5 - 11), v = std::fabs(y + 0.5 - 11);
        return std::max(u / 11.0, (u * 0.5 + v) / 11.5);
    };
    auto hex = [&](double inset, double ring) {
        Canvas c(22, 22);
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 22; ++x) {
                const double d = distance(x, y);
                // Both parameters are fractions of the centre-to-edge distance. An inset of 0.08
                // with a ring of 0.12 keeps distances from 0.80 to 0.92.
                if (d <= 1.0 - inset && d >= 1.0 - inset - ring) c.Put(x, y, RGB(0, 0, 0));
            }
        return c;
    };
    {
        // The grid is only ever drawn as a darkening of its shape: a solid rim a pixel inside the
        // cell and every other pixel within. Darkened once it reads as a light grid; the
        // reachable cells, darkened twice, read as shaded cells with a dark rim. The checks line
        // up across cells (cell origins keep the parity of x + y).
        Canvas grid(22, 22);
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 22; ++x) {
                const double d = distance(x, y);
                if (d > 0.92) continue;
                // Along row 10 the distance is 0.95 at x = 0, which is skipped, 0.86 at x = 1,
                // which joins the solid rim, and 0.77 at x = 2, which falls in the checked area.
                if (d >= 0.83 || (x + y) % 2 == 0) grid.Put(x, y, RGB(0, 0, 0));
            }
        // The canvas centre is (11, 11) and the cell's centre is its origin + (10, 9), so an
        // anchor of (-1, -2) puts one on the other. The other two hexagons need the same anchor to
        // line up with this one.
        bank->Add(147, grid, true, -1, -2);
        Canvas none = hex(0.08, 0.12);
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 22; ++x)
                if (none.On(x, y)) none.Tint(x, y, ((x + y) / 2) % 2 ? RGB(200, 60, 50) : RGB(90, 20, 20));
        bank->Add(148, none, true, -1, -2);
        // A target: a broad red rim with a bright edge inside and red checks within, in the
        // colours of the attack cursors, so that the cell reads red around the feet of the stack
        // standing on it, even when darkened.
        Canvas target(22, 22);
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 22; ++x) {
                const double d = distance(x, y);
                if (d > 1.0) continue;
                // The limits are tested from the edge inward and the first match wins, so their
                // order matters. Along row 10, x = 0 (0.95) is dark, x = 1 (0.86) red, x = 2
                // (0.77) yellow, and from x = 3 (0.68) the checks begin.
                if (d > 0.95)
                    target.Put(x, y, RGB(90, 10, 10));
                else if (d > 0.8)
                    target.Put(x, y, RGB(235, 40, 30));
                else if (d > 0.72)
                    target.Put(x, y, RGB(255, 210, 60));
                else if ((x + y) % 2 == 0)
                    target.Put(x, y, RGB(220, 50, 36));
            }
        bank->Add(149, target, true, -1, -2);
    }
    for (int d = 0; d < 12; ++d) {
        const double angle = (120.0 - 30.0 * d) * kPi / 180.0;
        // Places the cursor's centre on an ellipse round the cell's centre (10, 9), 13 pixels out
        // sideways and 11 vertically. The angle formula must stay the same as in DirectionCursor,
        // or the sword would no longer point at the cell. For d = 4 the angle is 0, so the centre
        // is (23, 9) and the anchor (15, 1).
        const int cx = int(std::round(10 + 13 * std::cos(angle))), cy = int(std::round(9 - 11 * std::sin(angle)));
        bank->Add(150 + d, DirectionCursor(d), true, cx - 8, cy - 8);
    }
    for (int q = 0; q < 3; ++q) {
        Canvas c(17, 17);
        const Rgb col = q == 0 ? RGB(250, 60, 40) : q == 1 ? RGB(250, 160, 40) : RGB(240, 220, 80);
        c.Ring(8.5, 8.5, 7, 1.4, col);
        // The four hairs cover pixels 0-5 and 11-16 of row and column 8, leaving the middle open.
        // That space tells the three cursors apart beyond their colour: empty for 0, a 3 by 3
        // block for 1 and two diagonal dots for 2.
        c.FillRect(8, 0, 1, 6, col);
        c.FillRect(8, 11, 1, 6, col);
        c.FillRect(0, 8, 6, 1, col);
        c.FillRect(11, 8, 6, 1, col);
        if (q == 1) c.FillRect(7, 7, 3, 3, col);
        if (q == 2) {
            c.Put(7, 7, col);
            c.Put(9, 9, col);
        }
        c.Outline(kInk);
        // On a 17 pixel canvas the middle pixel is (8, 8), so this anchor puts the centre of the
        // crosshair on the point it is drawn at. The star cursor at 165 uses the same size and
        // anchor.
        bank->Add(162 + q, c, true, -8, -8);
    }
    bank->Add(165,
              Icon(17, 17,
                   [](Canvas& c) {
                       Star(c, 8.5, 8.5, 7.5, RGB(200, 160, 255), 4);
                       Star(c, 8.5, 8.5, 3.5, kWhite, 4);
                   }),
              true, -8, -8);
    // The setup flags take 1329 to 1334 in player order, far from the other interface numbers.
    // They carry their own sky background, so the canvas is fully painted and needs no outline.
    for (int f = 0; f < 6; ++f) bank->Add(1329 + f, SetupFlag(f), false);
}

}  // namespace art
