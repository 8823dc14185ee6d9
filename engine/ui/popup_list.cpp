/*
 * Shows a short window of rows from a longer list and lets the pen pick one. Placing the pop-up
 * measures it, then OnPlaced adds a scroll bar if the rows do not fit. From then on topRow, fed by
 * the bar's commands, decides both which rows Draw paints and which row RowAt finds. Subclasses
 * draw the rows and receive the chosen one.
 */
#include "engine/ui/popup_list.h"

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/ui_root.h"

PopupList::PopupList(UiRoot* root, const Size& rowSize, i32 rowCount_, i32 highlightedRow_)
    : Popup(root),
      scrollBar(nullptr),
      topRow(0),
      pressedRow(-1),
      rowCount(rowCount_),
      highlightedRow(highlightedRow_),
      rowWidth(rowSize.width),
      rowHeight(rowSize.height) {}

void PopupList::Measure(Size& size, const Rect& bounds, u32 placement) {
    (void)bounds;
    (void)placement;
    const i32 shown = rowCount < kVisibleRows ? rowCount : kVisibleRows;
    // The 2 is the frame's pixel on each side. The 18 adds 16 for the bar: 15 for itself and one
    // between it and the rows.
    size.width = rowWidth + (rowCount > kVisibleRows ? 18 : 2);
    size.height = (shown > 0 ? shown : 0) * rowHeight + 2;
}

void PopupList::OnPlaced(const Rect& rect) {
    if (rowCount <= kVisibleRows) return;
    // Placing the list again reuses the bar it already has.
    if (scrollBar == nullptr) {
        scrollBar = new SkinnedScrollBar(root, this, Rect(rect.width - 16, 1, 15, rect.height - 2), kScrollBarId, 0);
        AddChild(scrollBar);
    }
    // SetRange puts the bar back to 0, so the position must be set after it.
    scrollBar->SetRange(rowCount, kVisibleRows);
    // Brings the highlighted row in as the last visible one: row 9 of 12 gives topRow 5, showing
    // rows 5 to 9. Reading Pos back then takes over the bar's clamping, so topRow cannot pass the
    // last full page.
    if (highlightedRow > kVisibleRows - 1) topRow = highlightedRow - (kVisibleRows - 1);
    scrollBar->SetPos(topRow);
    topRow = scrollBar->Pos();
}

void PopupList::OnCommand(Control* sender, i32 code, i32 value) {
    (void)sender;
    (void)code;
    // The value is the bar's new position, which is already clamped and counts in rows, so it
    // serves as topRow unchanged.
    topRow = value;
    dirty = 1;
}

void PopupList::Draw() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    Rect r = GetScreenRect();
    target->FrameRect(r, 0x0000);
    r.Shrink(1);
    TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, r);
    // Rows keep their own width, which leaves the bar's column free of them.
    Rect row(r.x, r.y, rowWidth, rowHeight);
    const i32 end = topRow + kVisibleRows < rowCount ? topRow + kVisibleRows : rowCount;
    for (i32 i = topRow; i < end; ++i) {
        u32 state = 0;
        if (i == pressedRow) state |= DRAW_PRESSED;
        if (i == highlightedRow) state |= DRAW_HIGHLIGHTED;
        DrawRow(i, *target, row, state);
        row.y += rowHeight;
    }
}

i32 PopupList::RowAt(const Point& point) const {
    if (rowHeight <= 0) return -1;
    // Counts from topRow, so the same point names another row after scrolling; callers check the
    // result against rowCount.
    return topRow + (point.y - y - 3) / rowHeight;
}

void PopupList::OnPenDown(const Point& point) {
    const i32 row = RowAt(point);
    if (row >= 0 && row < rowCount) pressedRow = row;
    dirty = 1;
}

void PopupList::OnTap(const Point& point) {
    const i32 row = RowAt(point);
    // The tap must end on the row that took the pen down; sliding to another row only drops the
    // press.
    if (row >= 0 && row < rowCount && row == pressedRow) {
        // The handler must leave this list alive, because root is read right after it. A list that
        // is not the root's pop-up is not destroyed here.
        OnRowActivated(row);
        // Deletes this list: nothing may touch it afterwards.
        if (root != nullptr && root->GetPopup() == this) root->DestroyPopup();
        return;
    }
    pressedRow = -1;
}

Rect PopupList::DrawRowFrame(Image16& target, const Rect& rect, u32 state, i32 pictureWidth) {
    Rect r = rect;
    DrawBevel(target, r, 0);
    if ((state & DRAW_HIGHLIGHTED) != 0) {
        TheSpriteStore.FillRect(painter_sprites::kFaceTile, target, r);
        // The face tile covers the first bevel, so a highlighted row needs it drawn again.
        DrawBevel(target, r, 0);
    }
    r.Shrink(1);
    // The box starts 2 pixels inside the row and is 22 high whatever the row's height; a row of 26
    // gives equal margins above and below.
    target.FillRect(Rect(r.x + 1, r.y + 1, pictureWidth, 22), 0x0000);
    return r;
}
