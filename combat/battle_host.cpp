#include "combat/battle_host.h"

#include "combat/battle_side.h"

BattleHost::BattleHost() : battle(this) {}

BattleHost::~BattleHost() {
    if (ownsSides_) battle.sides.DeleteBoth();
}

int BattleHost::StartBattle(BattleSide* attacker, BattleSide* defender) {
    BattleSides pair;
    pair.attacker = attacker;
    pair.defender = defender;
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
    OnFinish();
    battle.ApplyResult(r);
    pair.DeleteBoth();
    battle.sides = BattleSides();
    EndBattleHost(this);
}
