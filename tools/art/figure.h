// Figures built from shaded balls in 3-D and projected onto a canvas: heroes on horseback in
// eight facings and creatures seen from the side, all lit and outlined alike.
#pragma once

#include <vector>

#include "tools/art/canvas.h"

namespace art {

struct V3 {
    double x = 0, y = 0, z = 0;  // x forward (the way the figure faces), y to its left, z up
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }

class Figure {
public:
    void Ball(V3 c, double r, Rgb colour);
    // A tapered limb from a (radius ra) to b (radius rb).
    void Limb(V3 a, V3 b, double ra, double rb, Rgb colour);
    // A thin flat sheet (wing, cape, blade) spanned by three corners, filled with small balls.
    void Sheet(V3 a, V3 b, V3 c, double thickness, Rgb colour);

    struct View {
        double angle = 0;        // rotation about the vertical axis, radians (0: facing screen right)
        double elevation = 0.5;  // camera height angle, radians
        double scale = 1;
        double ox = 0, oy = 0;  // screen point of the model origin (on the ground)
    };
    // Draws onto the canvas (opaque pixels only) and returns nothing; outlines are left to the caller.
    void Render(Canvas* canvas, const View& view) const;

    void Clear() { balls_.clear(); }

private:
    struct B {
        V3 c;
        double r;
        Rgb colour;
    };
    std::vector<B> balls_;
};

}  // namespace art
