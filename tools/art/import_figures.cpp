#include "tools/art/import_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace art {

namespace {
// The picture into the sprite, as large as fits with its proportions, centred; pixels at least
// half covered become opaque.
void PutContained(const RgbaImage& picture, Canvas* out) {
    const double s = std::min(double(out->w()) / picture.w, double(out->h()) / picture.h);
    const int w = std::max(1, int(picture.w * s + 0.5)), h = std::max(1, int(picture.h * s + 0.5));
    const RgbaImage small = ScaleArea(picture, w, h);
    const int ox = (out->w() - w) / 2, oy = (out->h() - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u8* p = small.At(x, y);
            if (p[3] >= 128) out->Put(ox + x, oy + y, RGB(p[0], p[1], p[2]));
        }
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

bool ImportCutout(const ImportJob&, const RgbaImage& source, Canvas* out, std::string* why) {
    // The frame is the outer band of a 60-pixel icon (a light line between dark ones), scaled
    // with the icon; the ground is what the band reaches through pixels near the ground's own
    // colour (dark, or the tint's colour where the recipe tints the picture), read from the
    // line of pixels just inside the band.
    const int band = std::max(1, (std::min(source.w, source.h) * 5 + 59) / 60);
    if (source.w <= 2 * band + 2 || source.h <= 2 * band + 2) {
        *why = "too small for a frame";
        return false;
    }
    RgbaImage item = source;
    std::vector<int> channel[3];
    for (int y = band; y < item.h - band; ++y)
        for (int x = band; x < item.w - band; ++x) {
            if (x != band && y != band && x != item.w - band - 1 && y != item.h - band - 1) continue;
            for (int c = 0; c < 3; ++c) channel[c].push_back(item.At(x, y)[c]);
        }
    int ground[3];
    for (int c = 0; c < 3; ++c) {
        std::nth_element(channel[c].begin(), channel[c].begin() + channel[c].size() / 2, channel[c].end());
        ground[c] = channel[c][channel[c].size() / 2];
    }
    const int near = 28;  // the ground's shading stays this close to its colour in every channel
    std::vector<int> todo;
    std::vector<bool> cut(size_t(item.w) * item.h, false);
    auto dark = [&](int x, int y) {
        const u8* p = item.At(x, y);
        if (p[3] < 128) return true;
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - ground[c]) > near) return false;
        return true;
    };
    for (int y = 0; y < item.h; ++y)
        for (int x = 0; x < item.w; ++x)
            if (x < band || y < band || x >= item.w - band || y >= item.h - band) {
                cut[size_t(y) * item.w + x] = true;
                todo.push_back(y * item.w + x);
            }
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        const int x = at % item.w, y = at / item.w;
        for (const auto& d :
             {std::make_pair(1, 0), std::make_pair(-1, 0), std::make_pair(0, 1), std::make_pair(0, -1)}) {
            const int nx = x + d.first, ny = y + d.second;
            if (nx < 0 || ny < 0 || nx >= item.w || ny >= item.h) continue;
            const size_t n = size_t(ny) * item.w + nx;
            if (cut[n] || !dark(nx, ny)) continue;
            cut[n] = true;
            todo.push_back(ny * item.w + nx);
        }
    }
    for (int y = 0; y < item.h; ++y)
        for (int x = 0; x < item.w; ++x)
            if (cut[size_t(y) * item.w + x]) item.At(x, y)[3] = 0;
    int bx, by, bw, bh;
    OpaqueBounds(item, &bx, &by, &bw, &bh);
    if (bw == 0) {
        *why = "no item inside the frame";
        return false;
    }
    PutContained(Crop(item, bx, by, bw, bh), out);
    return true;
}

}  // namespace art
