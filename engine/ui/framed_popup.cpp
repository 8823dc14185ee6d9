#include "engine/ui/framed_popup.h"

#include "engine/gfx/painters.h"
#include "engine/ui/ui_root.h"

FramedPopup::FramedPopup(UiRoot* root, i32 frameStyle_) : Popup(root), frameStyle(frameStyle_) {}

void FramedPopup::Measure(Size& size, const Rect& bounds, u32 placement) {
    (void)bounds;
    (void)placement;
    MeasureClient(size);
    size.width += 2 * kBorder;
    size.height += 2 * kBorder;
}

void FramedPopup::Draw() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    // Drawn at its own rectangle: it is a root view or a child of a screen at the origin.
    const Rect r(x, y, width, height);
    DrawWindowFrame(*target, r, frameStyle, false);
    Rect client = r;
    client.Shrink(kBorder);
    DrawClient(client);
}
