#pragma once
// The screen: owns the BackBuffer, the one landscape RGB565 picture everything is drawn into,
// and copies it to the panel on every present, turned to fit the panel (or hands it as it is to
// a window that shows it upright).
#include "engine/gfx/image16.h"
#include "engine/platform/window.h"
#include "engine/util/rect.h"
#include "engine/util/size.h"
#include "engine/util/types.h"

class Display : public FocusSink {
public:
    Display() = default;
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Opens the display for the window and builds the back buffer; false when it cannot be
    // opened.
    bool Open(const Size& screen, u32 flags);
    // Copies the whole back buffer to the panel (the rect is not used). Nothing is written while
    // the display is suspended.
    void Present(const Rect& changed);
    void Close();

    void OnFocusLost() override;
    void OnFocusGained() override;
    void OnPaint(void* paintToken) override;

    Image16& BackBuffer() { return backBuffer_; }
    const Image16& BackBuffer() const { return backBuffer_; }
    Size BackBufferSize() const { return backBufferSize_; }
    bool IsOpen() const { return open_; }
    bool IsSuspended() const { return suspended_; }
    bool IsVga() const { return vga_; }
    u32 DisplayWidth() const { return displayWidth_; }
    u32 DisplayHeight() const { return displayHeight_; }

private:
    void PresentDoubled(u8* frame);
    void PresentTurned(u8* frame);
    void PresentStraight(u8* frame);

    u32 displayWidth_ = 0;
    u32 displayHeight_ = 0;
    i32 xPitch_ = 0;
    i32 yPitch_ = 0;
    i32 bitsPerPixel_ = 0;
    u32 format_ = 0;
    bool vga_ = false;
    u8* rawFrame_ = nullptr;
    Image16 backBuffer_;
    Size backBufferSize_;
    u32 flags_ = 0;
    bool open_ = false;
    bool suspended_ = false;
};
