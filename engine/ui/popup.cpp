/*
 * Places a pop-up beside a point and shows or hides it. PlaceNear asks the subclass for its size,
 * narrows the bounds to the side of the point that the flags name, aligns the pop-up there and
 * pushes it back inside the bounds. Subclasses join in through Measure, GetMinSize, OnPlaced and
 * OnClose.
 */
#include "engine/ui/popup.h"

Popup::Popup(UiRoot* root) : View(root, Rect(0, 0, 0, 0), VIEW_PLAIN, 0, VIEW_ENABLED) {}

void Popup::PlaceNear(const Point& point, const Rect& bounds, u32 placement) {
    Size size;
    Measure(size, bounds, placement);
    Size minimum;
    GetMinSize(minimum);
    if (minimum.width > size.width) size.width = minimum.width;
    if (minimum.height > size.height) size.height = minimum.height;

    // For left and above the area ends at the point, so its far edge is the one aligned to. For
    // right and below only the near edge moves; the area may reach past the bounds, which the
    // clamping below makes good.
    Rect area = bounds;
    if ((placement & PlaceLeft) != 0) {
        area.width = point.x - bounds.x;
    } else if ((placement & PlaceRight) != 0) {
        area.x = point.x;
    }
    if ((placement & PlaceAbove) != 0) {
        area.height = point.y - bounds.y;
    } else if ((placement & PlaceBelow) != 0) {
        area.y = point.y;
    }

    u32 align = 0;
    if ((placement & PlaceBelow) != 0)
        align |= ALIGN_TOP;
    else if ((placement & PlaceAbove) != 0)
        align |= ALIGN_BOTTOM;
    if ((placement & PlaceRight) != 0)
        align |= ALIGN_LEFT;
    else if ((placement & PlaceLeft) != 0)
        align |= ALIGN_RIGHT;
    Rect r = Rect::Align(size, area, align);

    // In bounds 240 wide from 0, a pop-up 80 wide placed right of x = 200 would end at 280 and is
    // moved to 160, covering the point. One larger than the bounds still sticks out on one side.
    if (r.x < bounds.x) {
        r.x = bounds.x;
    } else if (r.x + r.width > bounds.x + bounds.width) {
        r.x = bounds.x + bounds.width - r.width;
    }
    if (r.y < bounds.y) {
        r.y = bounds.y;
    } else if (r.y + r.height > bounds.y + bounds.height) {
        r.y = bounds.y + bounds.height - r.height;
    }

    x = r.x;
    y = r.y;
    width = r.width;
    height = r.height;
    // The final rectangle is already stored here, so a subclass can lay out its children from it
    // before the pop-up becomes visible.
    OnPlaced(r);
    dirty = 1;
    visible = 1;
}

// OnClose runs while the pop-up still counts as visible.
void Popup::Close() {
    OnClose();
    dirty = 1;
    visible = 0;
}
