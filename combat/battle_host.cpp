#include "combat/battle_host.h"

#include "combat/battle_side.h"
#include "world/game_core.h"
#include "world/hero.h"

BattleHost::BattleHost(GameCore& core) : battle(this, core) {}

BattleHost::~BattleHost() {
    if (ownsSides_) battle.sides.DeleteBoth();
}

int BattleHost::StartBattle(BattleSide* attacker, BattleSide* defender) {
    BattleSides pair;
    pair.attacker = attacker;
    pair.defender = defender;
    if (Hero* hero = attacker ? attacker->GetHero() : nullptr) hero->OnBattleStarted();
    ownsSides_ = true;
    battle.Setup(pair);
    OnStart();
    battle.Start();
    Run();
    return 1;
}

void BattleHost::FinishBattle(BattleResult r) {
    result = r;
    ownsSides_ = false;
    BattleSides pair = battle.sides;
    // The hero outlives the battle (a beaten one goes back to the pool).
    Hero* attacker = pair.attacker ? pair.attacker->GetHero() : nullptr;
    OnFinish();
    battle.ApplyResult(r);
    pair.DeleteBoth();
    battle.sides = BattleSides();
    battle.core.EndCombat();
    // Reported once the game holds no battle: the walk that waited for it may go on.
    if (attacker) attacker->OnBattleEnded();
}

void RunBattleWithHost(BattleHost* host, const BattleSides& sides) {
    if (host) host->battle.core.RunBattle(host, sides);
}
