// Tells the player at the device that creatures of type 30 were raised after a battle: the
// text, the cell with the exact count and OK. It changes nothing.
#pragma once

#include "engine/ui/dialog.h"

class RaisedCreaturesDialog : public Dialog {
public:
    static constexpr i32 kCreature = 30;

    RaisedCreaturesDialog(UiRoot* root, i32 frameStyle, i32 count);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    int Count() const { return count; }

    i32 count;
};
