// What the screens know of the running game: the game they show, its slots and the switching
// among them, the start and end of games. The game above the screens implements it; each
// screen is given the shell it belongs to when it is made.
#pragma once

#include "engine/util/types.h"

#include "world/game_core.h"

class GameScreen;
class MapHeader;

class GameShell {
public:
    enum ScreenIndex : i32 {
        MainMenu = 0,
        Adventure = 1,
        Combat = 2,
        CastleView = 3,
        HeroView = 4,
        HeroMeeting = 5,
        SurveyMap = 6,
        kScreenCount = 7,
    };

    // The game the screens show: its world, its database and the rules' hooks.
    virtual GameCore& Core() = 0;
    World& GetWorld() { return Core().GetWorld(); }
    GameDatabase& Database() { return Core().Database(); }

    // Reads the map or saved game the header names into the world, with nothing switched on
    // screen; 0 when the file is refused: the player is told why over what he was looking at
    // (the load dialog, the main menu), and a running game whose world it replaced ends.
    virtual int LoadGame(const MapHeader& header) = 0;
    // Shows the adventure map and begins the game LoadGame has read.
    virtual void BeginLoadedGame() = 0;
    // Both: 1 when the game runs.
    int StartGame(const MapHeader& header) {
        if (!LoadGame(header)) return 0;
        BeginLoadedGame();
        return 1;
    }
    virtual void ReturnToMainMenu() = 0;
    virtual void Quit() = 0;
    virtual void SwitchScreen(i32 index) = 0;
    void ShowAdventureMap() { SwitchScreen(Adventure); }

    virtual i32 CurrentScreenIndex() const = 0;
    virtual GameScreen* CurrentScreen() const = 0;
    virtual GameScreen* ScreenAt(i32 index) const = 0;
    // Game over: the next update returns to the main menu.
    virtual void SetGameOver() = 0;

protected:
    GameShell() = default;
    GameShell(const GameShell&) = default;
    GameShell& operator=(const GameShell&) = default;
    virtual ~GameShell() = default;
};
