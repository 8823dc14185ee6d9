#pragma once
// Turns the window's keys and stylus positions into InputEvents in the coordinates and
// directions of the landscape back buffer, queued in the EventRing.
#include "engine/platform/event_ring.h"
#include "engine/platform/input_event.h"
#include "engine/platform/sys/input.h"
#include "engine/platform/window.h"
#include "engine/util/size.h"
#include "engine/util/types.h"

class InputDevice : public InputSink {
public:
    InputDevice();
    ~InputDevice() override;

    bool Open(const Size& screen, u32 flags);
    // Closes input; unread events are dropped.
    void Close();
    HardwareButton MapKey(i16 virtualKey) const;
    // The hardware button the right mouse button's key stands for (BTN_NONE: none).
    void SetRightButton(HardwareButton button) { rightButton_ = button; }

    void KeyDown(i16 virtualKey) override;
    void KeyUp(i16 virtualKey) override;
    void PenMove(i32 x, i32 y) override;
    void PenDown(i32 x, i32 y) override;
    void PenUp(i32 x, i32 y) override;
    void PenCancel() override;

    EventRing& Ring() { return ring_; }
    const EventRing& Ring() const { return ring_; }
    bool IsButtonDown(HardwareButton button) const;
    bool IsOpen() const { return open_; }

private:
    void QueuePen(u32 type, i32 x, i32 y);

    sys::DefaultKeys keys_;
    HardwareButton rightButton_ = BTN_NONE;
    bool buttonsDown_[kHardwareButtonCount];
    u32 flags_ = 0;
    i16 extent_ = 0;
    i32 screenWidth_ = 0;
    i32 screenHeight_ = 0;
    bool open_ = false;
    EventRing ring_;
};
