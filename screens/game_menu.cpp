/*
 * Builds a column of buttons from a fixed table and ends with the id of the one pressed. End game
 * and quit first pass through a yes-or-no question, while the other ids end the dialog straight
 * away.
 */
#include "screens/game_menu.h"

#include "engine/platform/text_table.h"
#include "engine/ui/question_dialog.h"
#include "engine/ui/text_button.h"

namespace {

struct MenuButton {
    // Measured from the client's top: the last button, at 110 and 20 high, ends exactly at the
    // client height of 130.
    i32 y;
    u32 text;
    i32 id;
    bool enabled;
};

// The last button stands apart from the others.
const MenuButton kButtons[] = {
    {0, 177, GameMenuDialog::kUnused, false},  {25, 174, GameMenuDialog::kSave, true},
    {50, 178, GameMenuDialog::kEndGame, true}, {75, 179, GameMenuDialog::kQuit, true},
    {110, 180, GameMenuDialog::kClose, true},
};

}  // namespace

GameMenuDialog::GameMenuDialog(UiRoot* root) : Dialog(root, -1) {}

void GameMenuDialog::CreateControls() {
    const Rect c = GetClientRect();
    for (const MenuButton& b : kButtons) {
        // A disabled entry is still added, so it keeps its place in the column.
        const u32 flags = VIEW_VISIBLE | (b.enabled ? VIEW_ENABLED : 0u);
        AddChild(new TextButton(root, this, Rect(c.x, c.y + b.y, c.width, 20), b.text, b.id, flags));
    }
}

void GameMenuDialog::OnCommand(Control* sender, i32 code, i32 value) {
    (void)code;
    (void)value;
    if (sender == nullptr) return;
    if (sender->id == kEndGame || sender->id == kQuit) {
        QuestionDialog question(root, String(), TheTextTable.Get(sender->id == kEndGame ? 87u : 86u), -1);
        if (question.RunModal() == DialogYes) EndModal(sender->id);
        return;
    }
    EndModal(sender->id);
}
