/*
 * Draws coloured shapes into a grid of pixels that hold a colour and a separate on/off opacity,
 * and turns the result into 16-bit sprites. The shape calls work out which pixels they cover and
 * hand them to Put, which clips to the canvas and marks the pixel opaque, so shapes may run past
 * the edges and later ones cover earlier ones. Effects such as Outline, EdgeShade and Noise read
 * the opacity left by earlier calls, so they belong after the shapes. Lettering goes through one
 * shared pair of FreeType faces, whose size is set anew at each use.
 */
#include "tools/art/canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "tools/lib/font_renderer.h"

namespace art {

namespace {

// Rounds halves up and keeps the result in 0..255: 134.5 gives 135, -3 gives 0 and 300 gives 255.
// The colour functions below rely on this, so their factors may overshoot.
int Clamp255(double v) { return v < 0 ? 0 : v > 255 ? 255 : int(v + 0.5); }

// One FreeType face per (bold) kept for the whole build; glyph bitmaps are rendered on demand.
class Lettering {
public:
    // Built on the first text call. The faces are shared and change with use, so text calls must
    // not run on several threads at once.
    static Lettering& Get() {
        static Lettering instance;
        return instance;
    }
    // The size is set on every call because one face serves all sizes; a width of 0 tells FreeType
    // to use the height for both. Null means the font did not load, which callers take as nothing
    // to draw.
    FT_Face Face(bool bold, int size) {
        FT_Face face = bold ? bold_ : regular_;
        if (face) FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
        return face;
    }

private:
    Lettering() {
        if (FT_Init_FreeType(&lib_) != 0) return;
        const std::string folder = tools::kFontFolder;
        if (FT_New_Face(lib_, (folder + "/DejaVuSans-Bold.ttf").c_str(), 0, &bold_) != 0) bold_ = nullptr;
        if (FT_New_Face(lib_, (folder + "/DejaVuSans.ttf").c_str(), 0, &regular_) != 0) regular_ = nullptr;
    }
    // Faces belong to the library, so they are released before it.
    ~Lettering() {
        if (bold_) FT_Done_Face(bold_);
        if (regular_) FT_Done_Face(regular_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    FT_Library lib_ = nullptr;
    FT_Face bold_ = nullptr;
    FT_Face regular_ = nullptr;
};

// Walks the glyphs of a text, calling fn(bitmap, pen x, baseline offset).
template <typename Fn>
int WalkText(const std::string& text, int size, bool bold, Fn fn) {
    FT_Face face = Lettering::Get().Face(bold, size);
    if (!face) return 0;
    int pen = 0;
    // Each byte is one character code, with no UTF-8 decoding; unsigned keeps bytes above 127 from
    // turning negative.
    for (unsigned char ch : text) {
        // One bit per pixel gives hard glyph edges, which suit the on/off opacity. A glyph that
        // fails to load is skipped without moving the pen.
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) continue;
        // The next load overwrites the glyph slot, so fn has to finish with it before returning.
        fn(face->glyph, pen);
        // The advance is in 1/64 pixel; adding 32 rounds to the nearest whole pixel: 435 gives 467
        // >> 6 = 7.
        pen += int((face->glyph->advance.x + 32) >> 6);
    }
    return pen;
}

}  // namespace

// Low bits are dropped, not rounded: (255, 128, 0) becomes 31, 32, 0, packed as 64512.
u16 To565(Rgb c) {
    const int r = Clamp255(c.r) >> 3, g = Clamp255(c.g) >> 2, b = Clamp255(c.b) >> 3;
    return u16(r << 11 | g << 5 | b);
}

// Stretches the parts back to the full range, so 31 and 63 become 255 where a plain shift would
// stop at 248 and 252. To565 of the result gives v again.
Rgb From565(u16 v) { return Rgb{((v >> 11) & 31) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31}; }

Rgb Mix(Rgb a, Rgb b, double t) {
    return Rgb{Clamp255(a.r + (b.r - a.r) * t), Clamp255(a.g + (b.g - a.g) * t), Clamp255(a.b + (b.b - a.b) * t)};
}

Rgb Scale(Rgb c, double k) { return Rgb{Clamp255(c.r * k), Clamp255(c.g * k), Clamp255(c.b * k)}; }
Rgb Lighter(Rgb c, double t) { return Mix(c, RGB(255, 255, 255), t); }
Rgb Darker(Rgb c, double t) { return Mix(c, RGB(0, 0, 0), t); }

// Folds the values in one after the other, so their order matters. Unsigned arithmetic wraps by
// definition, so equal arguments give equal results on every run.
u32 Hash(u32 a, u32 b, u32 c, u32 d) {
    u32 h = 0x9E3779B9u;
    for (u32 v : {a, b, c, d}) {
        h ^= v + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
    }
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Keeps the top 24 bits, which a double holds exactly, so the largest result stays just below 1.
double Hash01(u32 a, u32 b, u32 c, u32 d) { return (Hash(a, b, c, d) >> 8) / double(1 << 24); }

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h), on_(size_t(w) * h, 0) {}

void Canvas::Put(int x, int y, Rgb c) {
    if (!In(x, y)) return;
    px_[Index(x, y)] = c;
    on_[Index(x, y)] = 1;
}

// The colour stays in the buffer; clearing the opacity is enough to make drawing and conversion
// pass the pixel over.
void Canvas::Erase(int x, int y) {
    if (In(x, y)) on_[Index(x, y)] = 0;
}

void Canvas::Tint(int x, int y, Rgb c) {
    if (On(x, y)) px_[Index(x, y)] = c;
}

void Canvas::Fill(Rgb c) { FillRect(0, 0, w_, h_, c); }

void Canvas::FillRect(int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Put(i, j, c);
}

void Canvas::Rect(int x, int y, int w, int h, Rgb c) {
    for (int i = x; i < x + w; ++i) {
        Put(i, y, c);
        Put(i, y + h - 1, c);
    }
    for (int j = y; j < y + h; ++j) {
        Put(x, j, c);
        Put(x + w - 1, j, c);
    }
}

// The columns are drawn after the rows and win the corners: top right ends dark, bottom left ends
// light.
void Canvas::Bevel(int x, int y, int w, int h, Rgb light, Rgb dark) {
    for (int i = x; i < x + w; ++i) {
        Put(i, y, light);
        Put(i, y + h - 1, dark);
    }
    for (int j = y; j < y + h; ++j) {
        Put(x, j, light);
        Put(x + w - 1, j, dark);
    }
}

// Dividing by h - 1 makes the last row exactly the bottom colour: of 5 rows, the third gets t =
// 0.5. A single row takes the top colour and avoids a division by zero.
void Canvas::VGradient(int x, int y, int w, int h, Rgb top, Rgb bottom) {
    for (int j = 0; j < h; ++j) {
        const Rgb c = Mix(top, bottom, h > 1 ? double(j) / (h - 1) : 0);
        for (int i = 0; i < w; ++i) Put(x + i, y + j, c);
    }
}

void Canvas::HGradient(int x, int y, int w, int h, Rgb left, Rgb right) {
    for (int i = 0; i < w; ++i) {
        const Rgb c = Mix(left, right, w > 1 ? double(i) / (w - 1) : 0);
        for (int j = 0; j < h; ++j) Put(x + i, y + j, c);
    }
}

// One step more than the longer distance keeps steps under a pixel, so the line has no gaps, and a
// single point still has a step to divide by. Whole coordinates name pixels here, while the round
// shapes and polygons test pixel centres at +0.5.
void Canvas::Line(double x0, double y0, double x1, double y1, Rgb c) {
    const int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int s = 0; s <= steps; ++s) {
        const double t = double(s) / steps;
        Put(int(std::floor(x0 + (x1 - x0) * t + 0.5)), int(std::floor(y0 + (y1 - y0) * t + 0.5)), c);
    }
}

void Canvas::ThickLine(double x0, double y0, double x1, double y1, double radius, Rgb c) {
    const int minx = int(std::floor(std::min(x0, x1) - radius)), maxx = int(std::ceil(std::max(x0, x1) + radius));
    const int miny = int(std::floor(std::min(y0, y1) - radius)), maxy = int(std::ceil(std::max(y0, y1) + radius));
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = miny; y <= maxy; ++y) {
        for (int x = minx; x <= maxx; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The nearest point on the segment, as a fraction of its length. Clamping it to the
            // ends gives round caps; a segment of no length becomes a disc.
            double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
            if (ex * ex + ey * ey <= radius * radius) Put(x, y, c);
        }
    }
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Rgb c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y) {
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0) Put(x, y, c);
        }
    }
}

// The thickness is measured inwards from r, so the outer size does not change with it.
void Canvas::Ring(double cx, double cy, double r, double thickness, Rgb c) {
    for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y) {
        for (int x = int(std::floor(cx - r)); x <= int(std::ceil(cx + r)); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= r && d >= r - thickness) Put(x, y, c);
        }
    }
}

void Canvas::Polygon(const std::vector<Pt>& p, Rgb c) {
    if (p.size() < 3) return;
    double miny = p[0].y, maxy = p[0].y;
    for (const Pt& q : p) {
        miny = std::min(miny, q.y);
        maxy = std::max(maxy, q.y);
    }
    for (int y = int(std::floor(miny)); y <= int(std::ceil(maxy)); ++y) {
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < p.size(); ++i) {
            const Pt& a = p[i];
            const Pt& b = p[(i + 1) % p.size()];
            // Counting an edge from its upper end up to, but not including, its lower end makes a
            // shared corner count once and leaves out level edges. The crossings therefore come in
            // pairs.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        // Fills between the first and second crossing, the third and fourth, and so on. A pixel is
        // taken when its centre lies in the span: 2.0 to 5.0 fills 2, 3 and 4, so shapes sharing
        // an edge do not overlap.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5)); x < int(std::ceil(xs[i + 1] - 0.5)); ++x) Put(x, y, c);
    }
}

void Canvas::Ball(double cx, double cy, double r, Rgb c) {
    for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y) {
        for (int x = int(std::floor(cx - r)); x <= int(std::ceil(cx + r)); ++x) {
            const double u = (x + 0.5 - cx) / r, v = (y + 0.5 - cy) / r;
            const double d2 = u * u + v * v;
            if (d2 > 1.0) continue;
            const double z = std::sqrt(1.0 - d2);
            // The height z of the sphere at this pixel completes the surface direction, which is
            // compared with a light from the upper left front. The middle gets 0.62, so its colour
            // is scaled by about 0.92.
            const double light = std::max(0.0, (-u * 0.5 - v * 0.6 + z * 0.62));
            Put(x, y, Scale(c, 0.55 + 0.6 * light));
        }
    }
}

void Canvas::Outline(Rgb c, bool corners) {
    // The opacity with a transparent border all round, so that a neighbour needs no bounds test
    // (the drawing tools spend much of their time here).
    const int w = w_ + 2;
    std::vector<u8> on(size_t(w) * (h_ + 2), 0);
    for (int y = 0; y < h_; ++y) std::copy_n(&on_[Index(0, y)], w_, &on[size_t(y + 1) * w + 1]);
    for (int y = 0; y < h_; ++y) {
        const u8* row = &on[size_t(y + 1) * w + 1];
        const u8* up = row - w;
        const u8* down = row + w;
        for (int x = 0; x < w_; ++x) {
            // Tests read the copy, not on_, so freshly coloured pixels do not spread the outline
            // further than one pixel.
            if (row[x]) continue;
            bool touch = row[x - 1] || row[x + 1] || up[x] || down[x];
            if (corners) touch = touch || up[x - 1] || up[x + 1] || down[x - 1] || down[x + 1];
            if (touch) {
                px_[Index(x, y)] = c;
                on_[Index(x, y)] = 1;
            }
        }
    }
}

void Canvas::EdgeShade(double amount) {
    std::vector<Rgb> out = px_;
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            if (!On(x, y)) continue;
            // Outside the canvas counts as transparent, so a shape cut by the edge is shaded there
            // too. Light is tested first: a line one pixel wide is lightened, not darkened.
            if (!On(x - 1, y) || !On(x, y - 1))
                out[Index(x, y)] = Lighter(px_[Index(x, y)], amount);
            else if (!On(x + 1, y) || !On(x, y + 1))
                out[Index(x, y)] = Darker(px_[Index(x, y)], amount);
        }
    }
    px_ = out;
}

// The pattern depends on the seed and the position in this canvas, so moving a shape changes its
// grain while redrawing it repeats it.
void Canvas::Noise(u32 seed, double amount) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (On(x, y)) px_[Index(x, y)] = Scale(px_[Index(x, y)], 1.0 + amount * (2 * Hash01(seed, x, y) - 1));
}

void Canvas::Blit(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.h_; ++j)
        for (int i = 0; i < src.w_; ++i)
            if (src.On(i, j)) Put(x + i, y + j, src.Get(i, j));
}

Canvas Canvas::Mirrored() const {
    Canvas m(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (On(x, y)) m.Put(w_ - 1 - x, y, Get(x, y));
    return m;
}

// The area may reach outside the canvas; what lies there stays transparent in the copy.
Canvas Canvas::Cropped(int x, int y, int w, int h) const {
    Canvas m(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (On(x + i, y + j)) m.Put(i, j, Get(x + i, y + j));
    return m;
}

void Canvas::Silhouette(Rgb c) {
    for (size_t i = 0; i < px_.size(); ++i)
        if (on_[i]) px_[i] = c;
}

void Canvas::MixAll(Rgb c, double t) {
    for (size_t i = 0; i < px_.size(); ++i)
        if (on_[i]) px_[i] = Mix(px_[i], c, t);
}

void Canvas::Bounds(int* bx, int* by, int* bw, int* bh) const {
    int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            if (!on_[Index(x, y)]) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {
        *bx = *by = *bw = *bh = 0;
        return;
    }
    *bx = x0;
    *by = y0;
    *bw = x1 - x0 + 1;
    *bh = y1 - y0 + 1;
}

void Canvas::Text(int x, int y, const std::string& text, int size, Rgb c, bool bold) {
    FT_Face face = Lettering::Get().Face(bold, size);
    if (!face) return;
    // y is the top of the line, so the baseline lies one ascender lower, rounded up from 1/64
    // pixels.
    const int ascender = int((face->size->metrics.ascender + 63) >> 6);
    WalkText(text, size, bold, [&](FT_GlyphSlot g, int pen) {
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned col = 0; col < bm.width; ++col)
                if ((bm.buffer[r * bm.pitch + (col >> 3)] >> (7 - (col & 7))) & 1)
                    Put(x + pen + g->bitmap_left + int(col), y + ascender - g->bitmap_top + int(r), c);
    });
}

void Canvas::TextCentred(int cx, int y, const std::string& text, int size, Rgb c, bool bold) {
    Text(cx - TextWidth(text, size, bold) / 2, y, text, size, c, bold);
}

int Canvas::TextWidth(const std::string& text, int size, bool bold) {
    return WalkText(text, size, bold, [](FT_GlyphSlot, int) {});
}

tools::SpriteImage Canvas::ToSprite(bool runLength, int anchorX, int anchorY, int kind) const {
    tools::SpriteImage s(w_, h_, runLength);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (on_[Index(x, y)]) s.Set(x, y, To565(px_[Index(x, y)]));
    // A plain sprite carries no opacity list, so it is emptied once the pixels are set.
    if (!runLength) s.opaque.clear();
    s.anchorX = anchorX;
    s.anchorY = anchorY;
    s.kind = kind;
    return s;
}

}  // namespace art
