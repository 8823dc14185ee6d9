/*
 * Moves pictures between PNG files, RgbaImage buffers and drawing canvases, with cropping,
 * mirroring and scaling in between. Reading and writing go through libpng's simplified interface,
 * and the operations return new images and leave their source alone. Pixels keep straight alpha
 * throughout; ScaleArea multiplies by alpha only inside its sums. Canvas pixels are either on or
 * off, so ToCanvas cuts soft edges at a threshold and FromCanvas brings back only full or zero
 * alpha.
 */
#include "tools/art/png_image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace art {

// The result is built aside and moved out at the end, so *out is unchanged on failure. A null
// error is accepted.
bool LoadPng(const std::string& path, RgbaImage* out, std::string* error) {
    png_image image;
    // libpng requires the structure to be cleared and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        if (error) *error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // Pictures bigger than this are not art for a 320 x 240 screen; refuse rather than
    // allocate whatever a damaged header claims.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
        if (error) *error = path + ": picture size out of range";
        png_image_free(&image);
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer from it (40 x 20
    // gives 3200 bytes), and before the read, which converts to it.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage result;
    result.w = int(image.width);
    result.h = int(image.height);
    result.px.assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 means tightly packed rows, top row first, as RgbaImage::At expects.
    if (!png_image_finish_read(&image, nullptr, result.px.data(), 0, nullptr)) {
        if (error) *error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    *out = std::move(result);
    return true;
}

bool SavePng(const std::string& path, const RgbaImage& img, std::string* error) {
    // The size check matters because libpng gets a bare pointer and reads w * h * 4 bytes from it.
    if (img.Empty() || img.px.size() != size_t(img.w) * img.h * 4) {
        if (error) *error = path + ": empty picture";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(img.w);
    image.height = png_uint_32(img.h);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, img.px.data(), 0, nullptr)) {
        if (error) *error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    return true;
}

// The rectangle may start at negative coordinates or reach past the source; a negative width or
// height counts as 0.
RgbaImage Crop(const RgbaImage& src, int x, int y, int w, int h) {
    RgbaImage out;
    out.w = std::max(0, w);
    out.h = std::max(0, h);
    out.px.assign(size_t(out.w) * out.h * 4, 0);
    for (int j = 0; j < out.h; ++j) {
        const int sy = y + j;
        if (sy < 0 || sy >= src.h) continue;
        for (int i = 0; i < out.w; ++i) {
            const int sx = x + i;
            if (sx < 0 || sx >= src.w) continue;
            std::memcpy(out.At(i, j), src.At(sx, sy), 4);
        }
    }
    return out;
}

RgbaImage Mirror(const RgbaImage& src) {
    RgbaImage out = src;
    // Reads from src and writes to the copy, so no pixel is overwritten before it has been moved.
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) std::memcpy(out.At(src.w - 1 - i, j), src.At(i, j), 4);
    return out;
}

RgbaImage ScaleArea(const RgbaImage& src, int w, int h) {
    RgbaImage out;
    out.w = std::max(0, w);
    out.h = std::max(0, h);
    out.px.assign(size_t(out.w) * out.h * 4, 0);
    if (src.Empty() || out.Empty()) return out;
    // Source pixels per target pixel. From 72 to 40 wide fx is 1.8, and target column 1 covers 1.8
    // to 3.6: source columns 1, 2 and 3 with weights 0.2, 1 and 0.6.
    const double fx = double(src.w) / out.w, fy = double(src.h) / out.h;
    for (int j = 0; j < out.h; ++j) {
        const double y0 = j * fy, y1 = (j + 1) * fy;
        for (int i = 0; i < out.w; ++i) {
            const double x0 = i * fx, x1 = (i + 1) * fx;
            // Sums of coverage-weighted premultiplied colour and of coverage-weighted alpha.
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int sy = int(y0); sy < src.h && sy < y1; ++sy) {
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                if (wy <= 0) continue;
                for (int sx = int(x0); sx < src.w && sx < x1; ++sx) {
                    const double wx = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
                    if (wx <= 0) continue;
                    const double cover = wx * wy;
                    const u8* p = src.At(sx, sy);
                    const double pa = p[3] * cover;
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                    area += cover;
                }
            }
            u8* q = out.At(i, j);
            // With nothing visible underneath, the pixel stays fully zero and the divisions below
            // are avoided.
            if (a <= 0 || area <= 0) continue;
            // Dividing by a takes alpha and coverage out again and leaves a straight colour; the
            // 0.5 rounds to nearest.
            q[0] = u8(std::min(255.0, r / a + 0.5));
            q[1] = u8(std::min(255.0, g / a + 0.5));
            q[2] = u8(std::min(255.0, b / a + 0.5));
            // Alpha is averaged over the whole covered area, transparent parts included, so edges
            // turn soft.
            q[3] = u8(std::min(255.0, a / area + 0.5));
        }
    }
    return out;
}

void OpaqueBounds(const RgbaImage& img, int* x, int* y, int* w, int* h, int alpha_min) {
    // Starts with an inverted box, so the first hit sets all four sides; x1 still at -1 means no
    // hit.
    int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
    for (int j = 0; j < img.h; ++j)
        for (int i = 0; i < img.w; ++i)
            if (img.At(i, j)[3] >= alpha_min) {
                x0 = std::min(x0, i);
                x1 = std::max(x1, i);
                y0 = std::min(y0, j);
                y1 = std::max(y1, j);
            }
    if (x1 < 0) {
        *x = *y = *w = *h = 0;
        return;
    }
    *x = x0;
    *y = y0;
    *w = x1 - x0 + 1;
    *h = y1 - y0 + 1;
}

// With the default threshold alpha 128 is kept and 127 dropped. The colour is taken as it is,
// without darkening by alpha.
Canvas ToCanvas(const RgbaImage& img, int alpha_min) {
    Canvas c(std::max(0, img.w), std::max(0, img.h));
    for (int j = 0; j < img.h; ++j)
        for (int i = 0; i < img.w; ++i) {
            const u8* p = img.At(i, j);
            if (p[3] >= alpha_min) c.Put(i, j, RGB(p[0], p[1], p[2]));
        }
    return c;
}

RgbaImage FromCanvas(const Canvas& c) {
    RgbaImage out;
    out.w = c.w();
    out.h = c.h();
    out.px.assign(size_t(out.w) * out.h * 4, 0);
    for (int j = 0; j < out.h; ++j)
        for (int i = 0; i < out.w; ++i) {
            // Pixels that are off keep the zeros from the assign, colour as well as alpha.
            if (!c.On(i, j)) continue;
            const Rgb v = c.Get(i, j);
            u8* q = out.At(i, j);
            q[0] = u8(v.r);
            q[1] = u8(v.g);
            q[2] = u8(v.b);
            q[3] = 255;
        }
    return out;
}

}  // namespace art
