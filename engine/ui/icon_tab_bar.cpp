/*
 * Draws each tab as an icon button, with the icon looked up by tab index.
 */
#include "engine/ui/icon_tab_bar.h"

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/ui/ui_root.h"

IconTabBar::IconTabBar(UiRoot* root, CommandListener* listener, const Rect& rect, i32 tabCount, i32 id)
    : TabBar(root, listener, rect, tabCount, id) {}

void IconTabBar::DrawTab(i32 index, u32 state, const Rect& rect) {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    // Tabs beyond the icons added get sprite id 0: with two icons, that starts at tab 2.
    const SpriteId icon = index >= 0 && static_cast<u32>(index) < icons.Count() ? icons[static_cast<u32>(index)] : 0;
    DrawIconButton(*target, rect, state, icon);
    // Done after the painter, so face and icon darken together.
    if (!IsEnabled()) target->Darken75(rect);
}
