#pragma once
// A row of equal-width tabs drawn by a subclass; its owner may disable single tabs. A tap on
// another tab selects it, a tap on the selected one reports a plain tap.
#include "engine/ui/control.h"

class TabBar : public Control {
public:
    TabBar(UiRoot* root, CommandListener* listener, const Rect& rect, i32 tabCount, i32 id);
    ~TabBar() override;

    void Draw() override;
    void OnPenDown(const Point& point) override;
    void OnPenUp(const Point& point) override;
    void OnPenMove(const Point& point) override;
    virtual void DrawTab(i32 index, u32 state, const Rect& rect) = 0;

    // The tab under the local point, -1 outside the bar; the tab count itself in the pixels
    // left over at the right end.
    i32 TabAt(const Point& local) const;
    bool IsTabEnabled(i32 tab) const { return tab >= 0 && tab < tabCount && tabEnabled[tab] != 0; }

    i32* tabEnabled;  // one flag per tab, all 1 at first
    u32 tabWidth;
    i32 tabCount;
    i32 selectedTab;
    i32 hotTab;
    i32 pressedTab;
};
