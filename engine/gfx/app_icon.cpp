/*
 * Paints the icon from geometric tests in a unit square, with y growing downwards. At gives the
 * colour of one point by laying shapes over each other, and DrawAppIcon averages such points into
 * pixels, so no shape depends on the pixel size.
 */
#include "engine/gfx/app_icon.h"

#include <algorithm>
#include <cmath>

namespace {

struct Colour {
    double r, g, b, a;
};

// Splits 0xRRGGBB into channels from 0 to 1.
Colour Rgb(u32 rgb, double alpha = 1) {
    return Colour{((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}

// The right and bottom edges are outside, so boxes that touch do not share points.
bool InBox(double x, double y, double x0, double y0, double x1, double y1) {
    return x >= x0 && x < x1 && y >= y0 && y < y1;
}

// Inside the square of side 1 less inset, its corners rounded by radius.
bool InRoundedSquare(double x, double y, double inset, double radius) {
    // The point is clamped to the inner square of corner centres and must lie within radius of the
    // result. With inset 0.03 and radius 0.17 that square runs from 0.2 to 0.8: (0.05, 0.5) is
    // 0.15 away and inside, (0.05, 0.05) is about 0.21 away and outside. The clamp needs inset +
    // radius to be at most 0.5.
    const double lo = inset + radius;
    const double hi = 1 - inset - radius;
    const double cx = std::clamp(x, lo, hi);
    const double cy = std::clamp(y, lo, hi);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius && x >= inset && x <= 1 - inset && y >= inset &&
           y <= 1 - inset;
}

// A shield with straight sides and a rounded point, grown by grow on every side.
bool InShield(double x, double y, double grow) {
    const double top = 0.17 - grow;
    const double half = 0.29 + grow;
    const double bend = 0.50;
    const double depth = 0.38 + grow;
    if (y < top || y > bend + depth) return false;
    const double dx = std::fabs(x - 0.5);
    if (y <= bend) return dx <= half;
    // Below the bend the outline is half an ellipse. With grow 0 and y 0.69, t is 0.5 and the half
    // width 0.29 * 0.866, about 0.25. The max keeps a rounding error at the tip from reaching the
    // square root as a negative number.
    const double t = (y - bend) / depth;
    return dx <= half * std::sqrt(std::max(0.0, 1 - t * t));
}

// The parts overlap a little, such as merlons down to 0.34 over a band from 0.33, so no gap shows
// between them. The gate's arch has the radius of half its width, 0.045, and its box reaches below
// the body to leave the foot open.
bool InTower(double x, double y) {
    const bool body = InBox(x, y, 0.39, 0.37, 0.61, 0.76);
    const bool band = InBox(x, y, 0.36, 0.33, 0.64, 0.38);
    const bool merlons = InBox(x, y, 0.36, 0.25, 0.43, 0.34) || InBox(x, y, 0.465, 0.25, 0.535, 0.34) ||
                         InBox(x, y, 0.57, 0.25, 0.64, 0.34);
    const bool gate =
        (InBox(x, y, 0.455, 0.64, 0.545, 0.77) || (x - 0.5) * (x - 0.5) + (y - 0.64) * (y - 0.64) <= 0.045 * 0.045);
    const bool slit = InBox(x, y, 0.485, 0.44, 0.515, 0.54);
    return (body || band || merlons) && !gate && !slit;
}

// Later shapes cover earlier ones, so the order matters: each border is what remains visible of a
// larger shape under a smaller one. Both rounded squares have their corner centres at 0.2, which
// keeps the border 0.03 wide around the corners too.
Colour At(double x, double y) {
    Colour c{0, 0, 0, 0};
    if (InRoundedSquare(x, y, 0.03, 0.17)) c = Rgb(0x5B82C0);
    if (InRoundedSquare(x, y, 0.06, 0.14)) {
        // Light from above.
        const double t = std::clamp((y - 0.06) / 0.88, 0.0, 1.0);
        c = Colour{(0x34 + (0x14 - 0x34) * t) / 255.0, (0x58 + (0x26 - 0x58) * t) / 255.0,
                   (0x92 + (0x48 - 0x92) * t) / 255.0, 1};
    }
    if (InShield(x, y, 0.035)) c = Rgb(0x6E4C10);
    if (InShield(x, y, 0)) {
        const double t = std::clamp((y - 0.17) / 0.71, 0.0, 1.0);
        c = Colour{(0xF2 + (0xC8 - 0xF2) * t) / 255.0, (0xC6 + (0x8C - 0xC6) * t) / 255.0,
                   (0x4E + (0x22 - 0x4E) * t) / 255.0, 1};
    }
    if (InShield(x, y, 0) && InTower(x, y)) c = Rgb(0x8E1F1B);
    return c;
}

}  // namespace

std::vector<u32> DrawAppIcon(i32 size) {
    std::vector<u32> out(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    // Each pixel the mean of 4 x 4 samples, so that the edges are smooth at every size.
    constexpr int kSamples = 4;
    for (i32 py = 0; py < size; ++py) {
        for (i32 px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = (px + (sx + 0.5) / kSamples) / size;
                    const double y = (py + (sy + 0.5) / kSamples) / size;
                    const Colour c = At(x, y);
                    // Weighted by alpha, so that transparent samples add no black to the sum.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            const double n = kSamples * kSamples;
            auto byte = [](double v) { return static_cast<u32>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
            const u32 alpha = byte(a / n);
            // Divided by the covered share and not by 16, since the result is straight alpha. A
            // pixel with 4 of 16 samples on the blue border gets alpha 64 and the border's full
            // colour.
            const u32 red = a > 0 ? byte(r / a) : 0;
            const u32 green = a > 0 ? byte(g / a) : 0;
            const u32 blue = a > 0 ? byte(b / a) : 0;
            out[static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)] =
                (alpha << 24) | (red << 16) | (green << 8) | blue;
        }
    }
    return out;
}
