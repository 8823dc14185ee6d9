#include "screens/widgets/hero_popup_list.h"

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "screens/widgets/game_painters.h"
#include "screens/widgets/hero_button.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/player.h"

namespace {
constexpr Size kRowSize(150, 26);
// Left of the names and stats: the portrait box with the two bars.
constexpr i32 kPortraitBox = 45;
constexpr i32 kMaxMovementShown = 250;
constexpr i32 kMaxSpellPointsShown = 100;

i32 HeroCount(const Player* player) { return player != nullptr ? static_cast<i32>(player->Heroes().Count()) : 0; }
i32 CurrentHero(const Player* player) { return player != nullptr ? static_cast<i32>(player->CurrentHeroIndex()) : 0; }

// The rows' size: wider than usual only for stats that would not fit even in their narrowest
// form (far below zero, say).
Size RowSizeFor(const Player* player) {
    Size size = kRowSize;
    if (player == nullptr) return size;
    for (const Hero* hero : player->Heroes()) {
        i32 stats[4];
        PrimaryStatsOf(*hero, stats);
        const i32 need = 2 + kPortraitBox + MeasurePrimaryStats(stats, TheFontSet.DefaultStyle()) + 1;
        if (need > size.width) size.width = need;
    }
    return size;
}
}  // namespace

HeroPopupList::HeroPopupList(UiRoot* root, Player* player_)
    : PopupList(root, RowSizeFor(player_), HeroCount(player_), CurrentHero(player_)), player(player_) {}

Hero* HeroPopupList::HeroAt(i32 row) const { return player != nullptr ? player->Heroes().At(row) : nullptr; }

void HeroPopupList::OnRowActivated(i32 row) {
    if (Hero* hero = HeroAt(row)) player->SetCurrentHero(hero);
}

void HeroPopupList::DrawRow(i32 row, Image16& target, const Rect& rect, u32 state) {
    const Hero* hero = HeroAt(row);
    if (hero == nullptr) return;
    const Rect r = DrawRowFrame(target, rect, state, 44);
    TheSpriteStore.Draw(HeroButton::PortraitOf(hero), target, r.x + 2, r.y + 2);
    DrawProgressBar(target, true, Rect(r.x + 35, r.y + 2, 4, 20), 0x05E0, hero->movementPoints, kMaxMovementShown);
    DrawProgressBar(target, true, Rect(r.x + 40, r.y + 2, 4, 20), 0x241F, hero->spellPoints, kMaxSpellPointsShown);

    // Name and stats share the row right of the portrait box and its bars, which they never
    // cover; a long name is cut.
    const Rect room(r.x + kPortraitBox, r.y, r.width - kPortraitBox - 1, r.height);
    TextStyle name(1, 0xFFE0, 0x0000, 255);
    TheFontSet.DrawLine(name, target, r.Origin(), TheFontSet.Ellipsize(hero->GetName(), name, room.width), room,
                        ALIGN_TOP);
    i32 stats[4];
    PrimaryStatsOf(*hero, stats);
    DrawPrimaryStats(target, Rect(room.x, r.y + 12, room.width, r.height - 12), stats, TheFontSet.DefaultStyle(),
                     nullptr, 6);
}
