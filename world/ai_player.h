// The player whose turns the program plays. For now it ends each turn as soon as the turn
// is its own.
#pragma once

#include "world/player.h"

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
};
