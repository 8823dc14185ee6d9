#pragma once
// The screen's frame buffer: opened full screen for the main window, drawn between BeginDraw
// and EndDraw, suspended while the window is in the background.
#include "engine/util/types.h"

namespace sys {

constexpr u32 kFormatLandscape = 8;  // DisplayProperties::format bit: panel wider than tall

struct DisplayProperties {
    u32 width = 0;  // pixels
    u32 height = 0;
    i32 xPitch = 0;  // bytes between horizontally adjacent pixels; may be negative
    i32 yPitch = 0;  // bytes between vertically adjacent pixels; may be negative
    i32 bitsPerPixel = 0;
    u32 format = 0;  // kFormatLandscape and others
};

// Answer of the raw frame-buffer query: pixel (0, 0) and the strides of the real panel.
struct RawFrameBuffer {
    u16 format = 0;
    u16 bitsPerPixel = 0;
    void* frame = nullptr;
    i32 xStride = 0;
    i32 yStride = 0;
    i32 width = 0;
    i32 height = 0;
};

// Hint for OpenDisplay: the engine turns its picture the other way (left-handed use), so a back
// end that shows the panel on another screen turns it back accordingly.
constexpr u32 kDisplayTurnedOtherWay = 1;

bool OpenDisplay(u32 hints);
bool GetDisplayProperties(DisplayProperties* out);
// The frame buffer's pixel (0, 0), or null (no display, or suspended).
void* BeginDraw();
void EndDraw();
bool SuspendDisplay();
bool ResumeDisplay();
void CloseDisplay();
// Answers only where the system exposes the real panel behind the display (a 480 x 640 panel).
bool QueryRawFrameBuffer(RawFrameBuffer* out);
// Told after every present, with the back buffer that was presented (width x height RGB565).
void FramePresented(const u16* backBuffer, i32 width, i32 height);
// Offered the back buffer before the panel is drawn. A back end that shows the engine's picture
// upright by itself (a desktop window) takes it as it is and answers true: the panel is then
// not drawn and FramePresented not called. False: the panel is drawn as on the handheld.
bool ShowUpright(const u16* backBuffer, i32 width, i32 height);
// Ends a ticked pass of the frame loop: waits until the display takes its next picture or input
// arrives, whichever comes first. A display without a pace of its own (headless) waits
// frameSleep milliseconds, as the handheld did.
void WaitForFrame(u32 frameSleep);

}  // namespace sys
