/*
 * Keeps a scroll position and turns pen input into changes of it. Arrow taps, presses on the track
 * and thumb drags all pass through SetPos, which clamps the value and recomputes the thumb; only a
 * real change is then reported to the listener, with the new position. The arrows are child
 * buttons that report to the bar and hand their drawing back to it, so one DrawPart in a subclass
 * gives all parts their look.
 */
#include "engine/ui/scroll_bar.h"

#include "engine/gfx/painters.h"

ScrollArrow::ScrollArrow(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, u32 viewFlags,
                         ScrollBar* owner_, i32 part_)
    : Button(root, listener, rect, id, viewFlags), part(part_), owner(owner_) {}

void ScrollArrow::Draw() {
    if (owner != nullptr) owner->DrawPart(part, GetScreenRect(), DrawStateBits());
}

// Each arrow is a square as wide as the bar is thick, one at either end. Their ids, id + 1 and id
// + 2, are what OnCommand tells them apart by. The range starts empty, so the thumb fills the
// track until SetRange is called.
ScrollBar::ScrollBar(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, u32 flags_)
    : Control(root, listener, rect, VIEW_SCROLL_BAR, id, VIEW_VISIBLE | VIEW_ENABLED),
      flags(flags_),
      dragging(0),
      dragStartX(0),
      dragStartY(0),
      dragStartPos(0),
      arrowSize(0),
      trackLength(0),
      thumbOffset(0),
      thumbLength(0),
      thumbRest(0),
      total(0),
      page(0),
      position(0) {
    const i32 w = rect.width;
    const i32 h = rect.height;
    const u32 shown = VIEW_VISIBLE | VIEW_ENABLED;
    CommandListener* self = this;
    if (IsHorizontal()) {
        firstArrow = new ScrollArrow(root, self, Rect(0, 0, h, h), id + 1, shown, this, ScrollPartLeft);
        secondArrow = new ScrollArrow(root, self, Rect(w - h, 0, h, h), id + 2, shown, this, ScrollPartRight);
    } else {
        firstArrow = new ScrollArrow(root, self, Rect(0, 0, w, w), id + 1, shown, this, ScrollPartUp);
        secondArrow = new ScrollArrow(root, self, Rect(0, h - w, w, w), id + 2, shown, this, ScrollPartDown);
    }
    AddChild(firstArrow);
    AddChild(secondArrow);
    UpdateThumb();
}

// Must run after each change of size, range or position, since drawing and hit testing use the
// stored results. Offset, length and rest always add up to the track. A vertical bar of 15 by 102
// has a track of 72; with total 12 and page 5 the thumb is 30 long, and position 3 puts it at 42 *
// 3 / 7 = 18, leaving 24.
void ScrollBar::UpdateThumb() {
    arrowSize = IsHorizontal() ? height : width;
    trackLength = (IsHorizontal() ? width : height) - 2 * arrowSize;
    // A bar too short for its arrows has no track to scroll in.
    if (trackLength < 0) trackLength = 0;
    // An empty range has to leave here, before the division by total.
    if (total <= 0) {
        thumbOffset = 0;
        thumbLength = trackLength;
        thumbRest = 0;
        return;
    }
    const i32 shown = page < total ? page : total;
    // The product is taken in 64 bits so that a long track times a large page cannot overflow.
    thumbLength = static_cast<i32>(static_cast<i64>(trackLength) * (shown > 0 ? shown : 0) / total);
    // The thumb stays at least as long as an arrow so that it can be grabbed, but the track's
    // length has the last word.
    if (thumbLength < arrowSize) thumbLength = arrowSize;
    if (thumbLength > trackLength) thumbLength = trackLength;
    const i32 span = total - page;
    if (position <= 0 || span <= 0) {
        thumbOffset = 0;
    } else {
        // Scaled over the room the thumb leaves free, not the whole track, so the last position
        // puts it exactly at the end even when its length was raised to the minimum. The check on
        // span above also keeps the divisor from being zero.
        thumbOffset = static_cast<i32>(static_cast<i64>(trackLength - thumbLength) * position / span);
    }
    thumbRest = trackLength - thumbLength - thumbOffset;
}

// Goes back to position 0 without telling the listener; a caller that wants another position calls
// SetPos afterwards.
void ScrollBar::SetRange(i32 total_, i32 page_) {
    total = total_;
    page = page_;
    position = 0;
    UpdateThumb();
}

// With total 12 and page 5, a request for 9 becomes 7, and -2 becomes 0. It neither notifies nor
// marks the bar dirty: callers do both when it returns true.
bool ScrollBar::SetPos(i32 p) {
    i32 largest = total - page;
    if (largest < 0) largest = 0;
    if (p < 0) p = 0;
    if (p > largest) p = largest;
    if (total <= 0 || p == position) return false;
    position = p;
    UpdateThumb();
    return true;
}

bool ScrollBar::PageForward() {
    if (!SetPos(position + page)) return false;
    // The bar is still written to after this call, so the listener must not delete it while
    // handling the notification.
    Notify(NotifyScrollPageForward, position);
    dirty = 1;
    return true;
}

bool ScrollBar::PageBack() {
    if (!SetPos(position - page)) return false;
    Notify(NotifyScrollPageBack, position);
    dirty = 1;
    return true;
}

i32 ScrollBar::PartAt(const Point& local) const {
    // Measured from the end of the first arrow, the same origin thumbOffset uses.
    const i32 a = (IsHorizontal() ? local.x : local.y) - arrowSize;
    if (a < thumbOffset) return 0;
    if (a - thumbOffset < thumbLength) return 2;
    return 1;
}

void ScrollBar::OnPenDown(const Point& point) {
    const Point origin = GetScreenPos();
    switch (PartAt(Point(point.x - origin.x, point.y - origin.y))) {
        case 2:
            dragging = 1;
            dragStartX = point.x;
            dragStartY = point.y;
            // The drag remembers where it began, and moves are worked out from there rather than
            // from the last move, so rounding does not add up.
            dragStartPos = position;
            dirty = 1;
            break;
        case 1: PageForward(); break;
        default: PageBack(); break;
    }
}

void ScrollBar::OnPenMove(const Point& point) {
    if (dragging == 0 || trackLength <= 0) return;
    const i32 moved = IsHorizontal() ? point.x - dragStartX : point.y - dragStartY;
    // A pixel is worth total / trackLength positions: on a track of 72 with total 12, moving 18
    // pixels scrolls by 3. A pen far past the end gives a value out of range, which SetPos clamps.
    const i32 p = dragStartPos + static_cast<i32>(static_cast<i64>(moved) * total / trackLength);
    if (SetPos(p)) {
        Notify(NotifyScrollThumb, position);
        dirty = 1;
    }
}

void ScrollBar::OnPenUp(const Point& point) {
    (void)point;
    dragging = 0;
    dirty = 1;
}

void ScrollBar::OnCommand(Control* sender, i32 code, i32 value) {
    (void)code;
    (void)value;
    // Only the sender's id matters here. At either end of the range SetPos returns false, and the
    // tap on the arrow is not passed on.
    if (sender == nullptr) return;
    if (sender->id == id + 1) {
        if (SetPos(position - 1)) {
            Notify(NotifyScrollLineBack, position);
            dirty = 1;
        }
    } else if (sender->id == id + 2) {
        if (SetPos(position + 1)) {
            Notify(NotifyScrollLineForward, position);
            dirty = 1;
        }
    }
}

void ScrollBar::Draw() {
    const Rect r = GetScreenRect();
    Rect track = IsHorizontal() ? Rect(r.x + arrowSize, r.y, trackLength, r.height)
                                : Rect(r.x, r.y + arrowSize, r.width, trackLength);
    // The track goes first over its full length, since the thumb is painted on top of it.
    DrawPart(ScrollPartTrack, track, 0);
    Rect thumb = track;
    if (IsHorizontal()) {
        thumb.x += thumbOffset;
        thumb.width = thumbLength;
    } else {
        thumb.y += thumbOffset;
        thumb.height = thumbLength;
    }
    DrawPart(ScrollPartThumb, thumb, dragging != 0 ? u32(DRAW_PRESSED) : 0u);
}
