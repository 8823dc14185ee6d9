// The small menu of a game in progress, opened from the status bar's menu button: save, end
// the game, quit, close. It changes nothing itself; the adventure screen acts on its result.
#pragma once

#include "engine/ui/dialog.h"

class GameMenuDialog : public Dialog {
public:
    // Button ids, which are also the dialog's results.
    enum : i32 { kUnused = 0, kSave = 1, kEndGame = 2, kQuit = 3, kClose = 4 };

    explicit GameMenuDialog(UiRoot* root);

    void CreateControls() override;
    void DrawClient(const Rect& client) override { (void)client; }
    void MeasureClient(Size& size) override { size = Size(120, 130); }
    // End game and quit ask first; No keeps the menu open.
    void OnCommand(Control* sender, i32 code, i32 value) override;
};
