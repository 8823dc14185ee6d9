#pragma once
// A pop-up list of at most five visible rows, with a scroll bar from six rows on. A tap on the
// row that took the pen down activates it and deletes the list at once.
#include "engine/ui/command_listener.h"
#include "engine/ui/popup.h"

class Image16;
class SkinnedScrollBar;

class PopupList : public Popup, public CommandListener {
public:
    static constexpr i32 kVisibleRows = 5;
    static constexpr i32 kScrollBarId = 1024;

    PopupList(UiRoot* root, const Size& rowSize, i32 rowCount, i32 highlightedRow);

    void Draw() override;
    void OnPenDown(const Point& point) override;
    void OnTap(const Point& point) override;
    void Measure(Size& size, const Rect& bounds, u32 placement) override;
    void GetMinSize(Size& size) override { size = Size(10, 10); }
    void OnPlaced(const Rect& rect) override;
    void OnClose() override {}
    // State bit 0 the pressed row, bit 1 the highlighted one.
    virtual void DrawRow(i32 row, Image16& target, const Rect& rect, u32 state) = 0;
    // Called just before the list deletes itself.
    virtual void OnRowActivated(i32 row) = 0;

    // The scroll bar's moves.
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // The bevelled row background, lit when highlighted, with a black box for the row's picture
    // at its left; gives the rectangle inside the bevel.
    static Rect DrawRowFrame(Image16& target, const Rect& rect, u32 state, i32 pictureWidth);

    // The row under a screen point (may lie outside 0..count - 1).
    i32 RowAt(const Point& point) const;

    SkinnedScrollBar* scrollBar;  // a child; null below six rows
    i32 topRow;
    i32 pressedRow;
    i32 rowCount;
    i32 highlightedRow;
    i32 rowWidth;
    i32 rowHeight;
};
