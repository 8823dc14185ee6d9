/*
 * Makes the 40 x 20 ground and shore cells. TexturePlane turns one picture into an endless plane
 * that can be read at fractional points, TerrainDiamond averages nine samples of it per cell pixel
 * and folds them onto the cell lattice, and ShoreDiamond joins two finished cells along a mask.
 * ImportTerrain and ImportShore check the job, fetch the pictures and call these. The shore cells
 * read water and sand back from the bank, so they show imported ground only if the terrain lines
 * were applied earlier.
 */
#include "tools/art/import_terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/art/game_art.h"
#include "tools/art/import.h"

namespace art {

namespace {

// The collection's hex tiles: 72 x 72 pictures whose copies sit 54 apart across and 72 down,
// every other column half a hex lower.
constexpr int kHexSize = 72;
constexpr double kHexColumn = 54, kHexRow = 72;

// Needs lo < hi, because their difference is the divisor. Values outside the range give exactly 0
// or 1, and the curve is flat at both ends, so a blend starts and stops without a visible crease.
double SmoothStep(double lo, double hi, double v) {
    const double t = std::clamp((v - lo) / (hi - lo), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Clamps before rounding, so the result fits a colour channel however far a contrast-boosted sum
// overshoots.
int Clamp255(double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); }

}  // namespace

// Keeps its own copy of the picture, so the caller's image need not outlive the plane.
TexturePlane::TexturePlane(const RgbaImage& img) : img_(img) {
    if (img_.Empty()) return;
    // A hex tile leaves its corners transparent; anything else repeats as a rectangle.
    hex_ =
        img_.w == kHexSize && img_.h == kHexSize && img_.At(0, 0)[3] < 128 && img_.At(img_.w - 1, img_.h - 1)[3] < 128;
    // The mean is weighted by alpha, or the transparent corners of a hex tile would pull it
    // towards their hidden colour.
    double sum[3] = {0, 0, 0}, weight = 0;
    for (int y = 0; y < img_.h; ++y)
        for (int x = 0; x < img_.w; ++x) {
            const u8* p = img_.At(x, y);
            const double a = p[3] / 255.0;
            for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
            weight += a;
        }
    // A picture with no visible pixel has no mean. Dropping it makes Empty() true, which callers
    // test before sampling.
    if (weight <= 0) {
        img_ = RgbaImage();
        return;
    }
    for (int c = 0; c < 3; ++c) mean_[c] = sum[c] / weight;
}

// Returns colour multiplied by alpha, so that At can add up neighbours and overlapping copies and
// divide once at the end.
void TexturePlane::Texel(int x, int y, double rgba[4]) const {
    if (!hex_) {
        // The remainder keeps the sign in C++, so the width is added and taken off again: with a
        // width of 64, x = -1 becomes 63.
        x = ((x % img_.w) + img_.w) % img_.w;
        y = ((y % img_.h) + img_.h) % img_.h;
    } else if (x < 0 || y < 0 || x >= img_.w || y >= img_.h) {
        // Outside a hex copy nothing is added, neither colour nor weight; the neighbouring copies
        // fill the place.
        rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
        return;
    }
    const u8* p = img_.At(x, y);
    const double a = p[3] / 255.0;
    rgba[0] = p[0] * a;
    rgba[1] = p[1] * a;
    rgba[2] = p[2] * a;
    rgba[3] = a;
}

// The plane must not be empty: Texel would take a remainder by a width of zero.
void TexturePlane::At(double x, double y, double rgb[3]) const {
    double acc[4] = {0, 0, 0, 0};
    auto bilinear = [&](double lx, double ly) {
        // Pixel centres lie at half coordinates. At lx = 10.5 the fraction tx is 0 and column 10
        // counts alone; at lx = 11 columns 10 and 11 count half each.
        const double fx = lx - 0.5, fy = ly - 0.5;
        const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        const double tx = fx - x0, ty = fy - y0;
        double t[4];
        const double w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
        const int ox[4] = {0, 1, 0, 1}, oy[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k) {
            Texel(x0 + ox[k], y0 + oy[k], t);
            for (int c = 0; c < 4; ++c) acc[c] += w[k] * t[c];
        }
    };
    if (!hex_) {
        bilinear(x, y);
    } else {
        // Every copy of the hex near the point; their soft edges add up where they overlap.
        const int i0 = int(std::floor((x - kHexSize / 2.0) / kHexColumn + 0.5));
        // Copies are 72 wide but 54 apart, so neighbouring columns overlap by 18 pixels and the
        // nearest column alone is not enough. The same holds for rows at the soft edges.
        for (int i = i0 - 1; i <= i0 + 1; ++i) {
            const double cx = i * kHexColumn, cy0 = (std::abs(i) % 2) * (kHexRow / 2);
            const int j0 = int(std::floor((y - cy0 - kHexSize / 2.0) / kHexRow + 0.5));
            for (int j = j0 - 1; j <= j0 + 1; ++j) {
                const double lx = x - cx, ly = y - cy0 - j * kHexRow;
                // Beyond this one-pixel margin all four bilinear neighbours lie outside the copy,
                // so skipping it changes nothing.
                if (lx < -1 || ly < -1 || lx > kHexSize + 1 || ly > kHexSize + 1) continue;
                bilinear(lx, ly);
            }
        }
    }
    // Where no copy covers the point there is no colour to divide out, and the mean fills the gap.
    if (acc[3] < 1e-3) {
        for (int c = 0; c < 3; ++c) rgb[c] = mean_[c];
        return;
    }
    // Dividing by the summed alpha undoes the premultiplication and also evens out places where
    // overlapping copies add up to more than 1.
    for (int c = 0; c < 3; ++c) rgb[c] = acc[c] / acc[3];
}

Canvas TerrainDiamond(const TexturePlane& base, const TexturePlane* detail, const TerrainLook& look) {
    Canvas out(40, 20);
    if (base.Empty()) return out;
    const bool with_detail = detail != nullptr && !detail->Empty();
    const double* mb = base.Mean();
    // Samples per pixel and axis, taken at 1/6, 1/2 and 5/6 of the pixel.
    constexpr int kSub = 3;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (!InDiamond(x, y)) continue;
            double sum[3] = {0, 0, 0};
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const double px = x + (sx + 0.5) / kSub, py = y + (sy + 0.5) / kSub;
                    // Lattice coordinates: the left corner is (0, 0); one step in u is the cell
                    // to the lower right (20, 10), one in v the cell to the upper right (20, -10).
                    const double u = std::clamp((px / 20 + (py - 10) / 10) / 2, 0.0, 1.0);
                    // Samples in border pixels can fall just outside the diamond, and the clamp
                    // brings them back to the edge. The cell's middle (20, 10) gives u = v = 0.5.
                    const double v = std::clamp((px / 20 - (py - 10) / 10) / 2, 0.0, 1.0);
                    // With the default 0.28 the blend begins at 0.72: u = 0.86 gives su = 0.5, and
                    // u = 1 uses the shifted sample alone. It must be above 0 for SmoothStep.
                    const double m = look.edgeBlend;
                    const double su = SmoothStep(1 - m, 1, u), sv = SmoothStep(1 - m, 1, v);
                    // Towards the lower-right and upper-right edges the texture turns into the
                    // repeat that the next cells start with, so the cell joins itself.
                    const double wu[2] = {1 - su, su}, wv[2] = {1 - sv, sv};
                    double col[3] = {0, 0, 0}, w2 = 0;
                    for (int i = 0; i < 2; ++i) {
                        for (int j = 0; j < 2; ++j) {
                            const double w = wu[i] * wv[j];
                            if (w <= 0) continue;
                            // Steps back one cell along u for i = 1 and along v for j = 1. The
                            // point (30, 15) on the lower-right edge (u = 1) reads (10, 5), the
                            // matching point at u = 0, so the two edges meet in the same colour.
                            const double qx = px - 20 * i - 20 * j, qy = py - 10 * i + 10 * j;
                            double t[3];
                            base.At(qx * look.scaleX, qy * look.scaleY, t);
                            for (int c = 0; c < 3; ++c) col[c] += w * (t[c] - mb[c]);
                            // Sum of squared weights, for the contrast correction below. One
                            // weight of 1 gives a factor of 1, two of 0.5 give about 1.41, and
                            // four of 0.25 give 2.
                            w2 += w * w;
                        }
                    }
                    // Blending keeps the texture's contrast: deviations from the mean add up as
                    // independent noise would.
                    const double norm = 1.0 / std::sqrt(std::max(w2, 1e-6));
                    for (int c = 0; c < 3; ++c) col[c] *= norm;
                    if (with_detail) {
                        // Distance to the nearest edge in lattice units, at most 0.5. Below 0.12
                        // the detail is absent and from 0.3 on it stands alone.
                        const double e = std::min({u, 1 - u, v, 1 - v});
                        const double d = SmoothStep(0.12, 0.3, e);
                        if (d > 0) {
                            double t[3];
                            // The detail needs no shifted samples, since it has faded out before
                            // it could meet a neighbouring cell.
                            detail->At(px * look.scaleX + look.offsetX, py * look.scaleY + look.offsetY, t);
                            const double* md = detail->Mean();
                            const double k = 1.0 / std::sqrt((1 - d) * (1 - d) + d * d);
                            for (int c = 0; c < 3; ++c) col[c] = ((1 - d) * col[c] + d * (t[c] - md[c])) * k;
                        }
                    }
                    // Only deviations were blended, so the base's mean goes back in. A sibling
                    // texture that is lighter or darker overall therefore leaves no patch in the
                    // middle.
                    for (int c = 0; c < 3; ++c) sum[c] += mb[c] + col[c];
                }
            }
            const double n = kSub * kSub;
            out.Put(x, y, RGB(Clamp255(sum[0] / n), Clamp255(sum[1] / n), Clamp255(sum[2] / n)));
        }
    }
    return out;
}

Canvas ShoreDiamond(const Canvas& water, const Canvas& land, const Canvas& land_shape) {
    Canvas out(40, 20);
    auto is_land = [&](int x, int y) { return land_shape.On(x, y); };
    // Pixels missing from a source canvas come out black, so the diamond has no holes.
    auto colour = [](const Canvas& c, int x, int y) { return c.On(x, y) ? c.Get(x, y) : RGB(0, 0, 0); };
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (!InDiamond(x, y)) continue;
            if (is_land(x, y)) {
                out.Put(x, y, colour(land, x, y));
                continue;
            }
            // Distance to the land within the cell: a wet rim, then foam, then open water.
            int depth = 4;
            // Looks in growing diamonds (|dx| + |dy| <= d), so the first hit is the nearest land.
            // A depth of 4 means none within three steps.
            for (int d = 1; d <= 3 && depth == 4; ++d)
                for (int dy = -d; dy <= d && depth == 4; ++dy)
                    for (int dx = -d; dx <= d; ++dx)
                        if (std::abs(dx) + std::abs(dy) <= d && InDiamond(x + dx, y + dy) && is_land(x + dx, y + dy)) {
                            depth = d;
                            break;
                        }
            const Rgb sand = colour(land, x, y);
            // Depth 1 passes a factor of 0 to Mix and depth 2 passes 0.5, so the rim changes from
            // the first step to the second.
            if (depth <= 2)
                out.Put(x, y, Mix(sand, Darker(sand, 0.25), 0.5 * (depth - 1)));
            else if (depth == 3)
                out.Put(x, y, Mix(colour(water, x, y), RGB(210, 230, 240), 0.6));
            else
                out.Put(x, y, colour(water, x, y));
        }
    }
    return out;
}

namespace {

// Indexes 166..193 hold seven terrains of four variants each. Water and sand below are variant 0
// of the first two terrains.
constexpr int kTerrainFirst = 166, kTerrainCount = 7, kVariants = 4;
constexpr int kWaterPicture = 166, kSandPicture = 170;

bool LoadTexture(const ImportJob& job, const std::string& path, RgbaImage* img, std::string* why) {
    if (!LoadPng(job.collection + "/" + path, img, why)) return false;
    // The texture comes straight from its file, so the line's tints have to be applied here.
    ApplyMixes(img, *job.line);
    return true;
}

// green.png -> green3.png for n = 3.
std::string Numbered(const std::string& path, int n) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return path + std::to_string(n);
    return path.substr(0, dot) + std::to_string(n) + path.substr(dot);
}

}  // namespace

bool ImportTerrain(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why) {
    (void)source;  // the texture is read whole: its hex shape says how it repeats
    // Index 176 gives rel = 10: terrain 2, variant 2.
    const int rel = job.index - kTerrainFirst;
    if (rel < 0 || rel >= kTerrainCount * kVariants || job.width != 40 || job.height != 20) {
        *why = "terrain: not a terrain cell";
        return false;
    }
    const int variant = rel % kVariants;
    RgbaImage base_img;
    if (!LoadTexture(job, job.line->source, &base_img, why)) return false;
    const TexturePlane base(base_img);
    if (base.Empty()) {
        *why = "terrain: the texture is transparent";
        return false;
    }
    TerrainLook look;
    if (job.line->scale > 0) {
        // scaleY goes first because it needs the old scaleX to keep the ratio: scale = 2 gives
        // about 2.92 down to 2 across.
        look.scaleY = look.scaleY / look.scaleX * job.line->scale;
        look.scaleX = job.line->scale;
    }
    // Each variant takes its middle from elsewhere in the plane, so that even a texture
    // without siblings gives four different cells.
    look.offsetX = 37.0 * variant;
    look.offsetY = 23.0 * variant;
    RgbaImage detail_img;
    // A missing sibling is normal and its message is dropped; the base texture then serves as
    // detail, read at the variant's offset.
    std::string ignored;
    const bool sibling =
        variant > 0 && LoadTexture(job, Numbered(job.line->source, variant + 1), &detail_img, &ignored);
    const TexturePlane detail(sibling ? detail_img : base_img);
    *out = TerrainDiamond(base, variant > 0 ? &detail : nullptr, look);
    return true;
}

bool ImportShore(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why) {
    if (job.width != 40 || job.height != 20 || source.w != 40 || source.h != 20) {
        *why = "shore: needs the 40 x 20 corner mask as its source";
        return false;
    }
    // Reads the bank as it stands now, so job.bank must be set.
    const Canvas water = CanvasFromSprite(job.bank->Get(kWaterPicture));
    const Canvas sand = CanvasFromSprite(job.bank->Get(kSandPicture));
    *out = ShoreDiamond(water, sand, ToCanvas(source));
    return true;
}

}  // namespace art
