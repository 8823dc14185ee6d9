/*
 * Tracks a pen press over a row of tabs and reports the result when the pen is lifted. pressedTab
 * holds the tab that took the pen down, hotTab is that tab only while the pen is over it, and
 * selectedTab changes only on a release over the pressed tab. Pen points arrive in screen
 * coordinates and are made local before TabAt is asked.
 */
#include "engine/ui/tab_bar.h"

#include "engine/gfx/painters.h"

TabBar::TabBar(UiRoot* root, CommandListener* listener, const Rect& rect, i32 tabCount_, i32 id)
    : Control(root, listener, rect, VIEW_TAB_BAR, id, VIEW_VISIBLE | VIEW_ENABLED),
      tabEnabled(nullptr),
      tabWidth(0),
      tabCount(tabCount_ < 1 ? 1 : tabCount_),
      selectedTab(0),
      hotTab(-1),
      pressedTab(-1) {
    // The count was raised to at least 1 above, so neither this array nor the division below meets
    // a zero. The bar owns the array.
    tabEnabled = new i32[static_cast<u32>(tabCount)];
    for (i32 i = 0; i < tabCount; ++i) tabEnabled[i] = 1;
    // Rounded down: 100 pixels for 3 tabs give 33 each and leave one over at the right.
    tabWidth = static_cast<u32>(rect.width > 0 ? rect.width : 0) / static_cast<u32>(tabCount);
}

TabBar::~TabBar() { delete[] tabEnabled; }

i32 TabBar::TabAt(const Point& local) const {
    // A bar narrower than its tab count has a tabWidth of 0 and no tab to hit, which also avoids
    // dividing by zero.
    if (local.x < 0 || local.y < 0 || local.x >= width || local.y >= height || tabWidth == 0) return -1;
    return static_cast<i32>(static_cast<u32>(local.x) / tabWidth);
}

void TabBar::OnPenDown(const Point& point) {
    const Point origin = GetScreenPos();
    const i32 tab = TabAt(Point(point.x - origin.x, point.y - origin.y));
    // Also refuses -1 and the leftover pixels, whose index is past the last tab. pressedTab then
    // stays -1, and the release does nothing.
    if (IsTabEnabled(tab)) {
        pressedTab = tab;
        hotTab = tab;
    }
    dirty = 1;
}

void TabBar::OnPenMove(const Point& point) {
    const Point origin = GetScreenPos();
    const i32 tab = TabAt(Point(point.x - origin.x, point.y - origin.y));
    if (tab != hotTab) dirty = 1;
    // Sliding off the pressed tab turns its pressed look off, and sliding back turns it on again;
    // other tabs never light up.
    hotTab = (tab == pressedTab) ? tab : -1;
}

void TabBar::OnPenUp(const Point& point) {
    if (pressedTab == -1) return;
    const Point origin = GetScreenPos();
    const i32 tab = TabAt(Point(point.x - origin.x, point.y - origin.y));
    const i32 pressed = pressedTab;
    // The press is cleared before the listener is called, so the handler finds the bar at rest,
    // with selectedTab already updated.
    pressedTab = -1;
    hotTab = -1;
    dirty = 1;
    if (tab != pressed) return;
    if (tab == selectedTab) {
        Notify(NotifyTap, tab);
    } else {
        selectedTab = tab;
        Notify(NotifyTabChanged, tab);
    }
}

void TabBar::Draw() {
    const Point origin = GetScreenPos();
    Rect r(origin.x, origin.y, static_cast<i32>(tabWidth), height);
    for (i32 i = 0; i < tabCount; ++i) {
        u32 state = 0;
        // The pressed look follows hotTab, not pressedTab, so it shows whether lifting the pen now
        // would count.
        if (i == hotTab) state |= DRAW_PRESSED;
        if (i == selectedTab) state |= DRAW_HIGHLIGHTED;
        if (tabEnabled[i] == 0) state |= DRAW_DISABLED;
        DrawTab(i, state, r);
        r.x += static_cast<i32>(tabWidth);
    }
}
