#pragma once
// A tab bar whose tabs are icon buttons, one icon per tab in order.
#include "engine/gfx/sprite_store.h"
#include "engine/ui/tab_bar.h"

class IconTabBar : public TabBar {
public:
    IconTabBar(UiRoot* root, CommandListener* listener, const Rect& rect, i32 tabCount, i32 id);

    void DrawTab(i32 index, u32 state, const Rect& rect) override;
    void AddIcon(SpriteId icon) { icons.Append(icon); }

    Array<SpriteId> icons;
};
