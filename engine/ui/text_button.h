#pragma once
// A button with a language text as its label on the game's button face.
#include "engine/ui/button.h"

class TextButton : public Button {
public:
    TextButton(UiRoot* root, CommandListener* listener, const Rect& rect, u32 text, i32 id, u32 viewFlags);

    void Draw() override;
    // Enables or disables the button, marking it dirty when that changes.
    void SetEnabled(bool value);

    u32 text;  // language text number; 0 draws the face without a label
};
