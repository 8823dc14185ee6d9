/*
 * Fills, lines, copies, reductions and a BMP writer for a 16-bit image held in one owned array. A
 * drawing call first cuts its rectangle or line ends to the image and then walks unchecked Row
 * pointers, so the clipping is what keeps the accesses inside the array. BlitRect converts by the
 * source's format while it writes, since targets hold RGB565. Width, height and the array must
 * change together, which is why the moves and Free reset them all.
 */
#include "engine/gfx/image16.h"

#include <cstring>

#include "engine/gfx/blend.h"
#include "engine/gfx/image8.h"
#include "engine/platform/file_stream.h"
#include "engine/util/string.h"

// --- PixelBuffer16 -----------------------------------------------------------------------------

void PixelBuffer16::Resize(u32 count) {
    // The old array goes first, and a count of 0 leaves the pointer null. count_ is set last, so a
    // failed allocation leaves an empty buffer rather than a count without values.
    Free();
    if (count == 0) return;
    values_ = new u16[count];
    std::memset(values_, 0, count * sizeof(u16));
    count_ = count;
}

PixelBuffer16& PixelBuffer16::operator=(PixelBuffer16&& other) noexcept {
    // On a self-move, Free would release the very array about to be taken. The other buffer is
    // left null so that its destructor does not free the array a second time.
    if (this != &other) {
        Free();
        count_ = other.count_;
        values_ = other.values_;
        other.count_ = 0;
        other.values_ = nullptr;
    }
    return *this;
}

void PixelBuffer16::Free() {
    delete[] values_;
    values_ = nullptr;
    count_ = 0;
}

// --- life cycle ----------------------------------------------------------------------------------

Image16::Image16(Image16&& other) noexcept
    : pixels_(static_cast<PixelBuffer16&&>(other.pixels_)),
      format_(other.format_),
      width_(other.width_),
      height_(other.height_) {
    // Moving the pixels empties only the other's buffer; Free also zeroes its size, which would
    // otherwise describe rows it no longer has.
    other.Free();
}

Image16& Image16::operator=(Image16&& other) noexcept {
    if (this != &other) {
        pixels_ = static_cast<PixelBuffer16&&>(other.pixels_);
        format_ = other.format_;
        width_ = other.width_;
        height_ = other.height_;
        other.Free();
    }
    return *this;
}

void Image16::Create(Size size, PixelFormat format) {
    format_ = format;
    // A negative side becomes 0 before the cast, which would turn -1 into 4294967295. When just
    // one side is 0 the other keeps its value although no pixels exist, so code that reaches for a
    // row has to test both.
    width_ = size.width > 0 ? static_cast<u32>(size.width) : 0;
    height_ = size.height > 0 ? static_cast<u32>(size.height) : 0;
    pixels_.Resize(width_ * height_);
}

void Image16::Resize(Size size) {
    Free();
    Create(size, PixelFormat::RGB565);
}

void Image16::Free() {
    pixels_.Free();
    format_ = PixelFormat::RGB565;
    width_ = 0;
    height_ = 0;
}

// --- fills and lines -----------------------------------------------------------------------------

void Image16::Fill(u16 colour, u8 alpha) { FillRect(Bounds(), colour, alpha); }

void Image16::FillRect(Rect rect, u16 colour, u8 alpha) {
    // rect is a copy, so the clip does not reach the caller. A rect at x -3 and 10 wide goes on as
    // x 0 and 7 wide.
    if (!rect.ClipTo(Bounds())) return;
    for (i32 y = rect.y; y < rect.y + rect.height; ++y) {
        u16* p = Row(y) + rect.x;
        u16* end = p + rect.width;
        if (alpha == 255) {
            for (; p != end; ++p) *p = colour;
        } else {
            for (; p != end; ++p) *p = blend::Blend256(*p, colour, alpha);
        }
    }
}

void Image16::HLine(Point start, i32 x2, u16 colour, u8 alpha) {
    i32 a = start.x, b = x2;
    if (a > b) {
        const i32 t = a;
        a = b;
        b = t;
    }
    const i32 y = start.y;
    // The width test covers an image with rows but no pixels, where last would be -1 and Row would
    // point at nothing.
    if (y < 0 || y >= static_cast<i32>(height_) || width_ == 0) return;
    const i32 last = static_cast<i32>(width_) - 1;
    a = a < 0 ? 0 : (a > last ? last : a);
    b = b < 0 ? 0 : (b > last ? last : b);
    // A line wholly beside the image has both ends clamped to the same edge column: at width 100,
    // ends 120 and 150 both become 99. Leaving here keeps a stray pixel off that edge.
    if (a == b) return;
    u16* p = Row(y);
    for (i32 x = a; x <= b; ++x) p[x] = alpha == 255 ? colour : blend::Blend256(p[x], colour, alpha);
}

void Image16::VLine(Point start, i32 y2, u16 colour, u8 alpha) {
    i32 a = start.y, b = y2;
    if (a > b) {
        const i32 t = a;
        a = b;
        b = t;
    }
    const i32 x = start.x;
    if (x < 0 || x >= static_cast<i32>(width_) || height_ == 0) return;
    const i32 last = static_cast<i32>(height_) - 1;
    a = a < 0 ? 0 : (a > last ? last : a);
    b = b < 0 ? 0 : (b > last ? last : b);
    if (a == b) return;
    // The end row is left out: from 2 to 5 draws rows 2, 3 and 4. In FrameRect the lower HLine
    // supplies the corner pixel at that end.
    for (i32 y = a; y < b; ++y) {
        u16& p = Row(y)[x];
        p = alpha == 255 ? colour : blend::Mix255(p, colour, alpha);
    }
}

void Image16::FrameRect(Rect rect, u16 colour, u8 alpha) {
    // This is only a quick way out; each side is cut by its own line call. A side whose row or
    // column lies outside the image is dropped, so a frame that is cut off gets no false edge
    // along the image border.
    if (!rect.Intersects(Bounds())) return;
    const i32 right = rect.x + rect.width - 1;
    const i32 bottom = rect.y + rect.height - 1;
    HLine(Point(rect.x, rect.y), right, colour, alpha);
    HLine(Point(rect.x, bottom), right, colour, alpha);
    VLine(Point(rect.x, rect.y), bottom, colour, alpha);
    VLine(Point(right, rect.y), bottom, colour, alpha);
}

void Image16::VGradient(Rect rect, u16 top, u16 bottom) {
    // Start and height are kept from before the clip, so a partly hidden gradient shows the same
    // colours as the whole one. With y -10 and height 21, the first visible row has t = 10 of span
    // 20 and gets the middle colour.
    const i32 top0 = rect.y;
    const i32 height = rect.height;
    if (!rect.ClipTo(Bounds())) return;
    // A height of 1 would make span 0 and the division below fail.
    if (height == 1) {
        FillRect(rect, top);
        return;
    }
    const i32 tr = blend::Red(top), tg = blend::Green(top), tb = blend::Blue(top);
    const i32 dr = blend::Red(bottom) - tr, dg = blend::Green(bottom) - tg, db = blend::Blue(bottom) - tb;
    // Dividing by height - 1 makes the last row reach the bottom colour exactly: red 0 to 31 over
    // 5 rows has span 4 and gives 0, 7, 15, 23, 31.
    const i64 span = static_cast<i64>(height) - 1;
    auto clamp = [](i64 v, i32 hi) { return static_cast<i32>(v < 0 ? 0 : (v > hi ? hi : v)); };
    for (i32 y = rect.y; y < rect.y + rect.height; ++y) {
        const i64 t = y - top0;
        // Integer division truncates towards zero, as the gradient wants.
        const u16 c =
            blend::Pack(clamp(tr + dr * t / span, 31), clamp(tg + dg * t / span, 63), clamp(tb + db * t / span, 31));
        u16* p = Row(y) + rect.x;
        for (i32 i = 0; i < rect.width; ++i) p[i] = c;
    }
}

void Image16::Darken50(Rect rect) {
    if (!rect.ClipTo(Bounds())) return;
    for (i32 y = rect.y; y < rect.y + rect.height; ++y) {
        u16* p = Row(y) + rect.x;
        // The helper gets one row at a time because the rows of a rect narrower than the image are
        // not adjacent in memory.
        blend::Darken50Span(p, rect.width);
    }
}

void Image16::Darken75(Rect rect) {
    if (!rect.ClipTo(Bounds())) return;
    for (i32 y = rect.y; y < rect.y + rect.height; ++y) {
        u16* p = Row(y) + rect.x;
        blend::Darken75Span(p, rect.width);
    }
}

// --- copies --------------------------------------------------------------------------------------

namespace {

// Each 4-bit component moves to the top bits of its RGB565 channel and the bits below stay 0, so
// opaque white 0xFFFF comes out as 0xF79E.
u16 FromRgba4444(u16 p) { return static_cast<u16>((p & 0xF000) | ((p & 0x0F00) >> 1) | ((p & 0x00F0) >> 3)); }

// Red and green already stand in their places; only blue moves down over the alpha bit. Green
// gains a low bit of 0, so 0xFFFF becomes 0xFFDF.
u16 FromRgb5551(u16 p) { return static_cast<u16>((p & 0xFFC0) | ((p >> 1) & 0x001F)); }

// Weight 4a/64, red and blue together and green apart.
u16 BlendRgba4444(u16 target, u16 source, i32 a) {
    // The empty bits between red and blue give the products room, and the masks then drop the
    // fractions. Green 60 over 0 with a = 8 has w = 32: 1920 * 32 >> 6 is 960, which is green 30.
    const i32 rb = target & 0xF81F, g = target & 0x07E0;
    const i32 w = 4 * a;
    const i32 rb2 = (rb + ((((source & 0xF81F) - rb) * w) >> 6)) & 0xF81F;
    const i32 g2 = (g + ((((source & 0x07E0) - g) * w) >> 6)) & 0x07E0;
    return static_cast<u16>(rb2 | g2);
}

}  // namespace

void Image16::BlitRect(Image16& target, Rect source, Point at) const {
    Rect dest(at.x, at.y, source.width, source.height);
    // Both rectangles are passed so that what is cut from one is cut from the other: a whole image
    // put at x -3 starts at target column 0 and source column 3. The loops below rely on the
    // trimmed source size.
    if (!ClipBlit(dest, target.Bounds(), source, Bounds())) return;
    for (i32 row = 0; row < source.height; ++row) {
        const u16* s = Row(source.y + row) + source.x;
        u16* d = target.Row(dest.y + row) + dest.x;
        switch (format_) {
            // memmove, because an image may be copied onto itself and the two spans of a row may
            // then overlap.
            case PixelFormat::RGB565: std::memmove(d, s, static_cast<size_t>(source.width) * sizeof(u16)); break;
            case PixelFormat::RGBA4444:
                for (i32 i = 0; i < source.width; ++i) {
                    const u16 p = s[i];
                    const i32 a = p & 0x000F;
                    // Alpha 15 needs its own case: as a weight it would be 60/64 and let some of
                    // the target through.
                    if (a == 15)
                        d[i] = FromRgba4444(p);
                    else if (a != 0)
                        d[i] = BlendRgba4444(d[i], FromRgba4444(p), a);
                }
                break;
            case PixelFormat::RGB5551:
                for (i32 i = 0; i < source.width; ++i) {
                    if (s[i] & 1) d[i] = FromRgb5551(s[i]);
                }
                break;
        }
    }
}

void Image16::Blit(Image16& target, Point at) const { BlitRect(target, Bounds(), at); }

// One alpha serves the whole picture. The format is not consulted, so the source has to be RGB565.
void Image16::BlitAlpha(Image16& target, Point at, u8 alpha) const {
    Rect source = Bounds();
    Rect dest(at.x, at.y, source.width, source.height);
    if (!ClipBlit(dest, target.Bounds(), source, Bounds())) return;
    for (i32 row = 0; row < source.height; ++row) {
        const u16* s = Row(source.y + row) + source.x;
        u16* d = target.Row(dest.y + row) + dest.x;
        for (i32 i = 0; i < source.width; ++i) d[i] = blend::Blend256(d[i], s[i], alpha);
    }
}

void Image16::BlitPalette8(const Image8& source, Rect sourceRect, Point at, const u16* palette, u8 alpha) {
    Rect dest(at.x, at.y, sourceRect.width, sourceRect.height);
    const Rect sourceBounds(0, 0, static_cast<i32>(source.Width()), static_cast<i32>(source.Height()));
    if (!ClipBlit(dest, Bounds(), sourceRect, sourceBounds)) return;
    for (i32 row = 0; row < sourceRect.height; ++row) {
        const u8* s = source.Row(sourceRect.y + row) + sourceRect.x;
        u16* d = Row(dest.y + row) + dest.x;
        for (i32 i = 0; i < sourceRect.width; ++i) {
            // Index 0 is clear whatever the palette holds. The key is tested on the colour looked
            // up, so a palette can hide a whole role by giving it kTransparentKey. The palette
            // needs an entry for every other index used in the strip.
            if (s[i] == 0) continue;
            const u16 c = palette[s[i]];
            if (c == kTransparentKey) continue;
            d[i] = alpha == 255 ? c : blend::Mix255(d[i], c, alpha);
        }
    }
}

namespace {

// The three channels of a pixel spread apart in one word (blue 0.., red 11.., green 21..), so
// that one addition sums all three; up to 32 pixels fit without carries (32 x 63 greens in 11
// bits), so an 8 x 8 box is summed in two halves. Larger boxes keep the channel sums: a 64-bit
// form of the trick measured no faster there.
inline u32 Spread32(u16 p) { return (static_cast<u32>(p) | (static_cast<u32>(p) << 16)) & 0x07E0F81Fu; }

// Averages n x n boxes, n = 2^S, and divides by shifting right by k, since a box has 2^k pixels.
// Fractions are dropped: reds 31, 31, 30, 30 sum to 122 and give 30. S is a template constant so
// that the box size is fixed at compile time.
template <u32 S>
void DownscaleBoxRows(const u16* source, u32 sourceWidth, u16* target, u32 targetWidth, u32 rows, u32 cols) {
    static_assert(S >= 1 && S <= 3, "at most 32 pixels fit in one spread word");
    constexpr u32 n = 1u << S;
    constexpr u32 k = 2 * S;
    constexpr u32 half = n * n > 32 ? n / 2 : n;  // rows summed in one word
    for (u32 y = 0; y < rows; ++y) {
        const u16* top = source + static_cast<size_t>(y) * n * sourceWidth;
        u16* d = target + static_cast<size_t>(y) * targetWidth;
        for (u32 x = 0; x < cols; ++x) {
            const u16* s = top + x * n;
            u32 r = 0, g = 0, b = 0;
            // For S = 3 this runs twice with 4 rows of 8 pixels each, 32 a word; smaller boxes
            // take one pass. s is not reset between the passes, so the second continues with the
            // fifth row.
            for (u32 part = 0; part < n; part += half) {
                u32 sum = 0;
                for (u32 j = 0; j < half; ++j, s += sourceWidth)
                    for (u32 i = 0; i < n; ++i) sum += Spread32(s[i]);
                r += (sum >> 11) & 0x3FF;
                g += sum >> 21;
                b += sum & 0x7FF;
            }
            d[x] = blend::Pack(static_cast<i32>(r >> k), static_cast<i32>(g >> k), static_cast<i32>(b >> k));
        }
    }
}

}  // namespace

void Image16::DownscaleBox(Image16& target, u32 shift) const {
    // Other shifts do not fit the spread word, so they take the plain loop, which accepts a shift
    // of 0 as well.
    if (shift < 1 || shift > 3) {
        DownscaleBoxStraightforward(target, shift);
        return;
    }
    // Only whole boxes count: a source 101 wide at shift 1 gives 50 columns and its last column is
    // not read. A smaller target limits the count further.
    const u32 rows = target.Height() < (height_ >> shift) ? target.Height() : (height_ >> shift);
    const u32 cols = target.Width() < (width_ >> shift) ? target.Width() : (width_ >> shift);
    if (rows == 0 || cols == 0) return;
    const u16* src = Row(0);
    u16* dst = target.Row(0);
    if (shift == 1)
        DownscaleBoxRows<1>(src, width_, dst, target.Width(), rows, cols);
    else if (shift == 2)
        DownscaleBoxRows<2>(src, width_, dst, target.Width(), rows, cols);
    else
        DownscaleBoxRows<3>(src, width_, dst, target.Width(), rows, cols);
}

void Image16::DownscaleBoxStraightforward(Image16& target, u32 shift) const {
    const u32 n = 1u << shift;
    // The bound (y + 1) * n <= height_ admits the same whole boxes as the shifted sizes in
    // DownscaleBox, which the two need in order to match.
    for (u32 y = 0; y < target.Height() && (y + 1) * n <= height_; ++y) {
        u16* d = target.Row(static_cast<i32>(y));
        for (u32 x = 0; x < target.Width() && (x + 1) * n <= width_; ++x) {
            u32 r = 0, g = 0, b = 0;
            for (u32 j = 0; j < n; ++j) {
                const u16* s = Row(static_cast<i32>(y * n + j)) + x * n;
                for (u32 i = 0; i < n; ++i) {
                    r += blend::Red(s[i]);
                    g += blend::Green(s[i]);
                    b += blend::Blue(s[i]);
                }
            }
            d[x] = blend::Pack(static_cast<i32>(r >> (2 * shift)), static_cast<i32>(g >> (2 * shift)),
                               static_cast<i32>(b >> (2 * shift)));
        }
    }
}

void Image16::DownscalePoint(Image16& target, u32 shift) const {
    const u32 n = 1u << shift;
    // Takes the top-left pixel of each block, so a partial block at the edge still counts: width 5
    // at shift 1 reads columns 0, 2 and 4, where the box form yields two.
    for (u32 y = 0; y < target.Height() && y * n < height_; ++y) {
        u16* d = target.Row(static_cast<i32>(y));
        const u16* s = Row(static_cast<i32>(y * n));
        for (u32 x = 0; x < target.Width() && x * n < width_; ++x) d[x] = s[x * n];
    }
}

// --- screenshot ----------------------------------------------------------------------------------

namespace {

// Writes the low byte first whatever the byte order of the machine, as BMP fields require.
void Put16(u8* p, u32 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

void Put32(u8* p, u32 v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

}  // namespace

bool Image16::SaveBmp(const String& path) const {
    // Rows of a BMP are padded to 4 bytes; a 16-bit row needs it only for odd widths.
    const u32 rowBytes = (2 * width_ + 3) & ~3u;
    // Fields not set below stay 0, among them the compression field; for 16 bits a pixel that
    // means RGB555, hence the conversion in the row loop.
    u8 header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, 54 + rowBytes * height_);
    Put32(header + 10, 54);
    Put32(header + 14, 40);
    Put32(header + 18, width_);
    Put32(header + 22, static_cast<u32>(-static_cast<i32>(height_)));  // rows from the top
    Put16(header + 26, 1);
    Put16(header + 28, 16);
    Put32(header + 38, 600);
    Put32(header + 42, 600);

    FileStream* file = FileStream::OpenWrite(path);
    if (file == nullptr) return false;
    bool ok = file->Write(header, sizeof header) == sizeof header;
    u8* row = new u8[rowBytes == 0 ? 1 : rowBytes];
    // The loop fills only 2 * width_ bytes, so clearing the row once keeps the padding at 0 in
    // every row written.
    std::memset(row, 0, rowBytes);
    for (u32 y = 0; ok && y < height_; ++y) {
        const u16* s = Row(static_cast<i32>(y));
        for (u32 x = 0; x < width_; ++x) {
            const u16 p = s[x];
            // Blue stays, green loses its lowest bit, and red and green move down by one: 0xFFFF
            // becomes 0x7FFF.
            Put16(row + 2 * x, static_cast<u32>((p & 0x1F) | ((p >> 6) << 5)));  // RGB555
        }
        ok = file->Write(row, rowBytes) == rowBytes;
    }
    delete[] row;
    // Close stands before ok so that the file is closed even after a failed write.
    ok = file->Close() && ok;  // a write the system could not complete shows here
    delete file;
    return ok;
}
