#pragma once
// A small view placed next to a point and shown over everything: the UI root's one pop-up, or
// the child of a screen.
#include "engine/ui/view.h"

// Where PlaceNear puts a pop-up relative to its point; a direction without a flag centres it
// in the bounds. Opposite flags are not combined.
enum PopupPlacement : u32 {
    PlaceBelow = 1,  // its top edge on the point
    PlaceLeft = 2,   // its right edge on the point
    PlaceAbove = 4,  // its bottom edge on the point
    PlaceRight = 8,  // its left edge on the point
};

class Popup : public View {
public:
    // Empty rectangle, hidden, enabled.
    explicit Popup(UiRoot* root);

    virtual void Measure(Size& size, const Rect& bounds, u32 placement) = 0;
    virtual void GetMinSize(Size& size) = 0;
    virtual void OnPlaced(const Rect& rect) { (void)rect; }
    virtual void OnClose() {}

    // Sizes the pop-up (the larger of measured and minimum size), aligns it beside the point,
    // clamps it into the bounds once per direction and shows it.
    void PlaceNear(const Point& point, const Rect& bounds, u32 placement);
    // Calls OnClose and hides the pop-up; whoever holds it deletes it later.
    void Close();
};
