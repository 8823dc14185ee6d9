/*
 * Draws two kinds of icon button that differ only in the painter they call. Each passes the root's
 * back buffer, its screen rectangle, its state bits and its icon. Pressing and tapping stay with
 * Button.
 */
#include "engine/ui/icon_button.h"

#include "engine/gfx/painters.h"
#include "engine/ui/ui_root.h"

IconButton::IconButton(UiRoot* root, CommandListener* listener, const Rect& rect, SpriteId icon_, i32 id, u32 viewFlags)
    : Button(root, listener, rect, id, viewFlags), icon(icon_) {}

void IconButton::Draw() {
    if (root == nullptr || root->BackBuffer() == nullptr) return;
    // DrawStateBits is passed instead of the state field because it adds the disabled bit.
    DrawIconButton(*root->BackBuffer(), GetScreenRect(), DrawStateBits(), icon);
}

RaisedIconButton::RaisedIconButton(UiRoot* root, CommandListener* listener, const Rect& rect, SpriteId icon_, i32 id,
                                   u32 viewFlags)
    : Button(root, listener, rect, id, viewFlags), icon(icon_) {}

void RaisedIconButton::Draw() {
    if (root == nullptr || root->BackBuffer() == nullptr) return;
    DrawRaisedIconButton(*root->BackBuffer(), GetScreenRect(), DrawStateBits(), icon);
}
