#pragma once
// A pop-up in a window frame of a player's colour (-1 neutral) around a client area that a
// subclass measures and draws: the base of the quick-information pop-ups.
#include "engine/ui/popup.h"

class FramedPopup : public Popup {
public:
    static constexpr i32 kBorder = 8;

    FramedPopup(UiRoot* root, i32 frameStyle);

    void Draw() override;
    // The client size plus the frame.
    void Measure(Size& size, const Rect& bounds, u32 placement) override;
    void GetMinSize(Size& size) override { size = Size(80, 40); }
    virtual void DrawClient(const Rect& client) = 0;
    virtual void MeasureClient(Size& size) = 0;

    i32 frameStyle;
};
