/*
 * Paints a tiled, bevelled and darkened panel into the root's back buffer, or nothing when there
 * is no root or buffer.
 */
#include "engine/ui/frame_panel.h"

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/ui/ui_root.h"

FramePanel::FramePanel(UiRoot* root, const Rect& rect) : Control(root, nullptr, rect, VIEW_PLAIN, 0, VIEW_VISIBLE) {}

void FramePanel::Draw() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, r);
    DrawBevel(*target, r, 0);
    // Comes last, so that the bevel is darkened along with the tile.
    target->Darken75(r);
}
