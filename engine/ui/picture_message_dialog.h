#pragma once
// A message with a picture under its text and one OK button.
#include "engine/gfx/sprite_store.h"
#include "engine/ui/message_dialog.h"

class PictureMessageDialog : public MessageDialog {
public:
    PictureMessageDialog(UiRoot* root, const String& title, const String& text, SpriteId sprite, i32 frameStyle)
        : MessageDialog(root, title, text, frameStyle), sprite(sprite) {}

    void DrawClient(const Rect& client) override;
    // The message's size with the picture's height and a gap added (not widened for it).
    void MeasureClient(Size& size) override;

    SpriteId sprite;
};
