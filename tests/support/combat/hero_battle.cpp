/*
 * Builds a small world with two opposing heroes and puts them, or the attacker and a castle, into
 * a battle that the test steps through. SetUp must run first, since StartBattle uses its heroes.
 * StartBattle fills the sides and the host that Play, ActAs and EndBattle then work on.
 */
#include "support/combat/hero_battle.h"

#include "combat/battle_actor.h"
#include "combat/battle_side.h"
#include "combat/combat_spell.h"

void HeroBattleTest::SetUp() {
    SmallWorld::SetUp();
    MakeMap(16, 16);
    AddHeroTemplate(0);
    AddHeroTemplate(1);
    db().BuildHeroPool();
    human = AddPlayer(0, PlayerKind::Human);
    computer = AddPlayer(1, PlayerKind::Computer);
    attacker = PlaceHero(0, human, Point(2, 2));
    defender = PlaceHero(1, computer, Point(6, 2));
}

void HeroBattleTest::TearDown() {
    // The battle goes before the world whose heroes its sides were built from.
    EndBattle();
    SmallWorld::TearDown();
}

void HeroBattleTest::StartBattle(const Army& attackerArmy, const Army& defenderArmy, Castle* castle) {
    EndBattle();
    attacker->GetArmy() = attackerArmy;
    if (castle)
        BattleSides::HeroVsCastle(&sides, attacker, castle);
    else
        BattleSides::HeroVsHero(&sides, attacker, defender);
    // Written through the side, so one line serves hero and castle; a side without an army leaves
    // defenderArmy unused.
    if (Army* army = sides.defender->GetArmy()) *army = defenderArmy;
    host.reset(new RecordingBattleHost);
    host->battle.Setup(sides);
    host->battle.Start();
}

void HeroBattleTest::EndBattle() {
    // The host goes first because its battle was set up with these sides.
    host.reset();
    sides.DeleteBoth();
}

void HeroBattleTest::Play() {
    while (battle().ActionsRunning()) delete battle().AdvanceActions();
}

CombatSpell* HeroBattleTest::SpellOf(int id) {
    return ObjectAs<CombatSpell>(TheTestGame().Database().SpellAt(static_cast<u32>(id)));
}

void HeroBattleTest::ActAs(int sideIndex) {
    // Ends at most 64 turns, then returns even if the wanted side never came up.
    for (int guard = 0; guard < 64; ++guard) {
        BattleActor* a = battle().ActingEntry();
        if (a && a->side && a->side->sideIndex == sideIndex && battle().ActingUnit()) return;
        battle().EndTurn();
    }
}
