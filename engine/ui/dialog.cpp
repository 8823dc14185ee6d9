/*
 * Sizes and paints a modal window's frame around the client area a subclass supplies. Measure adds
 * the frame to the client size, and GetClientRect and Draw take it off again. Both place the
 * client at 10, 14, so controls and drawing line up only while these offsets agree.
 */
#include "engine/ui/dialog.h"

#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/ui/ui_root.h"

Dialog::Dialog(UiRoot* root, i32 frameStyle_) : ModalWindow(root), frameStyle(frameStyle_) {}

void Dialog::Measure(Size& size) {
    MeasureClient(size);
    size.width += kFrameWidth;
    size.height += kFrameHeight;
    if (size.width < kMinWidth) size.width = kMinWidth;
    if (size.height < kMinHeight) size.height = kMinHeight;
}

Rect Dialog::GetClientRect() {
    Size size;
    Measure(size);
    // May exceed what MeasureClient asked for: a 30 x 5 client gives 50 x 33, raised to 80 x 40,
    // which leaves 60 x 12.
    return Rect(10, 14, size.width - kFrameWidth, size.height - kFrameHeight);
}

Rect Dialog::OpaqueRect() const {
    if (visible == 0 || !TheSpriteStore.IsOpaque(painter_sprites::kBackgroundTile)) return Rect();
    return GetScreenRect();
}

void Dialog::Draw() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    DrawWindowFrame(*target, r, frameStyle, true);
    DrawClient(Rect(r.x + 10, r.y + 14, r.width - kFrameWidth, r.height - kFrameHeight));
}
