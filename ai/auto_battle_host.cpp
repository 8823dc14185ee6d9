#include "ai/auto_battle_host.h"

#include "ai/combat_ai.h"

void AutoBattleHost::Run() {
    BattleResult r;
    for (;;) {
        // An army left without a living stack loses before anybody is asked to act.
        const i32 before = battle.CheckVictory();
        if (before != 0) {
            r.outcome = before;
            r.endKind = BattleResult::FoughtOut;
            break;
        }
        if (battle.round > kRoundCap) {
            r.outcome = BattleResult::DefenderWon;
            r.endKind = BattleResult::FoughtOut;
            break;
        }
        if (battle.ActingEntry() == nullptr) {
            // Nobody can act this round (every living stack disabled): the next round counts
            // the effects down.
            battle.NewRound();
            battle.BeginTurn();
            continue;
        }
        const i32 spell = CombatAI::ChooseSpell(battle);
        if (CombatAI::ShouldRetreat(battle, &r) == 0) break;
        if (spell == 0 && CombatAI::ChooseAction(battle) == CombatAI::TurnMovedOn) continue;
        while (battle.ActionsRunning()) delete battle.AdvanceActions();
        const i32 v = battle.CheckVictory();
        if (v != 0) {
            r.outcome = v;
            r.endKind = BattleResult::FoughtOut;
            break;
        }
        battle.EndTurn();
    }
    battle.ComputeResult(&r);
    FinishBattle(r);
}
