#pragma once
// What the Application drives: the game's update once per ticked frame, and the buttons that no
// window or screen handled.
#include "engine/platform/input_event.h"
#include "engine/util/fixed.h"

class FrameHandler {
public:
    virtual ~FrameHandler() = default;
    virtual void Update(const Fixed& elapsed) = 0;
    virtual void OnKeyDown(HardwareButton button) = 0;
    virtual void OnKeyUp(HardwareButton button) = 0;
};
