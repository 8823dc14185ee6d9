// The stock message box: a title, a text and one OK button, framed in a player's colour
// (-1 neutral). Until the UI toolkit draws it, running it only records what it was asked to
// show and ends with OK.
#pragma once

#include "engine/util/string.h"

class UiRoot;

class MessageDialog {
public:
    MessageDialog(UiRoot* root, const String& title, const String& text, int frame)
        : root_(root), title_(title), text_(text), frame_(frame) {}

    int RunModal() { return 0; }

    const String& Title() const { return title_; }
    const String& Text() const { return text_; }
    int Frame() const { return frame_; }

private:
    [[maybe_unused]] UiRoot* root_;
    String title_;
    String text_;
    [[maybe_unused]] int frame_;
};
