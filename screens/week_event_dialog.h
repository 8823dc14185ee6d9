// Announces a new week or month to a human player at the start of his turn: up to four lines
// and an OK button. It changes nothing.
#pragma once

#include "engine/ui/dialog.h"
#include "engine/util/string.h"
#include "world/week_event.h"

class WeekEventDialog : public Dialog {
public:
    static constexpr i32 kClientWidth = 150;

    WeekEventDialog(UiRoot* root, i32 frameStyle, const WeekEvent& event);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    String line1, line2, line3, line4;
    u8 monthStart;
    i32 kind;
    i32 creature;
};
