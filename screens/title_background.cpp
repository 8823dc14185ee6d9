#include "screens/title_background.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/gfx/image16.h"

namespace {

i32 Clamp255(i32 v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// The RGB565 pixel of a height's shades (its row of the shade table) at the three channels'
// light levels.
u16 ShadePixel(const u8* shade, u8 red, u8 green, u8 blue) {
    return static_cast<u16>(((shade[red] & 0xF8) << 8) | ((shade[green] & 0xFC) << 3) | (shade[blue] >> 3));
}

// The relief is laid out for a generator of 0..32767, whatever RAND_MAX this library has.
i32 Rand15() { return std::rand() & 0x7FFF; }

}  // namespace

i32 PlasmaBackground::ISqrt(i32 n) {
    if (n <= 0) return 0;
    i32 r = static_cast<i32>(std::sqrt(static_cast<double>(n)));
    while (static_cast<i64>(r) * r > n) --r;
    while (static_cast<i64>(r + 1) * (r + 1) <= n) ++r;
    return r;
}

void PlasmaBackground::Subdivide(Grid<u8>& grid, i32 x, i32 y, i32 w, i32 h, i32 c1, i32 c2, i32 c3, i32 c4) {
    if (w < 512 && h < 512) {
        const i32 column = x / 256;
        const i32 row = y / 256;
        if (grid.InBounds(column, row)) grid.At(column, row) = static_cast<u8>((c1 + c2 + c3 + c4) / 4);
        return;
    }
    const i32 hw = w / 2;
    const i32 hh = h / 2;
    const i32 s = hw + hh;
    constexpr i32 W = kPlasmaWidth;
    const i32 q = (s * 256) / W;
    const i32 root = ISqrt(q);
    const i32 k = root > 0 ? -65536 / root : 0;
    const i32 m = 3 * k + 768;
    const i32 d = ((m * s) / (2 * W)) / 256;
    const i32 e = (d * (Rand15() - 16383)) / 32767;
    const i32 c0 = Clamp255((c1 + c2 + c3 + c4) / 4 + e);
    const i32 t = (c1 + c2) / 2;
    const i32 r = (c2 + c3) / 2;
    const i32 b = (c3 + c4) / 2;
    const i32 l = (c4 + c1) / 2;
    Subdivide(grid, x, y, hw, hh, c1, t, c0, l);
    Subdivide(grid, x + hw, y, hw, hh, t, c2, r, c0);
    Subdivide(grid, x + hw, y + hh, hw, hh, c0, r, c3, b);
    Subdivide(grid, x, y + hh, hw, hh, l, c0, b, c4);
}

bool PlasmaBackground::Init() {
    time_ = 0.0f;
    timeStep_ = 0.03f;

    // The relief: the top-left corner of a 512 x 256 plasma.
    Grid<u8> plasma;
    if (!plasma.Resize(kPlasmaWidth, kPlasmaHeight) || !heights_.Resize(kHeightMapWidth, kHeightMapHeight)) {
        heights_.Resize(0, 0);
        return false;
    }
    plasma.Fill(0);
    Subdivide(plasma, 0, 0, kPlasmaWidth * 256, kPlasmaHeight * 256, 32, 32, 32, 32);
    for (i32 y = 0; y < kHeightMapHeight; ++y)
        for (i32 x = 0; x < kHeightMapWidth; ++x) heights_.At(x, y) = plasma.At(x, y);

    // Slopes two pixels wide, biased by 128.
    for (i32 y = 0; y < kHeight; ++y) {
        for (i32 x = 0; x < kWidth; ++x) {
            const i32 h = heights_.At(x, y);
            u8* pair = &slopes_[(y * kWidth + x) * 2];
            pair[0] = static_cast<u8>(Clamp255(h - heights_.At(x + 2, y) + 128));
            pair[1] = static_cast<u8>(Clamp255(h - heights_.At(x, y + 2) + 128));
        }
    }

    // One light: bright in the centre, with a bulge from the fifth power, dark from 255 out.
    for (i32 row = 0; row < 256; ++row) {
        for (i32 column = 0; column < 256; ++column) {
            const i32 dy = 2 * row - 256;
            const i32 dx = 2 * column - 256;
            i32 v = 255 - ISqrt(dy * dy + dx * dx);
            if (v < 0) v = 0;
            i32 p = v;
            for (int i = 0; i < 4; ++i) p = (p * v) / 256;
            const i32 entry = ((v + p) * 110) / 256;
            light_[row * 256 + column] = static_cast<u8>(entry > 255 ? 255 : entry);
        }
    }

    for (i32 i = 0; i < kCoordinateCount; ++i) {
        const i32 n = i + kCoordinateLow;
        coordinates_[i] = static_cast<u8>(n >= 0 && n <= 255 ? n : 0);
    }

    // Height is the surface's reflectance: about a fifth of it with no light at all.
    u16 power[256];
    for (i32 l = 0; l < 256; ++l) power[l] = static_cast<u16>(std::floor(16.0 * std::pow(static_cast<double>(l), 1.3)));
    for (i32 h = 0; h < 256; ++h) {
        for (i32 l = 0; l < 256; ++l) {
            const i32 entry = (50 * h + (h * power[l]) / 16) / 256;
            shade_[h * 256 + l] = static_cast<u8>(entry > 255 ? 255 : entry);
        }
    }

    centreOffsetX_ = Rand15() % 20 + 80;
    centreOffsetY_ = Rand15() % 20 + 90;
    PrepareFastForm();
    return true;
}

namespace {

// The light's middle row and column, where its lit columns are widest and about which it is
// the same mirrored.
constexpr i32 kLightMiddle = 128;
constexpr i32 kQuarterSide = kLightMiddle + 1;

// A light row or column as its place in the quarter: mirrored about the middle, and those
// off the light on its dark first row or column.
i32 Folded(i32 n) { return n < 0 || n > 255 ? 0 : std::min(n, 256 - n); }

}  // namespace

bool PlasmaBackground::PrepareFastForm() {
    quarter_.clear();
    // A look-up that the straightforward form clamps lands on the first row or column, and
    // the light must be the same mirrored: the fast form reads one quarter of it.
    for (i32 i = 0; i < 256; ++i)
        if (light_[i] != 0 || light_[i * 256] != 0) return false;
    for (i32 row = 0; row < 256; ++row)
        for (i32 column = 0; column < 256; ++column)
            if (light_[row * 256 + column] != light_[Folded(row) * 256 + Folded(column)]) return false;
    quarter_.assign(static_cast<size_t>(kQuarterSide) * kQuarterSide, 0);
    for (i32 row = 0; row < kQuarterSide; ++row)
        for (i32 column = 0; column < kQuarterSide; ++column)
            quarter_[static_cast<size_t>(row * kQuarterSide + column)] = light_[row * 256 + column];
    for (i32 i = 0; i < kCoordinateCount; ++i) {
        const i32 folded = Folded(i + kCoordinateLow);
        foldedRow_[i] = static_cast<u16>(folded * kQuarterSide);
        foldedColumn_[i] = static_cast<u8>(folded);
    }
    for (i32 y = 0; y < kHeight; ++y) {
        slopeLowX_[y] = slopeLowY_[y] = 255;
        slopeHighX_[y] = slopeHighY_[y] = 0;
        for (i32 x = 0; x < kWidth; ++x) {
            slopeLowX_[y] = std::min(slopeLowX_[y], SlopeX(x, y));
            slopeHighX_[y] = std::max(slopeHighX_[y], SlopeX(x, y));
            slopeLowY_[y] = std::min(slopeLowY_[y], SlopeY(x, y));
            slopeHighY_[y] = std::max(slopeHighY_[y], SlopeY(x, y));
        }
    }
    // Each light row's lit columns (none: low above high), then those of the rows beyond it.
    for (i32 row = 0; row < 256; ++row) {
        litLow_[row] = 256;
        litHigh_[row] = -1;
        for (i32 column = 0; column < 256; ++column)
            if (light_[row * 256 + column] != 0) {
                litLow_[row] = std::min<i16>(litLow_[row], static_cast<i16>(column));
                litHigh_[row] = static_cast<i16>(column);
            }
    }
    const auto widen = [this](i32 row, i32 beyond) {
        litLow_[row] = std::min(litLow_[row], litLow_[beyond]);
        litHigh_[row] = std::max(litHigh_[row], litHigh_[beyond]);
    };
    for (i32 row = 1; row < kLightMiddle; ++row) widen(row, row - 1);
    for (i32 row = 254; row > kLightMiddle; --row) widen(row, row + 1);
    widen(kLightMiddle, kLightMiddle - 1);
    widen(kLightMiddle, kLightMiddle + 1);
    for (i32 h = 0; h < 256; ++h) unlit_[h] = ShadePixel(&shade_[h * 256], 0, 0, 0);
    return true;
}

void PlasmaBackground::PlaceLights() {
    const float a = time_ * 0.6f;
    const double ad = a;
    radiusX_ =
        static_cast<i32>(90.0f + 60.0f * static_cast<float>(std::pow((std::cos(0.4 * ad + 0.14) + 1.0) / 2.0, 0.7)));
    radiusY_ =
        static_cast<i32>(100.0f + 48.0f * static_cast<float>(std::pow((std::sin(0.6 * ad + 0.28) + 1.0) / 2.0, 0.7)));
    lightX_ = static_cast<i32>(static_cast<float>(centreOffsetX_) +
                               static_cast<float>(radiusX_) * static_cast<float>(std::cos(0.9 * ad + 1.14)));
    lightY_ = static_cast<i32>(static_cast<float>(centreOffsetY_) +
                               static_cast<float>(radiusY_) * static_cast<float>(std::sin(1.2 * ad + 0.34)));
    struct Swing {
        float x, y;
        double speed, phase;
    };
    static constexpr Swing kSwings[3] = {{44.0f, 28.0f, 1.5, 1.5}, {42.0f, 32.0f, 2.2, 3.5}, {39.0f, 31.0f, 1.2, 0.6}};
    for (int k = 0; k < 3; ++k) {
        const float s = static_cast<float>(std::sin(kSwings[k].speed * ad + kSwings[k].phase));
        offsetX_[k] = static_cast<i32>(kSwings[k].x * s);
        offsetY_[k] = static_cast<i32>(kSwings[k].y * s);
    }
}

bool PlasmaBackground::useReferenceForm = false;

void PlasmaBackground::Render(Image16& target, const Cover& covered) {
    if (heights_.Cells() == nullptr) return;
    PlaceLights();
    if (useReferenceForm || !RenderFast(target, covered)) RenderStraightforward(target, covered);
    time_ += timeStep_;
}

void PlasmaBackground::Cover::AddRow(i32 y, i32 columnFrom, i32 columnTo) {
    if (y < 0 || y >= kHeight) return;
    columnFrom = std::clamp(columnFrom, 0, kWidth);
    columnTo = std::clamp(columnTo, columnFrom, kWidth);
    if (columnTo - columnFrom <= to[y] - from[y]) return;
    from[y] = static_cast<i16>(columnFrom);
    to[y] = static_cast<i16>(columnTo);
}

void PlasmaBackground::Cover::Add(const Rect& r) {
    if (r.IsEmpty()) return;
    for (i32 y = std::max(r.y, 0); y < std::min(r.y + r.height, kHeight); ++y) AddRow(y, r.x, r.x + r.width);
}

bool PlasmaBackground::RenderFast(Image16& target, const Cover& covered) {
    if (quarter_.empty() || static_cast<i32>(target.Width()) < kWidth || static_cast<i32>(target.Height()) < kHeight)
        return false;
    // Channel k reads the light at the row y + slope y + dy[k] and the column x + slope x + dx[k],
    // each through the folded coordinates, which must hold every one of them (slopes 0 to 255).
    i32 dy[3], dx[3];
    constexpr i32 kCoordinateHigh = kCoordinateLow + kCoordinateCount - 1;
    for (int k = 0; k < 3; ++k) {
        dy[k] = offsetY_[k] - lightY_;
        dx[k] = offsetX_[k] - lightX_;
        if (dy[k] < kCoordinateLow || kHeight - 1 + 255 + dy[k] > kCoordinateHigh || dx[k] < kCoordinateLow ||
            kWidth - 1 + 255 + dx[k] > kCoordinateHigh)
            return false;
    }
    const u8* quarter = quarter_.data();
    unlitPixels_ = 0;
    for (i32 y = 0; y < kHeight; ++y) {
        u16* out = target.Row(y);
        const u8* slope = &slopes_[y * kWidth * 2];
        const u8* relief = &heights_.At(1, y);
        // The pixels [from, to) of the row that some light may reach.
        i32 from = kWidth, to = 0;
        for (int k = 0; k < 3; ++k) {
            const i32 top = std::max(0, y + slopeLowY_[y] + dy[k]);
            const i32 bottom = std::min(255, y + slopeHighY_[y] + dy[k]);
            if (top > bottom) continue;
            const i32 nearest = std::clamp(kLightMiddle, top, bottom);
            if (litLow_[nearest] > litHigh_[nearest]) continue;
            from = std::min(from, litLow_[nearest] - dx[k] - slopeHighX_[y]);
            to = std::max(to, litHigh_[nearest] - dx[k] - slopeLowX_[y] + 1);
        }
        from = std::clamp(from, 0, kWidth);
        to = std::clamp(to, from, kWidth);
        // Each channel's folded rows from this row's (slope 0), its folded columns from column 0's.
        const u16* rows[3];
        const u8* columns[3];
        for (int k = 0; k < 3; ++k) {
            rows[k] = &foldedRow_[y + dy[k] - kCoordinateLow];
            columns[k] = &foldedColumn_[dx[k] - kCoordinateLow];
        }
        // The row left and right of what is covered, each lit only between from and to.
        const i32 spans[2][2] = {{0, covered.from[y]}, {covered.to[y], kWidth}};
        for (const auto& span : spans) {
            const i32 begin = span[0], end = span[1];
            const i32 litFrom = std::clamp(from, begin, end), litTo = std::clamp(to, litFrom, end);
            unlitPixels_ += static_cast<u32>((end - begin) - (litTo - litFrom));
            for (i32 x = begin; x < litFrom; ++x) out[x] = unlit_[relief[x]];
            for (i32 x = litFrom; x < litTo; ++x) {
                const u32 column = static_cast<u32>(x) + slope[2 * x], row = slope[2 * x + 1];
                const u8 red = quarter[rows[0][row] + columns[0][column]];
                const u8 green = quarter[rows[1][row] + columns[1][column]];
                const u8 blue = quarter[rows[2][row] + columns[2][column]];
                out[x] = ShadePixel(&shade_[relief[x] * 256], red, green, blue);
            }
            for (i32 x = litTo; x < end; ++x) out[x] = unlit_[relief[x]];
        }
    }
    ++fastFrames_;
    return true;
}

void PlasmaBackground::RenderStraightforward(Image16& target, const Cover& covered) {
    const i32 width = static_cast<i32>(target.Width()) < kWidth ? static_cast<i32>(target.Width()) : kWidth;
    const i32 height = static_cast<i32>(target.Height()) < kHeight ? static_cast<i32>(target.Height()) : kHeight;
    for (i32 y = 0; y < height; ++y) {
        u16* out = target.Row(y);
        const u8* slope = &slopes_[y * kWidth * 2];
        const u8* relief = &heights_.At(1, y);
        const i32 skipFrom = covered.from[y], skipTo = covered.to[y];
        for (i32 x = 0; x < width; ++x, slope += 2) {
            if (x >= skipFrom && x < skipTo) continue;
            const i32 bx = x + slope[0] - lightX_;
            const i32 by = y + slope[1] - lightY_;
            const u8* shade = &shade_[relief[x] * 256];
            u32 channel[3];
            for (int k = 0; k < 3; ++k) {
                const u8 level = light_[Coordinate(by + offsetY_[k]) * 256 + Coordinate(bx + offsetX_[k])];
                channel[k] = shade[level];
            }
            out[x] = static_cast<u16>(((channel[0] & 0xF8) << 8) | ((channel[1] & 0xFC) << 3) | (channel[2] >> 3));
        }
    }
}
