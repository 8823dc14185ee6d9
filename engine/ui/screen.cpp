/*
 * Creates a view sized to the back buffer, read once at construction.
 */
#include "engine/ui/screen.h"

#include "engine/gfx/image16.h"
#include "engine/ui/ui_root.h"

namespace {
// A free function, because the base class needs the rectangle before the screen's own members
// exist. Without a root or back buffer the screen is empty.
Rect FullScreen(UiRoot* root) {
    const Image16* back = root != nullptr ? root->BackBuffer() : nullptr;
    if (back == nullptr) return Rect(0, 0, 0, 0);
    return Rect(0, 0, static_cast<i32>(back->Width()), static_cast<i32>(back->Height()));
}
}  // namespace

Screen::Screen(UiRoot* root) : View(root, FullScreen(root), VIEW_PLAIN, 0, VIEW_VISIBLE | VIEW_ENABLED) {}
