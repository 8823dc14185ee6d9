// The running game: owner of the game database, the World, the seven game screens and the
// battle host of the battle in progress. The Application drives it as its FrameHandler. It
// starts the menu and games, switches among the screens, starts and ends battles and receives
// the notifications by which the world keeps the screens up to date. One instance lives for
// the whole program.
#pragma once

#include "engine/platform/frame_handler.h"
#include "engine/util/array.h"
#include "engine/util/point.h"
#include "engine/util/string.h"
#include "world/game_database.h"
#include "world/path.h"
#include "world/world.h"

class AdventureScreen;
class BattleHost;
class GameScreen;
class Hero;
class MapHeader;
class Player;
struct BattleSides;
class UiRoot;

class Game : public FrameHandler {
public:
    enum ScreenIndex : int32_t {
        MainMenu = 0,
        Adventure = 1,
        Combat = 2,
        CastleView = 3,
        HeroView = 4,
        HeroMeeting = 5,
        SurveyMap = 6,
        kScreenCount = 7,
    };

    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Frame handler: the world advances while the adventure screen lets it.
    void Update(const Fixed& elapsed) override;
    void OnKeyDown(HardwareButton button) override;
    void OnKeyUp(HardwareButton button) override;

    GameDatabase& Database() { return database_; }
    World& GetWorld() { return world_; }

    // Loads the game data and runs the main menu; 0 when the data cannot be loaded.
    int Start(const String& commandLine);
    // Starts the map or saved game the header names; 0 when the file is not one (nothing
    // changes then). A file whose body is refused shows a message and the main menu returns.
    int StartGame(const MapHeader& header);
    void ReturnToMainMenu();
    void Quit();
    void ShowAdventureMap() { SwitchScreen(Adventure); }
    void SwitchScreen(int32_t index);
    void DeleteScreens();

    int32_t CurrentScreenIndex() const { return screenIndex_; }
    GameScreen* CurrentScreen() const { return screenIndex_ < 0 ? nullptr : screens_[screenIndex_]; }
    GameScreen* ScreenAt(int32_t index) const { return index < 0 || index >= kScreenCount ? nullptr : screens_[index]; }

    // Game over: the next update returns to the main menu.
    void SetGameOver() { gameOver_ = 1; }
    bool IsGameOver() const { return gameOver_ != 0; }
    void ClearGameOver() { gameOver_ = 0; }

    // Battles. The host is shown on the combat screen when a side belongs to the player being
    // viewed, else the battle is fought out at once, before StartCombat returns.
    void StartCombat(const BattleSides& sides);
    // Makes the host the battle host and starts the battle.
    void RunBattle(BattleHost* host, const BattleSides& sides);
    // The battle has finished: its host is forgotten at once and deleted once the code that
    // ran it has returned.
    void EndCombat();
    BattleHost* CurrentBattleHost() const { return battleHost_; }
    // Battles started since the program began, for the tools' summaries.
    int64_t BattlesStarted() const { return battlesStarted_; }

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
    // Plays the step when the viewed player can see it, then (or at once) calls Hero::Step.
    void AnimateHeroStep(Hero* hero, const PathStep& step);
    void OnHeroesMeet(Hero* hero, Hero* other);
    void CentreOnHero(Hero* hero);
    void CentreOnPoint(Point cell);
    void PlayMapAnimation(int sprite, Point cell);
    void ShowMapText(const String& text, Point cell);
    void ShowScreenText(const String& text);

private:
    // The adventure screen the hooks act on, null while there is none.
    AdventureScreen* Map() const;
    // Takes the map view's running animation off and deletes it, then plays animation.
    void ReplaceMapAnimation(class MapAnimation* animation);
    void DeleteFinishedHosts();
    // The hero screen follows the current player's selected hero.
    void RefreshHeroScreen();
    bool IsVisible(Point cell) const;

    uint8_t gameOver_ = 0;
    GameDatabase database_;
    World world_;
    BattleHost* battleHost_ = nullptr;
    uint8_t dataLoaded_ = 0;
    int32_t screenIndex_ = -1;
    GameScreen* adventureScreen_ = nullptr;
    GameScreen* screens_[kScreenCount] = {};
    Array<BattleHost*> finishedHosts_;
    int runningBattles_ = 0;
    int64_t battlesStarted_ = 0;
};

extern Game TheGame;

// The language text of a number ("" when the table has none).
String GameText(int number);

// The root the game's screens and dialogs run on: the application's, once it runs; null
// before (dialogs then show nothing and end at once).
UiRoot* DialogRoot();
// Makes the game's dialogs run on another root (a test's headless harness); null returns to
// the application's.
void SetDialogRoot(UiRoot* root);

// The screen of a slot, built when the game switches to it; null for a screen the game does
// not have yet (the slot then shows nothing).
GameScreen* CreateGameScreen(int32_t index, UiRoot* root);
// Runs the main menu on its screen until a game was started or quitting was chosen.
void RunMainMenu(GameScreen* menu);
// Hands the hero screen the hero it shows (null: none).
void ShowHeroOnScreen(GameScreen* heroScreen, Hero* hero);
// Hands the meeting screen its two heroes: the one who came, the one met.
void SetMeetingHeroes(GameScreen* meetingScreen, Hero* hero, Hero* other);
