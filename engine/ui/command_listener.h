#pragma once
// What controls report to their listener: the one listener operation and its codes.
#include "engine/util/types.h"

class Control;

enum NotifyCode : i32 {
    NotifyTap = 0,             // a button tap; a tab bar's selected tab tapped again (value: tab)
    NotifyDoubleTap = 1,       // a button tapped again within 500 ms
    NotifyTabChanged = 2,      // value: the new tab
    NotifyToggled = 3,         // value: the new checked state
    NotifyScrollLineBack = 4,  // scroll bars: value the new position
    NotifyScrollLineForward = 5,
    NotifyScrollPageBack = 6,
    NotifyScrollPageForward = 7,
    NotifyScrollThumb = 8,
    NotifySelectionChanged = 9,  // value: the row, -1 for none
    NotifyItemActivated = 10,    // value: the row
};

class CommandListener {
public:
    virtual ~CommandListener() = default;
    virtual void OnCommand(Control* sender, i32 code, i32 value) = 0;
};
