#pragma once
// Hardware buttons: the virtual keys the window receives and the device's default keys.
#include "engine/util/types.h"

namespace sys {

constexpr i16 kVkRButton = 12;  // the right button arrives as this key
constexpr i16 kVkReturn = 13;
constexpr i16 kVkLeft = 0x25;
constexpr i16 kVkUp = 0x26;
constexpr i16 kVkRight = 0x27;
constexpr i16 kVkDown = 0x28;
constexpr i16 kVkApp1 = 0xC1;  // application buttons 1..6 are 0xC1..0xC6
constexpr i16 kVkApp6 = 0xC6;

struct DefaultKey {
    i16 virtualKey = 0;
    i32 x = 0;  // where the key sits on the device (not used by the engine)
    i32 y = 0;
};

enum DefaultKeyIndex { kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyA, kKeyB, kKeyC, kKeyStart, kDefaultKeyCount };

struct DefaultKeys {
    DefaultKey keys[kDefaultKeyCount];
};

bool OpenInput();
void CloseInput();
// The device's keys in the order up, down, left, right, A, B, C, start.
bool GetDefaultKeys(DefaultKeys* out);

}  // namespace sys
