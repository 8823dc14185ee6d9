/*
 * Paints a labelled button straight into the root's back buffer, and marks itself for presenting
 * only when its enabled state really flips.
 */
#include "engine/ui/text_button.h"

#include "engine/gfx/painters.h"
#include "engine/ui/ui_root.h"

TextButton::TextButton(UiRoot* root, CommandListener* listener, const Rect& rect, u32 text_, i32 id, u32 viewFlags)
    : Button(root, listener, rect, id, viewFlags), text(text_) {}

void TextButton::Draw() {
    if (root == nullptr || root->BackBuffer() == nullptr) return;
    DrawTextButton(*root->BackBuffer(), GetScreenRect(), DrawStateBits(), text);
}

void TextButton::SetEnabled(bool value) {
    const u8 flag = value ? 1 : 0;
    // Setting the state it already has leaves dirty alone.
    if (enabled == flag) return;
    enabled = flag;
    dirty = 1;
}
