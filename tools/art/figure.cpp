/*
 * Models a figure as a list of coloured balls and draws it shaded from a chosen view. Ball stores
 * one, while Limb and Sheet break rods and triangles into overlapping balls through it. Render
 * then projects the whole list without changing it, so one figure can be drawn from several
 * angles.
 */
#include "tools/art/figure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace art {

void Figure::Ball(V3 c, double r, Rgb colour) { balls_.push_back({c, r, colour}); }

void Figure::Limb(V3 a, V3 b, double ra, double rb, Rgb colour) {
    const V3 d = b - a;
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Balls sit closer than the thinner radius to hide the gaps: length 10 with radii 2 and 1
    // gives int(10 / 0.8) = 12 steps. At least one step avoids dividing by zero for a limb of no
    // length.
    const int steps = std::max(1, int(len / (std::min(ra, rb) * 0.6 + 0.2)));
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        Ball(a + d * t, ra + (rb - ra) * t, colour);
    }
}

void Figure::Sheet(V3 a, V3 b, V3 c, double thickness, Rgb colour) {
    const V3 ab = b - a, ac = c - a;
    const double lab = std::sqrt(ab.x * ab.x + ab.y * ab.y + ab.z * ab.z);
    const double lac = std::sqrt(ac.x * ac.x + ac.y * ac.y + ac.z * ac.z);
    const double step = std::max(0.35, thickness * 0.8);
    const int nu = std::max(1, int(lab / step)), nv = std::max(1, int(lac / step));
    // Rows shorten towards b, filling a triangle: with nu = 4 and nv = 8 the last j is 8, 6, 4, 2,
    // 0.
    for (int i = 0; i <= nu; ++i)
        for (int j = 0; j <= nv - i * nv / nu; ++j)
            Ball(a + ab * (double(i) / nu) + ac * (double(j) / nv), thickness, colour);
}

void Figure::Render(Canvas* canvas, const View& v) const {
    const int w = canvas->w(), h = canvas->h();
    // Starting at minus infinity lets the first ball on a pixel win; afterwards only a nearer
    // surface replaces it.
    std::vector<double> depth(size_t(w) * h, -std::numeric_limits<double>::infinity());
    const double ca = std::cos(v.angle), sa = std::sin(v.angle);
    const double ce = std::cos(v.elevation), se = std::sin(v.elevation);
    // Light from the upper left, towards the viewer.
    const double lx = -0.55, ly = -0.6, lz = 0.58;
    for (const B& b : balls_) {
        // Model to world: x forward rotated by the angle; world X right, Y away from the viewer.
        const double wx = b.c.x * ca - b.c.y * sa;
        const double wy = b.c.x * sa + b.c.y * ca;
        const double wz = b.c.z;
        const double sx = v.ox + wx * v.scale;
        const double sy = v.oy - (wz * ce + wy * se) * v.scale;
        const double dz = (-wy * ce + wz * se) * v.scale;  // towards the viewer
        const double r = std::max(b.r * v.scale, 0.7);     // thin parts stay at least a pixel wide
        // Clipping to the canvas leaves an empty range for a ball wholly outside.
        const int x0 = std::max(0, int(std::floor(sx - r))), x1 = std::min(w - 1, int(std::ceil(sx + r)));
        const int y0 = std::max(0, int(std::floor(sy - r))), y1 = std::min(h - 1, int(std::ceil(sy + r)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double u = (x + 0.5 - sx) / r, t = (y + 0.5 - sy) / r;
                const double d2 = u * u + t * t;
                if (d2 > 1.0) continue;
                const double nz = std::sqrt(1.0 - d2);
                const double z = dz + nz * r;
                double& slot = depth[size_t(y) * w + x];
                if (z <= slot) continue;
                slot = z;
                // Surfaces turned from the light keep half their colour; those facing it reach
                // about 1.12 times.
                const double light = std::max(0.0, u * lx + t * ly + nz * lz);
                canvas->Put(x, y, Scale(b.colour, 0.5 + 0.62 * light));
            }
        }
    }
}

}  // namespace art
