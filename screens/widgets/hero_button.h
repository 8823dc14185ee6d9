#pragma once
// A button showing a hero's small portrait; disabled and drawn empty while no hero is set.
// Give it null before the hero it shows is deleted.
#include "engine/gfx/sprite_store.h"
#include "engine/ui/button.h"

class Hero;

class HeroButton : public Button {
public:
    static constexpr SpriteId kNoHero = 120;

    HeroButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id);

    void Draw() override;
    // Stores the hero, marks the button dirty; enabled exactly while a hero is set.
    void SetHero(Hero* value);
    Hero* GetHero() const { return hero; }

    // The hero's small portrait, or the empty picture.
    static SpriteId PortraitOf(const Hero* hero);

    Hero* hero;
};
