/*
 * Extends the message box with a centred picture between the text and the button. Both overrides
 * call the base version first and add to its work: the measuring makes room for the sprite, the
 * drawing puts it into that room, counted up from the client's bottom edge.
 */
#include "engine/ui/picture_message_dialog.h"

#include "engine/ui/ui_root.h"

void PictureMessageDialog::MeasureClient(Size& size) {
    MessageDialog::MeasureClient(size);
    // The base call has to come first, as it sets the height that this adds to.
    size.height += TheSpriteStore.GetSize(sprite).height + kGap;
}

void PictureMessageDialog::DrawClient(const Rect& client) {
    MessageDialog::DrawClient(client);
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    const Size size = TheSpriteStore.GetSize(sprite);
    const Point anchor = TheSpriteStore.GetAnchor(sprite);
    const i32 left = client.x + client.width / 2 - size.width / 2;
    // The 26 is the button's 16 plus a gap of 10. With no title, a text 30 high and a picture 40
    // high, the client is 105 high, the picture spans 39 to 79 and the button starts at 89.
    const i32 top = client.y + client.height - size.height - 26;
    // The anchor is cancelled so that the picture itself lands at (left, top).
    TheSpriteStore.Draw(sprite, *target, left - anchor.x, top - anchor.y);
}
