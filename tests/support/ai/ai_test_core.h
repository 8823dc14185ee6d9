// The test game of the computer players: its computer players are theirs, and every battle the
// world starts is fought out at once by the combat AI, as the game fights a battle no shown
// player takes part in.
#pragma once

#include "ai/ai_player.h"
#include "support/combat/battle_test_core.h"

class AiTestCore : public BattleTestCore {
public:
    AiTestCore();

    void StartBattle(Hero* hero, Hero* enemy) override;
    void StartBattle(Hero* hero, Castle* castle) override;
    void StartBattle(Hero* hero, OwnCnst* construction) override;
    void StartBattle(Hero* hero, VisCnst* construction) override;
    void StartBattle(Hero* hero, MapItem* item) override;
    void StartBattle(Hero* hero, MapGuard* guard) override;
    void OnHeroRemoved(Hero* hero) override;

    // The world's computer players, and the planner forms they take when made.
    ComputerPlayers computerPlayers;

private:
    void Fight(Hero* hero, const BattleSides& sides);
};

extern AiTestCore& TheAiTestCore;
