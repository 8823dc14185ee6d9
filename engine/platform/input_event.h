#pragma once
// One stylus or button event in the coordinates and directions of the landscape back buffer.
#include "engine/util/types.h"

enum HardwareButton : i32 {
    BTN_NONE = -1,
    BTN_ENTER = 0,
    BTN_UP = 1,
    BTN_DOWN = 2,
    BTN_LEFT = 3,
    BTN_RIGHT = 4,
    BTN_PROG1 = 5,
    BTN_PROG2 = 6,
    BTN_PROG3 = 7,
    BTN_PROG4 = 8,
    BTN_PROG5 = 9,
    BTN_PROG6 = 10,
};
constexpr i32 kHardwareButtonCount = 11;

enum InputEventType : u32 {
    EVENT_PEN_MOVE = 1,
    EVENT_PEN_DOWN = 2,
    EVENT_PEN_UP = 3,
    EVENT_BUTTON_DOWN = 4,
    EVENT_BUTTON_UP = 5,
    EVENT_PEN_CANCEL = 6,  // the stroke ended without a pen-up: no tap
};

struct InputEvent {
    struct PenPoint {
        i16 x;
        i16 y;
    };

    u32 type = 0;
    union {
        PenPoint pen;  // pen events: back-buffer pixel
        i32 button;    // button events: a HardwareButton
    };

    InputEvent() : button(0) {}

    static InputEvent Pen(u32 type, i16 x, i16 y) {
        InputEvent e;
        e.type = type;
        e.pen.x = x;
        e.pen.y = y;
        return e;
    }
    static InputEvent Button(u32 type, i32 button) {
        InputEvent e;
        e.type = type;
        e.button = button;
        return e;
    }
    bool IsPen() const { return type >= EVENT_PEN_MOVE && type <= EVENT_PEN_UP; }
};

static_assert(sizeof(InputEvent) == 8, "an input event is 8 bytes");
