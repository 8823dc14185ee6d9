/*
 * Fights each battle the world starts to its end within the call. The StartBattle overloads differ
 * only in the BattleSides builder they hand to SidesOf; Fight then calls Started for the hero and
 * passes the sides with a new AutoBattleHost to the inherited RunBattle.
 */
#include "support/ai/ai_test_core.h"

#include "ai/auto_battle_host.h"
#include "combat/battle_side.h"

// The base keeps a pointer to a member of this very object, so it must not be used after the core
// is gone.
AiTestCore::AiTestCore() { computerPlayerMaker = &computerPlayers; }

// As in the game: the player whose turn it is keeps his danger map up to date.
void AiTestCore::OnHeroRemoved(Hero* hero) {
    // Nothing happens on the turn of a player who is not an AIPlayer.
    if (AIPlayer* ai = ObjectAs<AIPlayer>(world_.CurrentPlayer())) ai->RefreshDangerMap(hero);
}

void AiTestCore::Fight(Hero* hero, const BattleSides& sides) {
    Started(hero);
    RunBattle(new AutoBattleHost(*this), sides);
}

template <typename Defender>
static BattleSides SidesOf(void (*build)(BattleSides*, Hero*, Defender*), Hero* hero, Defender* defender) {
    BattleSides sides;
    build(&sides, hero, defender);
    return sides;
}

// The temporary sides live until Fight returns, so the battle must not need them later.
void AiTestCore::StartBattle(Hero* hero, Hero* enemy) { Fight(hero, SidesOf(&BattleSides::HeroVsHero, hero, enemy)); }
void AiTestCore::StartBattle(Hero* hero, Castle* castle) {
    Fight(hero, SidesOf(&BattleSides::HeroVsCastle, hero, castle));
}
void AiTestCore::StartBattle(Hero* hero, OwnCnst* construction) {
    Fight(hero, SidesOf(&BattleSides::HeroVsOwnCnst, hero, construction));
}
void AiTestCore::StartBattle(Hero* hero, VisCnst* construction) {
    Fight(hero, SidesOf(&BattleSides::HeroVsVisCnst, hero, construction));
}
void AiTestCore::StartBattle(Hero* hero, MapItem* item) {
    Fight(hero, SidesOf(&BattleSides::HeroVsMapItem, hero, item));
}
void AiTestCore::StartBattle(Hero* hero, MapGuard* guard) {
    Fight(hero, SidesOf(&BattleSides::HeroVsMapGuard, hero, guard));
}
