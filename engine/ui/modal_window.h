#pragma once
// A window that its caller runs in a nested frame loop until it has a result. The caller owns
// the window (mostly a local object); its controls are its children.
#include "engine/platform/input_event.h"
#include "engine/ui/view.h"

class ModalWindow : public View {
public:
    // Empty rectangle, hidden, enabled, result -1.
    explicit ModalWindow(UiRoot* root);

    virtual void Measure(Size& size) = 0;
    virtual void CreateControls() = 0;
    // May move (or resize) the centred rectangle before it is applied.
    virtual void AdjustPlacement(Rect& rect) { (void)rect; }
    // True when the window used the button; called while it is the top modal window.
    virtual bool OnKeyDown(HardwareButton button) {
        (void)button;
        return false;
    }
    virtual bool OnKeyUp(HardwareButton button) {
        (void)button;
        return false;
    }

    // The measured size centred on the back buffer, then AdjustPlacement.
    void Center();
    // Shows the window on top of the modal stack and runs frame passes until a result is
    // stored (at least one pass) or the program quits; returns the result, -1 on quitting.
    // While the application is already quitting it returns -1 at once, showing nothing.
    i32 RunModal();
    // The running RunModal returns this after the current frame pass.
    void EndModal(i32 value) { result = value; }

    i32 result;
};
