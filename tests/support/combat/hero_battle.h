// Battles between real heroes (and castles) of a small world, set up and started but driven by
// the test one step at a time, with a host that records the log and the floating texts.
#pragma once

#include <memory>
#include <vector>

#include "combat/battle_host.h"
#include "support/world/small_world.h"
#include "world/game_core.h"

class Castle;
class CombatSpell;

class RecordingBattleHost : public BattleHost {
public:
    struct Floating {
        String text;
        Point cell;
    };

    RecordingBattleHost() : BattleHost(TheTestGame()) {}
    void OnStart() override {}
    void Run() override {}
    void OnFinish() override {}
    void AddLogLine(const String& line) override { log.push_back(line); }
    void ShowFloatingText(const String& text, const Point& cell) override { floating.push_back({text, cell}); }

    std::vector<String> log;
    std::vector<Floating> floating;
};

class HeroBattleTest : public SmallWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // The attacker is the human player's hero, the defender the computer player's hero, or the
    // castle (with its garrison) when one is given. The battle is set up and its first round
    // begun; stats of the heroes set before this go into the sides.
    void StartBattle(const Army& attackerArmy, const Army& defenderArmy, Castle* castle = nullptr);
    // Ends the battle without consequences: host and sides are deleted.
    void EndBattle();

    Battle& battle() { return host->battle; }
    BattleUnit* A(int i) { return battle().attackerArmy.units[static_cast<u32>(i)]; }
    BattleUnit* D(int i) { return battle().defenderArmy.units[static_cast<u32>(i)]; }
    // Plays every queued action to its end.
    void Play();
    // The spell object of an id.
    static CombatSpell* SpellOf(int id);
    // Makes the hero of side 0 or 1 the acting side without a unit turn in between: the acting
    // entry becomes the first living unit of that side.
    void ActAs(int sideIndex);

    Player* human = nullptr;
    Player* computer = nullptr;
    Hero* attacker = nullptr;  // on the map at (2, 2)
    Hero* defender = nullptr;  // on the map at (6, 2)
    std::unique_ptr<RecordingBattleHost> host;
    BattleSides sides;
};
