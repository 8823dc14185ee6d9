#pragma once
// A list of rows drawn by a subclass: a pen down selects the row under it, two quick taps on
// the selected row activate it. An attached scroll bar (a child of whatever view holds it)
// follows the first visible row and moves it.
#include "engine/ui/control.h"

class ScrollBar;

class ListBox : public Control, public CommandListener {
public:
    static constexpr u32 kDoubleTapMs = 500;

    ListBox(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id);

    void Draw() override;
    void OnPenDown(const Point& point) override;
    void OnTap(const Point& point) override;
    virtual void DrawBackground(const Rect& rect) = 0;
    virtual void DrawItem(i32 row, bool selected, const Rect& rect) = 0;
    virtual i32 GetItemHeight() = 0;
    virtual i32 GetItemCount() = 0;

    // The scroll bar's moves.
    void OnCommand(Control* sender, i32 code, i32 value) override;

    void AttachScrollBar(ScrollBar* bar);
    // After the items changed: to the top, row 0 (or -1 when empty) selected and reported.
    void Reset();
    void Select(i32 row, bool notify);
    void SelectNext();
    void SelectPrev();
    void SetFirstVisible(i32 row) { firstVisible = row; }
    i32 RowAt(const Point& screen);
    i32 VisibleRows();

    i32 Selected() const { return selected; }
    i32 FirstVisible() const { return firstVisible; }
    ScrollBar* GetScrollBar() const { return scrollBar; }

    ScrollBar* scrollBar;  // not owned
    i32 firstVisible;
    i32 selected;
    u32 lastTapTick;
    i32 lastTapRow;
};
