#pragma once
// The scroll bar: a track with a thumb between two arrow buttons, over a range of `total`
// positions of which `page` are shown (for a list: rows, visible rows, first visible row).
// Positions always go through SetPos, which clamps them; no size or range divides by zero.
#include "engine/ui/button.h"

class ScrollBar;

enum ScrollBarPart : i32 {
    ScrollPartTrack = 0,
    ScrollPartThumb = 1,
    ScrollPartUp = 2,
    ScrollPartDown = 3,
    ScrollPartLeft = 4,
    ScrollPartRight = 5,
};

enum ScrollBarFlags : u32 {
    ScrollHorizontal = 1,
};

// One of the bar's two arrows; drawn by its owner.
class ScrollArrow : public Button {
public:
    ScrollArrow(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, u32 viewFlags, ScrollBar* owner,
                i32 part);

    void Draw() override;

    i32 part;
    ScrollBar* owner;
};

class ScrollBar : public Control, public CommandListener {
public:
    ScrollBar(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, u32 flags);

    void Draw() override;
    void OnPenDown(const Point& point) override;
    void OnPenUp(const Point& point) override;
    void OnPenMove(const Point& point) override;
    virtual void DrawPart(i32 part, const Rect& rect, u32 state) = 0;
    virtual i32 GetArrowSize() = 0;

    // The arrows' notifications.
    void OnCommand(Control* sender, i32 code, i32 value) override;

    void SetRange(i32 total, i32 page);
    // Clamped into 0..max(0, total - page); false when the range is empty or nothing changed.
    bool SetPos(i32 position);
    bool PageForward();
    bool PageBack();
    // 0 before the thumb, 2 on it, 1 after it (local point).
    i32 PartAt(const Point& local) const;
    void UpdateThumb();

    bool IsHorizontal() const { return (flags & ScrollHorizontal) != 0; }
    i32 Total() const { return total; }
    i32 Page() const { return page; }
    i32 Pos() const { return position; }

    u32 flags;
    u8 dragging;
    i32 dragStartX;
    i32 dragStartY;
    i32 dragStartPos;
    i32 arrowSize;
    i32 trackLength;
    i32 thumbOffset;
    i32 thumbLength;
    i32 thumbRest;
    i32 total;
    i32 page;
    i32 position;
    ScrollArrow* firstArrow;
    ScrollArrow* secondArrow;
};
