// A small drawing toolkit for the game's pictures: an RGB canvas with per-pixel opacity,
// shapes, gradients, outlines, lettering, and conversion into bank sprites.
#pragma once

#include "engine/util/types.h"
#include <string>
#include <vector>

#include "tools/lib/sprite_bank_writer.h"

namespace art {

struct Rgb {
    int r = 0, g = 0, b = 0;  // 0..255 each
};

constexpr Rgb RGB(int r, int g, int b) { return Rgb{r, g, b}; }
u16 To565(Rgb c);
Rgb From565(u16 v);
Rgb Mix(Rgb a, Rgb b, double t);      // t = 0 gives a, 1 gives b
Rgb Scale(Rgb c, double k);           // k < 1 darker, > 1 lighter (clamped)
Rgb Lighter(Rgb c, double t = 0.35);  // towards white
Rgb Darker(Rgb c, double t = 0.35);   // towards black

// Deterministic hashing for textures and variation.
u32 Hash(u32 a, u32 b = 0, u32 c = 0, u32 d = 0);
double Hash01(u32 a, u32 b = 0, u32 c = 0, u32 d = 0);  // [0, 1)

struct Pt {
    double x, y;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h);

    int w() const { return w_; }
    int h() const { return h_; }
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    bool On(int x, int y) const { return In(x, y) && on_[Index(x, y)] != 0; }
    Rgb Get(int x, int y) const { return px_[Index(x, y)]; }
    void Put(int x, int y, Rgb c);
    void Erase(int x, int y);
    // Changes the colour of an opaque pixel only.
    void Tint(int x, int y, Rgb c);

    void Fill(Rgb c);
    void FillRect(int x, int y, int w, int h, Rgb c);
    void Rect(int x, int y, int w, int h, Rgb c);
    void Bevel(int x, int y, int w, int h, Rgb light, Rgb dark);  // a 1-pixel raised edge
    void VGradient(int x, int y, int w, int h, Rgb top, Rgb bottom);
    void HGradient(int x, int y, int w, int h, Rgb left, Rgb right);
    void Line(double x0, double y0, double x1, double y1, Rgb c);
    void ThickLine(double x0, double y0, double x1, double y1, double radius, Rgb c);
    void Ellipse(double cx, double cy, double rx, double ry, Rgb c);
    void Disc(double cx, double cy, double r, Rgb c) { Ellipse(cx, cy, r, r, c); }
    void Ring(double cx, double cy, double r, double thickness, Rgb c);
    void Polygon(const std::vector<Pt>& points, Rgb c);
    // A round ball with light from the upper left.
    void Ball(double cx, double cy, double r, Rgb c);

    // Colours every transparent pixel that touches an opaque one (4-neighbours; 8 when `corners`).
    void Outline(Rgb c, bool corners = false);
    // Lightens the upper-left and darkens the lower-right border pixels of the opaque shape.
    void EdgeShade(double amount = 0.3);
    // Varies the brightness of opaque pixels by up to +-amount.
    void Noise(u32 seed, double amount);
    void Blit(const Canvas& src, int x, int y);  // opaque pixels of src only
    Canvas Mirrored() const;
    Canvas Cropped(int x, int y, int w, int h) const;
    // Every opaque pixel gets the colour (a silhouette).
    void Silhouette(Rgb c);
    void MixAll(Rgb c, double t);  // mixes every opaque pixel towards c
    // The bounding box of the opaque pixels (w = 0 when there are none).
    void Bounds(int* x, int* y, int* w, int* h) const;

    // Lettering with the game's own TrueType font (drawn opaque where the glyph has ink).
    void Text(int x, int y, const std::string& text, int pixel_size, Rgb c, bool bold = true);
    void TextCentred(int cx, int y, const std::string& text, int pixel_size, Rgb c, bool bold = true);
    static int TextWidth(const std::string& text, int pixel_size, bool bold = true);

    // A bank sprite. A plain sprite paints transparent pixels black.
    tools::SpriteImage ToSprite(bool runLength, int anchorX = 0, int anchorY = 0, int kind = 0) const;

private:
    size_t Index(int x, int y) const { return size_t(y) * w_ + x; }
    int w_ = 0, h_ = 0;
    std::vector<Rgb> px_;
    std::vector<u8> on_;
};

}  // namespace art
