// The owner of one battle: starts it, drives it (at once or frame by frame), receives its log
// lines and floating texts, and ends it.
#pragma once

#include "combat/battle.h"
#include "combat/battle_result.h"
#include "engine/util/point.h"
#include "engine/util/string.h"

class BattleSide;
class GameCore;

class BattleHost {
public:
    // The battle is fought in the game: its world, its events, and the game that ends the host.
    explicit BattleHost(GameCore& core);
    BattleHost(const BattleHost&) = delete;
    BattleHost& operator=(const BattleHost&) = delete;
    virtual ~BattleHost();

    virtual void OnStart() = 0;
    virtual void Run() = 0;
    virtual void OnFinish() = 0;
    virtual void AddLogLine(const String& line) = 0;
    virtual void ShowFloatingText(const String& text, const Point& cell) = 0;
    // False for a host that drops its log lines and floating texts: the battle then does not
    // make them.
    virtual bool WantsTexts() const { return true; }

    // The only entry from the map. The result is not used.
    int StartBattle(BattleSide* attacker, BattleSide* defender);
    // Ends the battle: write-back, consequences, the sides deleted, the game deletes the host,
    // then the attacking hero hears of the end. Nothing of the host may be used after this
    // returns.
    void FinishBattle(BattleResult result);

    BattleResult result;
    Battle battle;

private:
    // Set from StartBattle until FinishBattle: a host deleted in between (the program closed
    // during the battle) deletes the sides it was given.
    bool ownsSides_ = false;
};

inline bool WantsTexts(const BattleHost* host) { return host && host->WantsTexts(); }

// Makes the host its game's battle host and starts the battle.
void RunBattleWithHost(BattleHost* host, const BattleSides& sides);
