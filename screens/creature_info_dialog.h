// One creature stack's statistics with a hero's modifiers, optionally offering to dismiss the
// stack (which empties it after a confirming question).
#pragma once

#include "engine/ui/dialog.h"
#include "world/stat_block.h"

struct CreatureStack;

class CreatureInfoDialog : public Dialog {
public:
    static constexpr i32 kDismissId = 100;

    CreatureInfoDialog(UiRoot* root, i32 frameStyle, CreatureStack* stack, const StatBlock& modifiers,
                       bool showDismiss);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    CreatureStack* stack;
    StatBlock modifiers;
    u8 showDismiss;
};
