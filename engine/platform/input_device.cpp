/*
 * Translates raw keys and panel positions into the buttons and pixels of the landscape picture and
 * queues them in the ring. The flags and screen size given to Open decide the turn, and MapKey and
 * QueuePen must apply the same one, so that a direction key and a stroke in that direction agree.
 * Button state is kept beside the ring to pair each press with one release.
 */
#include "engine/platform/input_device.h"

#include "engine/platform/screen_flags.h"

InputDevice::InputDevice() : keys_(), buttonsDown_() {}

InputDevice::~InputDevice() { Close(); }

bool InputDevice::Open(const Size& screen, u32 flags) {
    flags_ = flags;
    screenWidth_ = screen.width;
    screenHeight_ = screen.height;
    if (!sys::OpenInput()) return false;
    open_ = true;
    // If the query fails, an empty table replaces whatever it may have left in keys_.
    if (!sys::GetDefaultKeys(&keys_)) keys_ = sys::DefaultKeys();
    if ((flags_ & ScreenFlags::Rotate) != 0) {
        // The last pixel on the panel axis that a turned picture runs against. For a 240 x 320
        // portrait panel it is 319, or 239 with OtherWay; QueuePen does not use it on a landscape
        // panel.
        const bool widthAxis = (flags_ & (ScreenFlags::Landscape | ScreenFlags::OtherWay)) != 0;
        extent_ = static_cast<i16>((widthAxis ? screenWidth_ : screenHeight_) - 1);
    }
    return true;
}

void InputDevice::Close() {
    if (open_) sys::CloseInput();
    open_ = false;
    ring_.Clear();
}

HardwareButton InputDevice::MapKey(i16 key) const {
    if (key == sys::kVkReturn) return BTN_ENTER;
    if (key == sys::kVkRButton) return rightButton_;
    const bool otherWay = (flags_ & ScreenFlags::OtherWay) != 0;
    // A landscape panel shows the picture straight (or upside down), and its keys already
    // point the picture's way; on a portrait panel they turn with the picture.
    const bool straight = (flags_ & ScreenFlags::Landscape) != 0 || (flags_ & ScreenFlags::Rotate) == 0;
    // Matches QueuePen's turn: on a portrait panel moving up lowers py, which raises x = extent_ -
    // py, hence right; with OtherWay x = py falls, hence left.
    if (key == keys_.keys[sys::kKeyUp].virtualKey) return straight ? BTN_UP : (otherWay ? BTN_LEFT : BTN_RIGHT);
    if (key == keys_.keys[sys::kKeyDown].virtualKey) return straight ? BTN_DOWN : (otherWay ? BTN_RIGHT : BTN_LEFT);
    if (key == keys_.keys[sys::kKeyLeft].virtualKey) return straight ? BTN_LEFT : (otherWay ? BTN_DOWN : BTN_UP);
    if (key == keys_.keys[sys::kKeyRight].virtualKey) return straight ? BTN_RIGHT : (otherWay ? BTN_UP : BTN_DOWN);
    if (key >= sys::kVkApp1 && key <= sys::kVkApp6)
        return static_cast<HardwareButton>(BTN_PROG1 + (key - sys::kVkApp1));
    return BTN_NONE;
}

bool InputDevice::IsButtonDown(HardwareButton button) const {
    // BTN_NONE is -1 and must be turned away before it can index the array.
    return button >= 0 && button < kHardwareButtonCount && buttonsDown_[button];
}

void InputDevice::KeyDown(i16 key) {
    const HardwareButton b = MapKey(key);
    // Only a change of state is queued, so a key that repeats while held gives a single press.
    // Keys mapped to the same button share this state.
    if (b == BTN_NONE || buttonsDown_[b]) return;
    buttonsDown_[b] = true;
    ring_.Put(InputEvent::Button(EVENT_BUTTON_DOWN, b));
}

void InputDevice::KeyUp(i16 key) {
    const HardwareButton b = MapKey(key);
    if (b == BTN_NONE || !buttonsDown_[b]) return;
    buttonsDown_[b] = false;
    ring_.Put(InputEvent::Button(EVENT_BUTTON_UP, b));
}

void InputDevice::PenMove(i32 x, i32 y) { QueuePen(EVENT_PEN_MOVE, x, y); }
void InputDevice::PenDown(i32 x, i32 y) { QueuePen(EVENT_PEN_DOWN, x, y); }
void InputDevice::PenUp(i32 x, i32 y) { QueuePen(EVENT_PEN_UP, x, y); }
// Skips QueuePen because a cancel has no position to turn; its 0, 0 is only filler.
void InputDevice::PenCancel() { ring_.Put(InputEvent::Pen(EVENT_PEN_CANCEL, 0, 0)); }

void InputDevice::QueuePen(u32 type, i32 panelX, i32 panelY) {
    // Keeps the low 16 bits as a signed number, the width an event stores, so a point left of or
    // above the panel stays negative.
    const i32 px = static_cast<i16>(panelX);
    const i32 py = static_cast<i16>(panelY);
    i32 x = px;
    i32 y = py;
    const bool otherWay = (flags_ & ScreenFlags::OtherWay) != 0;
    if ((flags_ & ScreenFlags::Rotate) != 0) {
        if ((flags_ & ScreenFlags::Landscape) != 0) {
            // Landscape panel: the picture is straight, or turned by 180 degrees.
            if (otherWay) {
                x = screenWidth_ - 1 - px;
                y = screenHeight_ - 1 - py;
            }
        } else if (otherWay) {
            // On a 240 x 320 panel, the point (10, 20) becomes (20, 229) here and (299, 10) in the
            // branch below.
            x = py;
            y = extent_ - px;
        } else {
            x = extent_ - py;
            y = px;
        }
    }
    ring_.Put(InputEvent::Pen(type, static_cast<i16>(x), static_cast<i16>(y)));
}
