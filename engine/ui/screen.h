#pragma once
// A view that covers the whole display and may take the hardware buttons.
#include "engine/platform/input_event.h"
#include "engine/ui/view.h"

class Screen : public View {
public:
    // The back buffer's size at the origin, visible and enabled.
    explicit Screen(UiRoot* root);

    // True when the screen used the button.
    virtual bool OnKeyDown(HardwareButton button) {
        (void)button;
        return false;
    }
    virtual bool OnKeyUp(HardwareButton button) {
        (void)button;
        return false;
    }

    bool DispatchKeyDown(HardwareButton button) { return OnKeyDown(button); }
    bool DispatchKeyUp(HardwareButton button) { return OnKeyUp(button); }
};
