/*
 * Records what the frame loop delivers and paints a picture that can be checked pixel by pixel.
 * DemoHandler stores each event before running a callback or forwarding it, so a callback already
 * sees its own event in the records.
 */
#include "support/engine/demo_frame.h"

#include "engine/gfx/image16.h"
#include "engine/ui/ui_root.h"

void DemoHandler::Update(const Fixed& elapsed) {
    updates.push_back(elapsed.Raw());
    if (onUpdate) onUpdate();
    if (forward) forward->Update(elapsed);
}

void DemoHandler::OnKeyDown(HardwareButton button) {
    keys.push_back({true, button});
    if (onKeyDown) onKeyDown(button);
    if (forward) forward->OnKeyDown(button);
}

void DemoHandler::OnKeyUp(HardwareButton button) {
    keys.push_back({false, button});
    if (forward) forward->OnKeyUp(button);
}

DemoView::DemoView(UiRoot* root, const Rect& rect) : View(root, rect, VIEW_PLAIN, 1, VIEW_VISIBLE | VIEW_ENABLED) {}

void DemoView::Draw() {
    // Counts calls, including those that paint nothing because there is no target or the view is
    // not dirty.
    ++draws;
    Image16* target = root->BackBuffer();
    if (target != nullptr && dirty != 0) DrawTestPicture(*target);
}

// Wraps to 16 bits; (0, 0) gives 0x5A5A, (1, 0) gives 0x5B7D and (0, 1) gives 0x865B.
u16 TestColour(i32 x, i32 y) { return static_cast<u16>((x * 0x0123 + y * 0x2C01 + 0x5A5A) & 0xFFFF); }

void DrawTestPicture(Image16& image) {
    for (i32 y = 0; y < static_cast<i32>(image.Height()); ++y) {
        for (i32 x = 0; x < static_cast<i32>(image.Width()); ++x) image.At(x, y) = TestColour(x, y);
    }
}
