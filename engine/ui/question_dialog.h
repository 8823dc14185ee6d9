#pragma once
// The stock question: a message with two buttons, the first ending it with 2 (Yes), the second
// with 3 (No).
#include "engine/ui/message_dialog.h"

class QuestionDialog : public MessageDialog {
public:
    static constexpr u32 kYesText = 5;
    static constexpr u32 kNoText = 6;

    QuestionDialog(UiRoot* root, const String& title, const String& text, i32 frameStyle)
        : MessageDialog(root, title, text, frameStyle) {}

    void CreateControls() override;
};
