// 16-bit images and the drawing primitives that every picture, text and view goes through.
//
// Pixels are stored row by row from the top with no gap (pitch = width). Every image the game
// creates is RGB565; the two formats with alpha matter only as the source of a copy. Every
// operation takes its target first and clips to it: what falls outside draws less or nothing.
#pragma once

#include "engine/util/point.h"
#include "engine/util/rect.h"
#include "engine/util/size.h"
#include "engine/util/types.h"

class Image8;
class String;

// An owned array of 16-bit values: the pixel store of an Image16, the survey colour buffer.
class PixelBuffer16 {
public:
    PixelBuffer16() = default;
    ~PixelBuffer16() { Free(); }
    PixelBuffer16(const PixelBuffer16&) = delete;
    PixelBuffer16& operator=(const PixelBuffer16&) = delete;
    PixelBuffer16(PixelBuffer16&& other) noexcept : count_(other.count_), values_(other.values_) {
        other.count_ = 0;
        other.values_ = nullptr;
    }
    PixelBuffer16& operator=(PixelBuffer16&& other) noexcept;

    // Frees the old array and allocates count values, all 0.
    void Resize(u32 count);
    void Free();

    u32 Count() const { return count_; }
    u16* Values() { return values_; }
    const u16* Values() const { return values_; }

private:
    u32 count_ = 0;
    u16* values_ = nullptr;
};

enum class PixelFormat : u32 {
    RGB565 = 0,    // opaque
    RGBA4444 = 1,  // alpha in the low 4 bits, 15 opaque
    RGB5551 = 2,   // alpha in bit 0, 1 opaque
};

class Image16 {
public:
    Image16() = default;
    Image16(Size size, PixelFormat format = PixelFormat::RGB565) { Create(size, format); }
    ~Image16() { Free(); }
    Image16(const Image16&) = delete;
    Image16& operator=(const Image16&) = delete;
    Image16(Image16&& other) noexcept;
    Image16& operator=(Image16&& other) noexcept;

    // Sets format and size; the pixels start black.
    void Create(Size size, PixelFormat format = PixelFormat::RGB565);
    // Free, then the new size in black; the format becomes RGB565.
    void Resize(Size size);
    void Free();

    u32 Width() const { return width_; }
    u32 Height() const { return height_; }
    PixelFormat Format() const { return format_; }
    Rect Bounds() const { return Rect(0, 0, static_cast<i32>(width_), static_cast<i32>(height_)); }
    u16* Pixels() { return pixels_.Values(); }
    const u16* Pixels() const { return pixels_.Values(); }
    u16* Row(i32 y) { return pixels_.Values() + static_cast<u32>(y) * width_; }
    const u16* Row(i32 y) const { return pixels_.Values() + static_cast<u32>(y) * width_; }
    // Unchecked: callers stay inside the image.
    u16 At(i32 x, i32 y) const { return Row(y)[x]; }
    u16& At(i32 x, i32 y) { return Row(y)[x]; }

    // Drawing on this image as the target; alpha 255 is opaque.
    void Fill(u16 colour, u8 alpha = 255);
    void FillRect(Rect rect, u16 colour, u8 alpha = 255);
    // From start to x2, both ends drawn (equal clamped ends draw nothing).
    void HLine(Point start, i32 x2, u16 colour, u8 alpha = 255);
    // From start up to the pixel before y2.
    void VLine(Point start, i32 y2, u16 colour, u8 alpha = 255);
    void FrameRect(Rect rect, u16 colour, u8 alpha = 255);
    void VGradient(Rect rect, u16 top, u16 bottom);
    void Darken50(Rect rect);
    void Darken75(Rect rect);
    // Indexed pixels through a palette: 0 and the colour 0xF01E leave the target.
    void BlitPalette8(const Image8& source, Rect sourceRect, Point at, const u16* palette, u8 alpha);

    // Called on the source image.
    void Blit(Image16& target, Point at) const;
    void BlitRect(Image16& target, Rect sourceRect, Point at) const;
    void BlitAlpha(Image16& target, Point at, u8 alpha) const;
    // The target already has the source size divided by 2^shift.
    void DownscaleBox(Image16& target, u32 shift) const;
    // The same averages pixel by pixel, one channel at a time; DownscaleBox must match it.
    void DownscaleBoxStraightforward(Image16& target, u32 shift) const;
    void DownscalePoint(Image16& target, u32 shift) const;

    // A 16-bit top-down BMP; false when the file cannot be created or a write fails.
    bool SaveBmp(const String& path) const;

private:
    PixelBuffer16 pixels_;
    PixelFormat format_ = PixelFormat::RGB565;
    u32 width_ = 0;
    u32 height_ = 0;
};

// The palette colour that the glyph blit never draws (magenta as a border means no border).
constexpr u16 kTransparentKey = 0xF01E;
