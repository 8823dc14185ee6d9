#pragma once
// An icon button that flips a checked state on every tap: its outer listener hears
// NotifyToggled with the new state, then the tap itself.
#include "engine/gfx/sprite_store.h"
#include "engine/ui/button.h"

class ToggleButton : public Button, public CommandListener {
public:
    ToggleButton(UiRoot* root, CommandListener* outer, const Rect& rect, SpriteId icon, i32 id, u32 viewFlags,
                 bool checked);

    void Draw() override;
    // The button's own taps, passed on to the outer listener.
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // Stores the state; with notify the outer listener hears NotifyToggled. Marks nothing dirty.
    void SetChecked(bool value, bool notify);
    bool IsChecked() const { return checked != 0; }

    CommandListener* outerListener;
    u8 checked;
    SpriteId icon;
};
