/*
 * Keeps the picture that the program draws into and copies it to the panel by the first way that
 * fits: handed over upright, doubled into the raw frame buffer, or written pixel by pixel through
 * the panel's pitches, straight or turned. Open reads the panel's size and pitches and sizes the
 * back buffer, so it must come before Present, which otherwise does nothing. Losing focus suspends
 * presenting until focus returns. The OtherWay flag turns the result by 180 degrees in each of the
 * copying ways.
 */
#include "engine/platform/display.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/screen_flags.h"
#include "engine/platform/sys/display.h"

namespace {

constexpr i32 kVgaWidth = 480;
constexpr i32 kVgaHeight = 640;
constexpr i32 kVgaRowBytes = kVgaWidth * 2;

// memcpy lets the pixel go to an address that need not be aligned for a u16.
inline void Put16(u8* at, u16 colour) { std::memcpy(at, &colour, sizeof colour); }

// Writes two equal pixels side by side; as both halves match, byte order cannot swap them.
inline void Put32(u8* at, u16 colour) {
    const u32 pair = static_cast<u32>(colour) | (static_cast<u32>(colour) << 16);
    std::memcpy(at, &pair, sizeof pair);
}

}  // namespace

Display::~Display() {
    // Close leaves the back buffer allocated, so its pixels outlive a closed display and are freed
    // only here.
    Close();
    backBuffer_.Free();
}

bool Display::Open(const Size& screen, u32 flags) {
    flags_ = flags;
    if (!sys::OpenDisplay((flags & ScreenFlags::OtherWay) != 0 ? sys::kDisplayTurnedOtherWay : 0)) return false;
    open_ = true;
    suspended_ = false;

    sys::DisplayProperties properties;
    sys::GetDisplayProperties(&properties);
    displayWidth_ = properties.width;
    displayHeight_ = properties.height;
    xPitch_ = properties.xPitch;
    yPitch_ = properties.yPitch;
    bitsPerPixel_ = properties.bitsPerPixel;
    format_ = properties.format;

    // The picture has to be landscape: with Rotate on an upright 240 x 320 screen the back buffer
    // becomes 320 x 240.
    const bool turned = (flags & ScreenFlags::Rotate) != 0 && (flags & ScreenFlags::Landscape) == 0;
    backBufferSize_ = turned ? Size(screen.height, screen.width) : screen;
    backBuffer_.Create(backBufferSize_, PixelFormat::RGB565);

    // The raw frame buffer serves only the panel it is known for: 480 x 640, where the picture
    // is doubled.
    sys::RawFrameBuffer raw;
    // Cleared first, so that a reopened display does not keep the frame pointer of an earlier
    // panel.
    rawFrame_ = nullptr;
    vga_ = false;
    if (sys::QueryRawFrameBuffer(&raw) && raw.frame != nullptr && raw.width == kVgaWidth && raw.height == kVgaHeight) {
        rawFrame_ = static_cast<u8*>(raw.frame);
        vga_ = true;
    }
    return true;
}

void Display::Close() {
    if (!open_) return;
    sys::CloseDisplay();
    open_ = false;
    suspended_ = false;
    rawFrame_ = nullptr;
    vga_ = false;
}

void Display::OnFocusLost() {
    // Set before the display is suspended, and cleared only after it is resumed, so that Present
    // never writes in between.
    suspended_ = true;
    if (open_) sys::SuspendDisplay();
}

void Display::OnFocusGained() {
    if (open_) sys::ResumeDisplay();
    suspended_ = false;
}

void Display::OnPaint(void* paintToken) {
    (void)paintToken;
    // Shows the picture as last drawn; nothing is drawn anew.
    Present(backBuffer_.Bounds());
}

void Display::Present(const Rect& changed) {
    (void)changed;
    if (!open_ || suspended_ || backBuffer_.Pixels() == nullptr) return;
    const i32 w = static_cast<i32>(backBuffer_.Width());
    const i32 h = static_cast<i32>(backBuffer_.Height());
    // A window that shows the picture upright itself takes it as it is: turned for the panel, it
    // would only be turned back.
    if (sys::ShowUpright(backBuffer_.Pixels(), w, h)) return;
    // Doubling fills 480 x 640 exactly from 320 x 240 only; other sizes take the general way. vga_
    // is set only along with a non-null rawFrame_.
    if (vga_ && w == 320 && h == 240) {
        PresentDoubled(rawFrame_);
    } else {
        u8* frame = static_cast<u8*>(sys::BeginDraw());
        // Without a frame this present is skipped whole: neither EndDraw nor FramePresented is
        // called.
        if (frame == nullptr) return;
        // A panel wider than tall shows the landscape picture as it is.
        if ((format_ & sys::kFormatLandscape) != 0 || displayWidth_ > displayHeight_) {
            PresentStraight(frame);
        } else {
            PresentTurned(frame);
        }
        sys::EndDraw();
    }
    sys::FramePresented(backBuffer_.Pixels(), w, h);
}

// Each source pixel becomes a 2 x 2 block on the upright panel. Normally source (0, 0) goes to
// column 0, row 638, the bottom left, and (319, 239) to column 478, row 0, the top right. The
// other way, (0, 0) goes to column 478, row 0.
void Display::PresentDoubled(u8* frame) {
    const bool otherWay = (flags_ & ScreenFlags::OtherWay) != 0;
    for (i32 y = 0; y < 240; ++y) {
        const u16* row = backBuffer_.Row(y);
        for (i32 x = 0; x < 320; ++x) {
            const u16 colour = row[x];
            i32 column;
            i32 top;
            if (otherWay) {
                column = 478 - 2 * y;
                top = 2 * x;
            } else {
                column = 2 * y;
                top = 638 - 2 * x;
            }
            u8* at = frame + top * kVgaRowBytes + column * 2;
            Put32(at, colour);
            Put32(at + kVgaRowBytes, colour);
        }
    }
}

// Portrait panel: source x runs up the panel (down it the other way), source y across it.
void Display::PresentTurned(u8* frame) {
    const bool otherWay = (flags_ & ScreenFlags::OtherWay) != 0;
    const i64 xPitch = xPitch_;
    // Dropping the lowest bit keeps every step along y a whole number of 2-byte pixels.
    const i64 yPitch = yPitch_ & ~1;
    const i32 dw = static_cast<i32>(displayWidth_);
    const i32 dh = static_cast<i32>(displayHeight_);
    // The sides are crossed because source x runs along the panel's height; a picture larger than
    // the panel is cut off, not scaled.
    const i32 w = std::min(static_cast<i32>(backBuffer_.Width()), dh);
    const i32 h = std::min(static_cast<i32>(backBuffer_.Height()), dw);
    for (i32 y = 0; y < h; ++y) {
        const u16* row = backBuffer_.Row(y);
        const i64 px = otherWay ? dw - 1 - y : y;
        // Pitches are in bytes. On a 240 x 320 panel with pitches 2 and 480, row 0 starts at 319 *
        // 480 = 153120 and steps by -480; the other way it starts at 239 * 2 = 478 and steps by
        // +480.
        i64 offset = px * xPitch + (otherWay ? 0 : static_cast<i64>(dh - 1) * yPitch);
        const i64 step = otherWay ? yPitch : -yPitch;
        for (i32 x = 0; x < w; ++x, offset += step) Put16(frame + offset, row[x]);
    }
}

// Landscape panel: a straight copy, or turned by 180 degrees the other way.
void Display::PresentStraight(u8* frame) {
    const bool otherWay = (flags_ & ScreenFlags::OtherWay) != 0;
    const i64 xPitch = xPitch_;
    const i64 yPitch = yPitch_ & ~1;
    const i32 dw = static_cast<i32>(displayWidth_);
    const i32 dh = static_cast<i32>(displayHeight_);
    const i32 w = std::min(static_cast<i32>(backBuffer_.Width()), dw);
    const i32 h = std::min(static_cast<i32>(backBuffer_.Height()), dh);
    for (i32 y = 0; y < h; ++y) {
        const u16* row = backBuffer_.Row(y);
        const i64 py = otherWay ? dh - 1 - y : y;
        const i64 px = otherWay ? dw - 1 : 0;
        // The other way starts at the last pixel: with 320 x 240 and pitches 2 and 640 that is 638
        // + 239 * 640 = 153598, and the row then runs backwards.
        i64 offset = px * xPitch + py * yPitch;
        const i64 step = otherWay ? -xPitch : xPitch;
        // A row can be copied in one go only when its pixels lie next to each other in rising
        // order; a mirrored row has step -2 and goes pixel by pixel.
        if (step == static_cast<i64>(sizeof(u16))) {
            std::memcpy(frame + offset, row, static_cast<size_t>(w) * sizeof(u16));
            continue;
        }
        for (i32 x = 0; x < w; ++x, offset += step) Put16(frame + offset, row[x]);
    }
}
