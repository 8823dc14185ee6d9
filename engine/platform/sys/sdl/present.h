#pragma once
// The last step of a present in the window: how often a picture may go to it, and the
// whole-number scaling of the picture into the window's own pixels where no accelerated
// renderer does it.
#include "engine/util/types.h"

namespace sys {
namespace sdl {

// Holds presents to at most one in each frame of the display: the tick count cut into
// perSecond equal parts of a second (0: no limit, the renderer waits for the display itself).
// A picture that comes too soon waits and goes when the next frame begins, so the window always
// ends on the last picture. The frame loop waits for that same frame, so that what a pass draws
// goes at once.
class PresentPacer {
public:
    explicit PresentPacer(u32 perSecond = 60) : perSecond_(perSecond) {}
    void SetLimit(u32 perSecond) { perSecond_ = perSecond; }

    // A new picture is waiting.
    void Offer() { waiting_ = true; }
    // True when the waiting picture is to go to the window now (at now, in milliseconds); it
    // then counts as gone.
    bool Due(u32 now) {
        if (!waiting_ || Refuses(now)) return false;
        waiting_ = false;
        shown_ = true;
        last_ = now;
        return true;
    }
    bool Waiting() const { return waiting_; }
    // True while the frame of now has had its picture: another waits for the next frame.
    bool Refuses(u32 now) const { return shown_ && perSecond_ != 0 && FrameOf(now) == FrameOf(last_); }
    // The first tick after now in another frame (frames of a sixtieth of a second without a
    // limit, as the loop still waits for something). The frames start anew when the tick count
    // wraps round to 0.
    u32 NextFrame(u32 now) const {
        const u64 rate = Rate();
        const u64 next = ((FrameOf(now) + 1) * 1000 + rate - 1) / rate;
        return next > 0xFFFFFFFFu ? 0 : static_cast<u32>(next);
    }

private:
    u64 Rate() const { return perSecond_ != 0 ? perSecond_ : 60; }
    u64 FrameOf(u32 tick) const { return static_cast<u64>(tick) * Rate() / 1000; }

    u32 perSecond_;
    bool waiting_ = false;
    bool shown_ = false;
    u32 last_ = 0;
};

// The window pixel of each picture colour: the window's pixel parts of the colour's red, green
// and blue together (as a packed pixel format makes them). A table of all 65536 colours would
// take 256 KB, which each frame of a window on a busy machine reads from memory again.
struct WindowColours {
    u32 red[32] = {}, green[64] = {}, blue[32] = {};
    u32 Of(u16 colour) const { return red[colour >> 11] | green[(colour >> 5) & 63] | blue[colour & 31]; }
};

// Writes the width x height picture as scale x scale blocks of 32-bit pixels at out (pitch in
// bytes between its rows), each picture pixel through colours.
void ScaleWhole(const u16* picture, i32 width, i32 height, const WindowColours& colours, i32 scale, u8* out, i32 pitch);
// The same for a window that holds the picture shown (ScaleWhole's result for it): writes only
// where the picture differs from it, and makes shown the picture. The title's moving background
// changes a few thousand pixels a frame; rewriting the whole window costs three times as much.
void ScaleChanged(const u16* picture, u16* shown, i32 width, i32 height, const WindowColours& colours, i32 scale,
                  u8* out, i32 pitch);
// The same at any scale, each changed run written into the block's first row and copied down
// (ScaleChanged's form at scales other than 2 to 4; the tests compare the two).
void ScaleChangedAnyScale(const u16* picture, u16* shown, i32 width, i32 height, const WindowColours& colours,
                          i32 scale, u8* out, i32 pitch);

}  // namespace sdl
}  // namespace sys
