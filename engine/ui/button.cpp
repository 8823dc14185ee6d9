/*
 * Turns pen events into a pressed look and tap notifications. Pen-down, move and up only change
 * the pressed bit and mark the button dirty, while OnTap times the taps by the current clock and
 * tells the listener. Painters get the result through DrawStateBits.
 */
#include "engine/ui/button.h"

#include "engine/gfx/painters.h"
#include "engine/platform/sys/time.h"

Button::Button(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, u32 viewFlags)
    : Control(root, listener, rect, VIEW_BUTTON, id, viewFlags), state(0), lastTapTick(0) {}

void Button::OnPenDown(const Point& point) {
    (void)point;
    state |= DRAW_PRESSED;
    dirty = 1;
}

void Button::OnPenMove(const Point& point) {
    // Sliding off the button releases it and sliding back presses it again; it turns dirty only
    // when the bit changes.
    const u32 pressed = GetScreenRect().Contains(point) ? u32(DRAW_PRESSED) : 0u;
    if ((state & DRAW_PRESSED) != pressed) {
        state = (state & ~DRAW_PRESSED) | pressed;
        dirty = 1;
    }
}

void Button::OnPenUp(const Point& point) {
    (void)point;
    if ((state & DRAW_PRESSED) != 0) {
        state &= ~DRAW_PRESSED;
        dirty = 1;
    }
}

void Button::OnTap(const Point& point) {
    (void)point;
    // A button disabled while the pen was on it sends nothing.
    if (listener == nullptr || !IsEnabled()) return;
    const u32 now = sys::TickCount();
    // Taps at ticks 1000, 1300 and 1500 send tap, double tap, tap: the double tap zeroes
    // lastTapTick, so the third starts afresh. A gap of exactly 500 ms, or a tick counter that has
    // wrapped, gives a plain tap.
    if (lastTapTick != 0 && lastTapTick < now && now - lastTapTick < kDoubleTapMs) {
        lastTapTick = 0;
        Notify(NotifyDoubleTap, 0);
    } else {
        lastTapTick = now;
        Notify(NotifyTap, 0);
    }
}

// The disabled bit is added on reading and not stored, so it follows IsEnabled at once.
u32 Button::DrawStateBits() const { return IsEnabled() ? state : (state | DRAW_DISABLED); }
