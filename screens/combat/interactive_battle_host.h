// The host of a battle the player being shown takes part in: it switches the game to the
// combat screen, which then plays the battle frame by frame, and back to the adventure map at
// the end. Log lines and rising texts go to the screen.
#pragma once

#include "combat/battle_host.h"

class CombatScreen;
class GameShell;
class World;

class InteractiveBattleHost : public BattleHost {
public:
    explicit InteractiveBattleHost(GameShell& shell);
    // Destroys the battle; the screen is not touched.
    ~InteractiveBattleHost() override = default;

    void OnStart() override;
    void Run() override;
    void OnFinish() override;
    void AddLogLine(const String& line) override;
    void ShowFloatingText(const String& text, const Point& cell) override;

    // A side belongs to the human player the world shows, and there is a display to show it on.
    static bool ShowsBattle(World& world, const BattleSides& sides);

    // Binds a screen built by someone else (the game's slot 2, or a test's own screen).
    void AttachScreen(CombatScreen* s, i32 t);
    // The battlefield's terrain: the highest corner terrain of the defender's map cell (of the
    // attacker's when the defender stands nowhere), 0 without either.
    i32 ChooseTerrain();

    CombatScreen* screen = nullptr;
    i32 terrain = 0;

private:
    GameShell& shell_;
};
