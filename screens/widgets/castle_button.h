#pragma once
// A button showing a castle's picture (with a mark when it cannot build today); disabled and
// drawn empty while no castle is set. Give it null before the castle it shows is deleted.
#include "engine/gfx/sprite_store.h"
#include "engine/ui/button.h"

class Castle;

class CastleButton : public Button {
public:
    static constexpr SpriteId kNoCastle = 121;
    static constexpr SpriteId kBuiltToday = 118;

    CastleButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id);

    void Draw() override;
    // Stores the castle, marks the button dirty; enabled exactly while a castle is set.
    void SetCastle(Castle* value);
    Castle* GetCastle() const { return castle; }

    // The castle's picture: 700 + 6 x size class + faction.
    static SpriteId PictureOf(const Castle* castle);

    Castle* castle;
};
