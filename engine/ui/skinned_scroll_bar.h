#pragma once
// The scroll bar in the game's look: a darkened track, a bevelled thumb and raised arrows.
#include "engine/gfx/sprite_store.h"
#include "engine/ui/scroll_bar.h"

class SkinnedScrollBar : public ScrollBar {
public:
    static constexpr SpriteId kArrowIcons[4] = {65, 66, 67, 68};  // up, down, left, right

    SkinnedScrollBar(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, u32 flags);

    void DrawPart(i32 part, const Rect& rect, u32 state) override;
    i32 GetArrowSize() override { return 10; }
};
