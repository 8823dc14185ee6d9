// The running game: owner of the game database and the World, and the receiver of the
// notifications by which the world keeps the screens up to date. One instance lives for
// the whole program.
#pragma once

#include "engine/util/point.h"
#include "engine/util/string.h"
#include "world/game_database.h"
#include "world/world.h"

class BattleHost;
class Hero;
class Player;
struct BattleSides;
class UiRoot;

class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GameDatabase& Database() { return database_; }
    World& GetWorld() { return world_; }

    // Game over: the next update returns to the main menu.
    void SetGameOver() { gameOver_ = 1; }
    // Back to the adventure map (screen 1); completed with the game's screens.
    void ShowAdventureMap() {}
    bool IsGameOver() const { return gameOver_ != 0; }
    void ClearGameOver() { gameOver_ = 0; }

    // Battles. The host is shown on the combat screen when a side belongs to the player being
    // viewed, else the battle is fought out at once, before StartCombat returns.
    void StartCombat(const BattleSides& sides);
    // Keeps the host as the battle host and starts its battle.
    void RunBattle(BattleHost* host, const BattleSides& sides);
    // Deletes the host of the finished battle.
    void EndCombat();
    BattleHost* CurrentBattleHost() const { return battleHost_; }

    // Messages that end or report the end of a player.
    void ShowPlayerEliminated(int colour);
    void ShowDefeat();
    void ShowVictory();

    // Hooks from the world, heroes, players and castles. They act on the adventure map
    // and the hero screen, and do nothing while those do not exist.
    void OnTurnChange(Player* player, bool isLocal);
    void OnHeroAdded();
    void OnHeroRemoved(Hero* hero);
    void OnCastleAdded();
    void OnCastleRemoved();
    void OnHeroMoved(Hero* hero);
    void CentreOnHero(Hero* hero);
    void CentreOnPoint(Point cell);
    void PlayMapAnimation(int sprite, Point cell);
    void ShowMapText(const String& text, Point cell);
    void ShowScreenText(const String& text);

private:
    uint8_t gameOver_ = 0;
    GameDatabase database_;
    World world_;
    BattleHost* battleHost_ = nullptr;
};

extern Game TheGame;

// The language text of a number ("" when the table has none).
String GameText(int number);

// The root the game's dialogs run on.
UiRoot* DialogRoot();
