#pragma once
// A dark bevelled background panel. It is disabled, so taps on it reach the views below.
#include "engine/ui/control.h"

class FramePanel : public Control {
public:
    FramePanel(UiRoot* root, const Rect& rect);

    void Draw() override;
};
