/*
 * Shows rows of equal height, keeps one selected and scrolls with an optional scroll bar.
 * OnPenDown selects the row under the pen, and OnTap then decides whether a second tap on it
 * activates it. The scroll position lives in firstVisible: Select and Reset pass it on to the bar,
 * and the bar reports its own moves back through OnCommand.
 */
#include "engine/ui/list_box.h"

#include "engine/platform/sys/time.h"
#include "engine/ui/scroll_bar.h"

ListBox::ListBox(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id)
    : Control(root, listener, rect, VIEW_LIST_BOX, id, VIEW_VISIBLE | VIEW_ENABLED),
      scrollBar(nullptr),
      firstVisible(0),
      selected(-1),
      lastTapTick(0),
      lastTapRow(-1) {}

i32 ListBox::VisibleRows() {
    const i32 itemHeight = GetItemHeight();
    // Counts whole rows only: a height of 100 with rows of 30 gives 3.
    return itemHeight > 0 ? height / itemHeight : 0;
}

void ListBox::AttachScrollBar(ScrollBar* bar) {
    scrollBar = bar;
    if (bar == nullptr) return;
    // The list takes over as the bar's listener, so the bar's moves arrive in OnCommand.
    bar->listener = this;
    bar->SetRange(GetItemCount(), VisibleRows());
    bar->SetPos(firstVisible);
}

void ListBox::Reset() {
    firstVisible = 0;
    if (scrollBar != nullptr) {
        scrollBar->SetRange(GetItemCount(), VisibleRows());
        scrollBar->SetPos(0);
        scrollBar->dirty = 1;
    }
    selected = GetItemCount() > 0 ? 0 : -1;
    // Sent even when the selected number stays the same, unlike in Select.
    Notify(NotifySelectionChanged, selected);
    dirty = 1;
}

void ListBox::Select(i32 row, bool notify) {
    if (row == selected) return;
    selected = row;
    // The listener hears of the row before the list scrolls to it, so firstVisible still holds the
    // old position during the call.
    if (notify) Notify(NotifySelectionChanged, row);
    if (row != -1) {
        const i32 rows = VisibleRows();
        i32 first = firstVisible;
        if (row < firstVisible) {
            first = row;
        } else if (row > firstVisible + rows - 1) {
            // Scrolls just far enough to make the row the last one shown: with 5 rows visible from
            // 0, row 7 gives 3, showing 3 to 7.
            first = row - rows + 1;
        }
        if (first != firstVisible) {
            firstVisible = first;
            if (scrollBar != nullptr) {
                scrollBar->SetPos(first);
                scrollBar->dirty = 1;
            }
        }
    }
    dirty = 1;
}

void ListBox::SelectNext() {
    if (selected + 1 < GetItemCount()) Select(selected + 1, true);
}

void ListBox::SelectPrev() {
    if (selected > 0) Select(selected - 1, true);
}

i32 ListBox::RowAt(const Point& screen) {
    const i32 itemHeight = GetItemHeight();
    if (itemHeight <= 0) return firstVisible;
    const u32 offset = static_cast<u32>(screen.y - GetScreenPos().y);
    return firstVisible + static_cast<i32>(offset / static_cast<u32>(itemHeight));
}

void ListBox::OnPenDown(const Point& point) {
    const i32 row = RowAt(point);
    // A press below the last item clears the selection.
    Select(row >= 0 && row < GetItemCount() ? row : -1, true);
}

void ListBox::OnTap(const Point& point) {
    (void)point;
    if (listener == nullptr) return;
    const u32 now = sys::TickCount();
    // Both taps must fall on the same row: quick taps on rows 2 and 3 activate neither. Activation
    // clears the remembered tap, so a third quick tap starts a new pair.
    if (lastTapTick != 0 && lastTapTick < now && now - lastTapTick < kDoubleTapMs && selected != -1 &&
        selected == lastTapRow) {
        lastTapTick = 0;
        lastTapRow = -1;
        Notify(NotifyItemActivated, selected);
    } else {
        lastTapTick = now;
        lastTapRow = selected;
    }
}

void ListBox::OnCommand(Control* sender, i32 code, i32 value) {
    (void)sender;
    (void)code;
    // The scroll bar codes carry the new position as their value, so the code itself does not
    // matter here.
    firstVisible = value;
}

void ListBox::Draw() {
    const Rect r = GetScreenRect();
    DrawBackground(r);
    const i32 itemHeight = GetItemHeight();
    if (itemHeight <= 0) return;
    const i32 count = GetItemCount();
    i32 end = firstVisible + VisibleRows();
    // Keeps a list shorter than its box from drawing items that do not exist.
    if (end > count) end = count;
    Rect row(r.x, r.y, r.width, itemHeight);
    for (i32 i = firstVisible; i < end; ++i) {
        DrawItem(i, i == selected, row);
        row.y += itemHeight;
    }
}
