/*
 * Paints each part of the scroll bar onto the back buffer, from tiles for the track and thumb and
 * from icons for the arrows. Black outlines lie one pixel outside the track and the thumb, so the
 * arrows give up a pixel on the side facing them. The pressed state changes only the arrows; a
 * dragged thumb looks like a resting one.
 */
#include "engine/ui/skinned_scroll_bar.h"

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/ui/ui_root.h"

SkinnedScrollBar::SkinnedScrollBar(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, u32 flags)
    : ScrollBar(root, listener, rect, id, flags) {}

void SkinnedScrollBar::DrawPart(i32 part, const Rect& rect, u32 state) {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    Rect outline = rect;
    // Grown by one so that the outline takes nothing from the part itself, but it does touch the
    // pixels around it.
    outline.Inflate(1);
    Rect r = rect;
    switch (part) {
        case ScrollPartTrack:
            TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, rect);
            target->Darken50(rect);
            target->FrameRect(outline, 0x0000);
            break;
        case ScrollPartThumb:
            // A disabled bar's thumb gets the track's tile, without the darkening, so only its
            // bevel and outline make it stand out.
            TheSpriteStore.FillRect(IsEnabled() ? painter_sprites::kFaceTile : painter_sprites::kBackgroundTile,
                                    *target, rect);
            DrawBevel(*target, rect, 0);
            target->FrameRect(outline, 0x0000);
            break;
        case ScrollPartUp:
            // The last row is left to the outline of the track below: an arrow of 15 by 15 gets a
            // button 14 high. The other three arrows do the same on their own inner side.
            r.height -= 1;
            DrawRaisedIconButton(*target, r, state, kArrowIcons[0]);
            break;
        case ScrollPartDown:
            r.y += 1;
            r.height -= 1;
            DrawRaisedIconButton(*target, r, state, kArrowIcons[1]);
            break;
        case ScrollPartLeft:
            r.width -= 1;
            DrawRaisedIconButton(*target, r, state, kArrowIcons[2]);
            break;
        case ScrollPartRight:
            r.x += 1;
            r.width -= 1;
            DrawRaisedIconButton(*target, r, state, kArrowIcons[3]);
            break;
        default: break;
    }
}
