/*
 * Centres a window on the back buffer and blocks its caller in a nested frame loop until a result
 * other than -1 is stored. Input handled during a frame pass reaches the window's controls, whose
 * handlers call EndModal; the loop sees the value once that pass returns.
 */
#include "engine/ui/modal_window.h"

#include "engine/gfx/image16.h"
#include "engine/ui/ui_root.h"

ModalWindow::ModalWindow(UiRoot* root) : View(root, Rect(0, 0, 0, 0), VIEW_PLAIN, 0, VIEW_ENABLED), result(-1) {}

void ModalWindow::Center() {
    Size size;
    Measure(size);
    i32 screenWidth = 0;
    i32 screenHeight = 0;
    if (root != nullptr && root->BackBuffer() != nullptr) {
        screenWidth = static_cast<i32>(root->BackBuffer()->Width());
        screenHeight = static_cast<i32>(root->BackBuffer()->Height());
    }
    // Without a back buffer the screen counts as 0 by 0, so the window is centred on the origin.
    // On 240 by 320, a window of 140 by 100 lands at (50, 110).
    Rect r(screenWidth / 2 - size.width / 2, screenHeight / 2 - size.height / 2, size.width, size.height);
    AdjustPlacement(r);
    SetRect(r);
}

i32 ModalWindow::RunModal() {
    // No frame loop to run (no root or application), or one that is ending: nothing is shown.
    if (root == nullptr || root->GetApplication() == nullptr || root->IsQuitting()) return -1;
    // Placement comes before the controls, since they are laid out from the window's final
    // rectangle.
    Center();
    CreateControls();
    dirty = 1;
    visible = 1;
    // The push is matched by the PopModal after the loop, so no path may leave between them.
    root->PushModal(this);
    bool quit = false;
    do {
        // Quitting wins over a result stored in the same pass. The result is not reset before the
        // loop, so a window object serves for one run.
        if (!root->RunFramePass() || root->IsQuitting()) quit = true;
    } while (!quit && result == -1);
    root->PopModal();
    visible = 0;
    return quit ? -1 : result;
}
