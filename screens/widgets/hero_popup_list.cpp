#include "screens/widgets/hero_popup_list.h"

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "screens/widgets/hero_button.h"
#include "screens/game_shell.h"
#include "world/hero.h"
#include "world/player.h"

namespace {
constexpr Size kRowSize(150, 26);
constexpr i32 kMaxMovementShown = 250;
constexpr i32 kMaxSpellPointsShown = 100;
constexpr SpriteId kPrimaryStatIcon = 81;  // + stat 0..3

i32 HeroCount(const Player* player) { return player != nullptr ? static_cast<i32>(player->Heroes().Count()) : 0; }
i32 CurrentHero(const Player* player) { return player != nullptr ? static_cast<i32>(player->CurrentHeroIndex()) : 0; }
}  // namespace

HeroPopupList::HeroPopupList(UiRoot* root) : HeroPopupList(root, TheGameShell.GetWorld().LocalPlayer()) {}

HeroPopupList::HeroPopupList(UiRoot* root, Player* player_)
    : PopupList(root, kRowSize, HeroCount(player_), CurrentHero(player_)), player(player_) {}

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

    TextStyle name(1, 0xFFE0, 0x0000, 255);
    TheFontSet.DrawLine(name, target, r.Origin(), hero->GetName(), Rect(r.x + 42, r.y, r.width - 42, r.height),
                        ALIGN_TOP);
    String stats;
    for (int i = 0; i < 4; ++i) stats.AppendFormat(u" #I%04X %d ", kPrimaryStatIcon + i, hero->GetStat(i));
    TheFontSet.DrawLineDefault(target, r.Origin(), stats, Rect(r.x + 42, r.y + 12, r.width - 42, r.height - 12),
                               ALIGN_TOP);
}
