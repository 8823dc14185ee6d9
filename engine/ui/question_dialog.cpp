/*
 * Swaps the message box's single button for a pair and leaves measuring, drawing and the handling
 * of taps to the base class.
 */
#include "engine/ui/question_dialog.h"

#include "engine/ui/text_button.h"

void QuestionDialog::CreateControls() {
    const Rect c = GetClientRect();
    const i32 y = c.y + c.height - 16;
    const u32 shown = VIEW_VISIBLE | VIEW_ENABLED;
    // The buttons cover -45 to -5 and 5 to 45 around the centre, 90 pixels with a gap of 10, which
    // fits the narrowest client of 130.
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 - 45, y, kButtonWidth, kButtonHeight), kYesText,
                            DialogYes, shown));
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 + 5, y, kButtonWidth, kButtonHeight), kNoText, DialogNo,
                            shown));
}
