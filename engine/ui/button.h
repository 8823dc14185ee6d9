#pragma once
// The button: pressed while the pen is down on it, a tap on every release inside, and a double
// tap when a tap follows the previous one within 500 ms. A plain Button draws nothing.
#include "engine/ui/control.h"

class Button : public Control {
public:
    static constexpr u32 kDoubleTapMs = 500;

    Button(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, u32 viewFlags);

    void OnPenDown(const Point& point) override;
    void OnPenUp(const Point& point) override;
    void OnTap(const Point& point) override;
    void OnPenMove(const Point& point) override;

    // The state bits the painters read, with the disabled bit when the button is not enabled.
    u32 DrawStateBits() const;

    u32 state;        // bit 0 pressed
    u32 lastTapTick;  // tick of the last tap that was not part of a double tap; 0 none
};
