#pragma once
// The stock message box: a title, a text and one OK button, framed in a player's colour (-1
// neutral). Built on the caller's stack, run once with RunModal, then destroyed.
#include "engine/ui/dialog.h"
#include "engine/util/string.h"

class MessageDialog : public Dialog {
public:
    static constexpr u32 kOkText = 3;
    static constexpr i32 kButtonWidth = 40;
    static constexpr i32 kButtonHeight = 15;
    static constexpr i32 kButtonRow = 15;  // height the buttons add to the client
    static constexpr i32 kGap = 10;

    MessageDialog(UiRoot* root, const String& title, const String& text, i32 frameStyle);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    // A tap on a button ends the dialog with the button's id.
    void OnCommand(Control* sender, i32 code, i32 value) override;

    const String& Title() const { return title; }
    const String& Text() const { return text; }
    i32 Frame() const { return frameStyle; }

    // The client width for a text of n characters (markup included): 130 up to 20, then a
    // pixel more for every 4 characters, at most 200.
    static i32 ClientWidthFor(u32 length);

    String title;
    String text;
};
