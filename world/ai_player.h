// The player whose turns the program plays. For now it ends each turn as soon as the turn
// is its own.
#pragma once

#include "world/army.h"
#include "world/player.h"

class TreasureChestItem;

class AIPlayer : public Player {
public:
    TW_TYPE_TAG(AIPlayer)

    AIPlayer(int32_t colourId, int32_t flagPicture, int32_t mapWidth, int32_t mapHeight)
        : Player(colourId, flagPicture, mapWidth, mapHeight) {}

    void Update(Fixed elapsed) override;
    int GetKind() const override { return PlayerKind::Computer; }
    void BeginTurn(bool newWeek) override;
    void OnCastleCaptured(Castle* castle) override;

    // A walking hero was stopped because the known objects changed.
    void OnObjectsDiscovered() {}
    // The own castle a retreating hero should flee to; null while none is chosen.
    Castle* BestCastleForHero(Hero*) { return nullptr; }
    // A hero of some player has left the map.
    void RefreshDangerMap(Hero*) {}

    // Creatures offer to join the hero: taken when there is room, after merging stacks of one
    // creature, or in place of the weakest stack when that is worth less. 1 taken, 0 refused.
    int AcceptJoiningCreatures(Hero* hero, const CreatureStack& stack);
    // A hero above level 14 takes the gold for his player, any other the experience.
    void ChooseChestReward(Hero* hero, const TreasureChestItem* chest);
};
