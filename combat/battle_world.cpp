// What the battle asks of the world: its generator, heroes, castles and players.
#include "combat/battle_host.h"
#include "combat/battle_random.h"
#include "combat/battle_side.h"

RandomSeed& BattleRandom() {
    static RandomSeed seed;
    return seed;
}

void EndBattleHost(BattleHost* host) { delete host; }

i32 HeroLevel(Hero*) { return 0; }
i32 HeroStat(Hero*, i32) { return 0; }
i32 CastleSizeClass(Castle*) { return 0; }
void HeroSpendSpellPoints(Hero*, i32) {}
bool HeroStandsInCastle(Hero*) { return false; }
Player* ComputerOwner(Hero*) { return nullptr; }
bool SideIsComputerControlled(BattleSide* side) { return !side || side->PlayerIndex() < 0 || true; }

void BattleSides::DeleteBoth() {
    delete attacker;
    delete defender;
    attacker = nullptr;
    defender = nullptr;
}

#include "combat/fortification.h"
Fortification::Fortification(Castle*) { Build(false, false, false); }
