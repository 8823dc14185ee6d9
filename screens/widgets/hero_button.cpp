/*
 * Shows a hero's portrait as a button that is enabled only while it has a hero. SetHero stores the
 * pointer and marks the button dirty; Draw later reads the hero again through that pointer.
 */
#include "screens/widgets/hero_button.h"

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/ui/ui_root.h"
#include "world/hero.h"
#include "world/hero_template.h"

HeroButton::HeroButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id)
    : Button(root, listener, rect, id, VIEW_VISIBLE), hero(nullptr) {}

SpriteId HeroButton::PortraitOf(const Hero* hero) {
    if (hero == nullptr || hero->Template() == nullptr) return kNoHero;
    return hero->Template()->portrait;
}

void HeroButton::SetHero(Hero* value) {
    hero = value;
    dirty = 1;
    enabled = value != nullptr ? 1 : 0;
}

void HeroButton::Draw() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    TheSpriteStore.Draw(PortraitOf(hero), *target, r.x, r.y);
    const u32 s = DrawStateBits();
    DrawBevel(*target, r, s);
    // Comes last so that the darkening covers both the portrait and the bevel.
    if ((s & DRAW_DISABLED) != 0) target->Darken75(r);
}
