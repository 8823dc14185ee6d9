#include "tools/art/import_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace art {

namespace {
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

// The picture into the sprite, as large as fits with its proportions, centred; pixels at least
// half covered become opaque. Returns where it went.
Area PutContained(const RgbaImage& picture, Canvas* out) {
    const double s = std::min(double(out->w()) / picture.w, double(out->h()) / picture.h);
    const int w = std::max(1, int(picture.w * s + 0.5)), h = std::max(1, int(picture.h * s + 0.5));
    const RgbaImage small = ScaleArea(picture, w, h);
    const int ox = (out->w() - w) / 2, oy = (out->h() - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u8* p = small.At(x, y);
            if (p[3] >= 128) out->Put(ox + x, oy + y, RGB(p[0], p[1], p[2]));
        }
    return {ox, oy, w, h};
}
}  // namespace

bool ImportSelection(const ImportJob&, const RgbaImage& source, Canvas* out, std::string* why) {
    const Canvas figure = ToCanvas(source);
    bool any = false;
    for (int y = 0; y < out->h(); ++y)
        for (int x = 0; x < out->w(); ++x) {
            if (figure.On(x, y)) continue;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = std::abs(dx) + std::abs(dy) <= 2 && figure.On(x + dx, y + dy);
            if (!near) continue;
            out->Put(x, y, (x + y) % 2 ? RGB(255, 240, 80) : RGB(255, 200, 40));
            any = true;
        }
    if (!any) *why = "no figure to ring";
    return any;
}

bool ImportCorpse(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why) {
    const Canvas standing = ToCanvas(source);
    int bx, by, bw, bh;
    standing.Bounds(&bx, &by, &bw, &bh);
    if (bw == 0) {
        *why = "no figure to lay down";
        return false;
    }
    const int W = out->w(), H = out->h();
    const int ground = std::clamp(14 - job.anchorY, 0, H - 1);
    if (bh > bw) {
        // Upright: the body falls on its side, feet to the left, squashed to lie low.
        const double sx = std::min(1.0, (W - 2) / double(bh));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const double u = (x - (W - bh * sx) / 2) / sx;  // along the body, from its feet
                const double v = (ground - y) / 0.6;            // up from the ground
                const int srcy = by + bh - 1 - int(u);
                const int srcx = bx + int(v);
                if (u < 0 || v < 0 || srcy < by || srcx >= bx + bw) continue;
                if (standing.On(srcx, srcy)) out->Put(x, y, Darker(standing.Get(srcx, srcy), 0.35));
            }
    } else {
        // Long bodies roll over: upside down, the back on the ground.
        const int fh = std::max(1, int(bh * 0.6));
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < bw; ++x) {
                const int srcy = by + int((y + 0.5) / 0.6);
                if (standing.On(bx + x, srcy)) out->Put(bx + x, ground - y, Darker(standing.Get(bx + x, srcy), 0.35));
            }
    }
    out->Ellipse(W / 2.0, ground + 0.5, 12, 2, RGB(120, 20, 20));
    return true;
}

bool ImportIcon(const ImportJob&, const RgbaImage& source, Canvas* out, std::string* why) {
    int bx, by, bw, bh;
    OpaqueBounds(source, &bx, &by, &bw, &bh, 1);
    if (bw == 0) {
        *why = "no figure for the icon";
        return false;
    }
    const int shown = std::min(bh, std::max(bw, int(bh * 0.62)));
    const RgbaImage part = Crop(source, bx, by, bw, shown);
    const double fit = std::min(double(out->w()) / bw, double(out->h()) / shown);
    const int w = std::max(1, int(bw * fit + 0.5)), h = std::max(1, int(shown * fit + 0.5));
    const RgbaImage small = ScaleArea(part, w, h);
    const int x0 = (out->w() - w) / 2, y0 = out->h() - h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u8* p = small.At(x, y);
            if (p[3] >= 128) out->Put(x0 + x, y0 + y, RGB(p[0], p[1], p[2]));
        }
    return true;
}

bool ImportFramed(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why) {
    RgbaImage frame;
    if (!LoadPng(job.collection + "/attacks/blank-attack.png", &frame, why)) return false;
    int bx, by, bw, bh;
    OpaqueBounds(source, &bx, &by, &bw, &bh, 1);
    if (bw == 0 || frame.Empty()) {
        *why = "nothing to frame";
        return false;
    }
    // The item fills four fifths of the frame, centred, composited by its alpha.
    const int inner = frame.w * 4 / 5;
    const double fit = std::min(double(inner) / bw, double(inner) / bh);
    const int w = std::max(1, int(bw * fit + 0.5)), h = std::max(1, int(bh * fit + 0.5));
    const RgbaImage item = ScaleArea(Crop(source, bx, by, bw, bh), w, h);
    const int x0 = (frame.w - w) / 2, y0 = (frame.h - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u8* p = item.At(x, y);
            if (x0 + x >= frame.w || y0 + y >= frame.h) continue;
            u8* q = frame.At(x0 + x, y0 + y);
            const int a = p[3];
            for (int c = 0; c < 3; ++c) q[c] = u8((p[c] * a + q[c] * (255 - a) + 127) / 255);
            q[3] = u8(std::max<int>(q[3], a));
        }
    // The framed square into the sprite, as large as fits, centred.
    PutContained(frame, out);
    return true;
}

namespace {

// A piece of a cut-out this small, apart from the item, is a speck of the ground's grain or
// of its glow.
constexpr int kSpeck = 3;

// The pieces of a picture (8-connected opaque pixels): each pixel's piece (-1 where it is
// see-through), and each piece's size.
struct Pieces {
    std::vector<int> of, size;
};

Pieces PiecesOf(const Canvas& c) {
    Pieces p;
    p.of.assign(size_t(c.w()) * c.h(), -1);
    for (int y = 0; y < c.h(); ++y)
        for (int x = 0; x < c.w(); ++x) {
            if (!c.On(x, y) || p.of[size_t(y) * c.w() + x] >= 0) continue;
            const int id = int(p.size.size());
            p.size.push_back(0);
            std::vector<std::pair<int, int>> stack{{x, y}};
            p.of[size_t(y) * c.w() + x] = id;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                ++p.size[size_t(id)];
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (!c.On(nx, ny) || p.of[size_t(ny) * c.w() + nx] >= 0) continue;
                        p.of[size_t(ny) * c.w() + nx] = id;
                        stack.push_back({nx, ny});
                    }
            }
        }
    return p;
}

// The cut-out of both importers; `glow` cuts the glow behind the item with its ground.
bool Cutout(const RgbaImage& source, bool glow, Canvas* out, std::string* why) {
    // The frame is the outer band of a 60-pixel icon (a light line between dark ones), scaled
    // with the icon; the ground is what the band reaches through pixels near the ground's own
    // colour (dark, or the tint's colour where the recipe tints the picture), read from the
    // line of pixels just inside the band.
    const int band = std::max(1, (std::min(source.w, source.h) * 5 + 59) / 60);
    if (source.w <= 2 * band + 2 || source.h <= 2 * band + 2) {
        *why = "too small for a frame";
        return false;
    }
    const int W = source.w, H = source.h;
    std::vector<int> channel[3];
    for (int y = band; y < H - band; ++y)
        for (int x = band; x < W - band; ++x) {
            if (x != band && y != band && x != W - band - 1 && y != H - band - 1) continue;
            for (int c = 0; c < 3; ++c) channel[c].push_back(source.At(x, y)[c]);
        }
    int ground[3];
    for (int c = 0; c < 3; ++c) {
        std::nth_element(channel[c].begin(), channel[c].begin() + channel[c].size() / 2, channel[c].end());
        ground[c] = channel[c][channel[c].size() / 2];
    }
    auto away = [](const u8* p, const int* from) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(p[c] - from[c]));
        return d;
    };
    const int near = 28;  // the ground's shading stays this close to its colour in every channel
    auto at = [&](int x, int y) { return size_t(y) * W + x; };
    auto inside = [&](int x, int y) { return x >= band && y >= band && x < W - band && y < H - band; };
    auto dark = [&](const u8* p) { return p[3] < 128 || away(p, ground) <= near; };
    // A glow behind the item is light without colour, dimmer than the item: from ground the cut
    // goes on through it.
    auto lit = [&](const u8* p) {
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        return glow && hi <= 112 && hi - lo <= 20;
    };
    std::vector<int> todo;
    std::vector<bool> cut(size_t(W) * H, false);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!inside(x, y)) {
                cut[at(x, y)] = true;
                todo.push_back(y * W + x);
            }
    while (!todo.empty()) {
        const int here = todo.back();
        todo.pop_back();
        const int x = here % W, y = here / W;
        for (const auto& d :
             {std::make_pair(1, 0), std::make_pair(-1, 0), std::make_pair(0, 1), std::make_pair(0, -1)}) {
            const int nx = x + d.first, ny = y + d.second;
            if (nx < 0 || ny < 0 || nx >= W || ny >= H || cut[at(nx, ny)]) continue;
            const u8* p = source.At(nx, ny);
            if (!dark(p) && !(inside(x, y) && lit(p))) continue;
            cut[at(nx, ny)] = true;
            todo.push_back(ny * W + nx);
        }
    }
    // What is left, fitted into the sprite: the item's box of source pixels, and where it went.
    Area from, to;
    auto fit = [&](Canvas* fitted) {
        RgbaImage item = source;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (cut[at(x, y)]) item.At(x, y)[3] = 0;
        int bx, by, bw, bh;
        OpaqueBounds(item, &bx, &by, &bw, &bh);
        if (bw == 0) return false;
        from = {bx, by, bw, bh};
        to = PutContained(Crop(item, bx, by, bw, bh), fitted);
        return true;
    };
    Canvas fitted(out->w(), out->h());
    if (!fit(&fitted)) {
        *why = "no item inside the frame";
        return false;
    }
    Pieces pieces = PiecesOf(fitted);
    // Where the item's own shadow is as dark as the ground, the cut runs into it and may leave
    // it in two large pieces, or joined by a neck too thin to outlast the scaling. Then cut
    // pixels in a narrow gap of the item (kept ones on both sides, above and below or left and
    // right) go back, unless they are of the ground's own colour: the commonest of the cut
    // pixels (the line inside the band may be mostly item), within the grain of a quarter of
    // them (the cut takes the item's dark shading too).
    std::vector<int> order(pieces.size.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = int(k);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return pieces.size[size_t(a)] > pieces.size[size_t(b)]; });
    if (order.size() >= 2 && 4 * pieces.size[size_t(order[1])] >= pieces.size[size_t(order[0])]) {
        std::map<u32, int> count;
        for (int y = band; y < H - band; ++y)
            for (int x = band; x < W - band; ++x)
                if (cut[at(x, y)] && source.At(x, y)[3] >= 128) {
                    const u8* p = source.At(x, y);
                    ++count[u32(p[0]) << 16 | u32(p[1]) << 8 | p[2]];
                }
        u32 commonest = 0;
        int most = 0;
        for (const auto& [colour, n] : count)
            if (n > most) most = n, commonest = colour;
        const int own[3] = {int(commonest >> 16), int(commonest >> 8 & 255), int(commonest & 255)};
        std::vector<int> spread;
        for (int y = band; y < H - band; ++y)
            for (int x = band; x < W - band; ++x)
                if (cut[at(x, y)] && source.At(x, y)[3] >= 128) spread.push_back(away(source.At(x, y), own));
        int grain = 0;
        if (!spread.empty()) {
            std::nth_element(spread.begin(), spread.begin() + spread.size() / 4, spread.end());
            grain = spread[spread.size() / 4];
        }
        const int gap = std::max(2, (std::min(W, H) + 9) / 10);
        auto keptWithin = [&](int x, int y, int dx, int dy) {
            for (int k = 1; k <= gap; ++k) {
                const int nx = x + k * dx, ny = y + k * dy;
                if (!inside(nx, ny)) return false;
                if (!cut[at(nx, ny)]) return true;
            }
            return false;
        };
        std::vector<size_t> back;
        for (int y = band; y < H - band; ++y)
            for (int x = band; x < W - band; ++x) {
                const u8* p = source.At(x, y);
                if (!cut[at(x, y)] || p[3] < 128 || away(p, own) <= grain + 3 || lit(p)) continue;
                if ((keptWithin(x, y, 0, -1) && keptWithin(x, y, 0, 1)) ||
                    (keptWithin(x, y, -1, 0) && keptWithin(x, y, 1, 0)))
                    back.push_back(at(x, y));
            }
        for (size_t k : back) cut[k] = false;
        fitted = Canvas(out->w(), out->h());
        fit(&fitted);
        pieces = PiecesOf(fitted);
    }
    // Specks the cut left beside the item go: their source pixels are cut and the rest fitted
    // again, so that the item fills the sprite as it would without them; specks left after
    // that go too.
    bool refit = false;
    for (int y = 0; y < out->h(); ++y)
        for (int x = 0; x < out->w(); ++x) {
            const int id = pieces.of[size_t(y) * out->w() + x];
            if (id < 0 || pieces.size[size_t(id)] > kSpeck) continue;
            refit = true;
            const int x0 = from.x + (x - to.x) * from.w / to.w,
                      x1 = from.x + ((x - to.x + 1) * from.w + to.w - 1) / to.w;
            const int y0 = from.y + (y - to.y) * from.h / to.h,
                      y1 = from.y + ((y - to.y + 1) * from.h + to.h - 1) / to.h;
            for (int sy = std::max(0, y0); sy < std::min(H, y1); ++sy)
                for (int sx = std::max(0, x0); sx < std::min(W, x1); ++sx) cut[at(sx, sy)] = true;
        }
    if (refit) {
        fitted = Canvas(out->w(), out->h());
        if (!fit(&fitted)) {
            *why = "no item inside the frame";
            return false;
        }
        pieces = PiecesOf(fitted);
    }
    for (int y = 0; y < out->h(); ++y)
        for (int x = 0; x < out->w(); ++x) {
            const int id = pieces.of[size_t(y) * out->w() + x];
            if (id >= 0 && pieces.size[size_t(id)] > kSpeck) out->Put(x, y, fitted.Get(x, y));
        }
    return true;
}

}  // namespace

bool ImportCutout(const ImportJob&, const RgbaImage& source, Canvas* out, std::string* why) {
    return Cutout(source, false, out, why);
}

bool ImportCutoutGlow(const ImportJob&, const RgbaImage& source, Canvas* out, std::string* why) {
    return Cutout(source, true, out, why);
}

}  // namespace art
