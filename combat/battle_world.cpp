// What the battle asks of the world: its generator, heroes, castles and players.
#include "combat/battle_host.h"
#include "combat/battle_random.h"
#include "combat/battle_side.h"

RandomSeed& BattleRandom() {
    static RandomSeed seed;
    return seed;
}

void EndBattleHost(BattleHost* host) { delete host; }

void RunBattleWithHost(BattleHost* host, const BattleSides& sides) { host->StartBattle(sides.attacker, sides.defender); }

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

HeroSide::HeroSide(Hero* h, i32 index) : BattleSide(KindHero, index, StatBlock()), hero(h) {}
i32 HeroSide::PlayerIndex() { return -1; }
void HeroSide::OnVictory(BattleResult) {}
void HeroSide::OnDefeat(BattleResult) {}
Army* HeroSide::GetArmy() { return nullptr; }
const Army* HeroSide::GetArmyConst() { return nullptr; }
Object* HeroSide::GetMapObject() { return nullptr; }

CastleSide::CastleSide(Castle* c) : BattleSide(KindCastle, 1, StatBlock()), castle(c) {}
i32 CastleSide::PlayerIndex() { return -1; }
void CastleSide::OnVictory(BattleResult) {}
void CastleSide::OnDefeat(BattleResult) {}
Army* CastleSide::GetArmy() { return nullptr; }
const Army* CastleSide::GetArmyConst() { return nullptr; }
Object* CastleSide::GetMapObject() { return nullptr; }
Hero* CastleSide::GetHero() { return nullptr; }
