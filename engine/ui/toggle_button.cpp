/*
 * Stands between its own button base and the outer listener, so a tap has already flipped the
 * state by the time it is passed on.
 */
#include "engine/ui/toggle_button.h"

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/ui/ui_root.h"

ToggleButton::ToggleButton(UiRoot* root, CommandListener* outer, const Rect& rect, SpriteId icon_, i32 id,
                           u32 viewFlags, bool checked_)
    : Button(root, nullptr, rect, id, viewFlags), outerListener(outer), checked(checked_ ? 1 : 0), icon(icon_) {
    // Button is constructed before the CommandListener base, so it gets null and is pointed here
    // only once both exist.
    listener = this;
}

void ToggleButton::Draw() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    Rect r = GetScreenRect();
    DrawIconButton(*target, r, DrawStateBits() | (checked != 0 ? u32(DRAW_HIGHLIGHTED) : 0u), icon);
    r.Inflate(1);
    target->FrameRect(r, 0x0000);
}

void ToggleButton::SetChecked(bool value, bool notify) {
    checked = value ? 1 : 0;
    if (notify && outerListener != nullptr) outerListener->OnCommand(this, NotifyToggled, checked);
}

void ToggleButton::OnCommand(Control* sender, i32 code, i32 value) {
    if (code == NotifyTap) {
        // NotifyToggled goes out inside this call, ahead of the tap below; a listener asking
        // IsChecked during either one gets the new state.
        SetChecked(checked == 0, true);
        dirty = 1;
    }
    if (outerListener != nullptr) outerListener->OnCommand(sender, code, value);
}
