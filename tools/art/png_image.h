// Pictures read from PNG files, and the few operations that turn them into bank pictures:
// cropping, mirroring, area-averaged scaling and conversion into a drawing canvas.
#pragma once

#include "engine/util/types.h"
#include <string>
#include <vector>

#include "tools/art/canvas.h"

namespace art {

struct RgbaImage {
    int w = 0, h = 0;
    std::vector<u8> px;  // RGBA, straight alpha, rows top-down

    bool Empty() const { return w <= 0 || h <= 0; }
    const u8* At(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
    u8* At(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
};

// Any PNG (palette, grey, 16-bit, with or without alpha) as 8-bit RGBA. False with the reason
// when the file is missing or not a readable PNG.
bool LoadPng(const std::string& path, RgbaImage* out, std::string* error);
// Writes an RGBA PNG (used for test pictures and for looking at results).
bool SavePng(const std::string& path, const RgbaImage& img, std::string* error);

// The part of src inside the rectangle; parts outside src come out transparent.
RgbaImage Crop(const RgbaImage& src, int x, int y, int w, int h);
RgbaImage Mirror(const RgbaImage& src);  // left to right
// Resamples to w x h by averaging every source area that falls on a target pixel, weighted by
// coverage and alpha (premultiplied), so transparent pixels do not darken the edges.
RgbaImage ScaleArea(const RgbaImage& src, int w, int h);
// The bounding box of the pixels with alpha >= alpha_min (w = h = 0 when there are none).
void OpaqueBounds(const RgbaImage& img, int* x, int* y, int* w, int* h, int alpha_min = 128);
// Pixels with alpha >= alpha_min become opaque canvas pixels, the others transparent.
Canvas ToCanvas(const RgbaImage& img, int alpha_min = 128);
// The canvas back as an image (opaque pixels alpha 255, the rest 0).
RgbaImage FromCanvas(const Canvas& c);

}  // namespace art
