#pragma once
// Buttons with an icon on the game's faces: flat (IconButton) or raised (RaisedIconButton).
#include "engine/gfx/sprite_store.h"
#include "engine/ui/button.h"

class IconButton : public Button {
public:
    IconButton(UiRoot* root, CommandListener* listener, const Rect& rect, SpriteId icon, i32 id, u32 viewFlags);

    void Draw() override;

    SpriteId icon;
};

class RaisedIconButton : public Button {
public:
    RaisedIconButton(UiRoot* root, CommandListener* listener, const Rect& rect, SpriteId icon, i32 id, u32 viewFlags);

    void Draw() override;

    SpriteId icon;
};
