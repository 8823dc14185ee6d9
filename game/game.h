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
#include "ai/ai_player.h"
#include "combat/battle_forms.h"
#include "combat/battle_hosts.h"
#include "screens/game_shell.h"
#include "screens/screen_choices.h"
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

class Game : public FrameHandler, public GameCore, public GameShell {
public:
    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GameCore& Core() override { return *this; }
    using GameCore::Database;
    using GameCore::GetWorld;

    // Frame handler: the world advances while the adventure screen lets it.
    void Update(const Fixed& elapsed) override;
    void OnKeyDown(HardwareButton button) override;
    void OnKeyUp(HardwareButton button) override;

    // Loads the game data and runs the main menu; 0 when the data cannot be loaded.
    int Start(const String& commandLine);
    int LoadGame(const MapHeader& header) override;
    void BeginLoadedGame() override;
    void ReturnToMainMenu() override;
    void Quit() override;
    void SwitchScreen(i32 index) override;
    void DeleteScreens();

    i32 CurrentScreenIndex() const override { return screenIndex_; }
    GameScreen* CurrentScreen() const override { return screenIndex_ < 0 ? nullptr : screens_[screenIndex_]; }
    GameScreen* ScreenAt(i32 index) const override {
        return index < 0 || index >= kScreenCount ? nullptr : screens_[index];
    }

    void SetGameOver() override { gameOver_ = 1; }
    bool IsGameOver() const { return gameOver_ != 0; }
    void ClearGameOver() { gameOver_ = 0; }

    // Battles. The host is shown on the combat screen when a side belongs to the player being
    // viewed, else the battle is fought out at once, before StartCombat returns.
    void StartCombat(const BattleSides& sides);
    void StartBattle(Hero* hero, Hero* enemy) override;
    void StartBattle(Hero* hero, Castle* castle) override;
    void StartBattle(Hero* hero, OwnCnst* construction) override;
    void StartBattle(Hero* hero, VisCnst* construction) override;
    void StartBattle(Hero* hero, MapItem* item) override;
    void StartBattle(Hero* hero, MapGuard* guard) override;
    void RunBattle(BattleHost* host, const BattleSides& sides) override;
    void EndCombat() override;
    BattleHost* CurrentBattleHost() const { return battleHosts_.Current(); }
    // The forms of the battles RunBattle starts, given to each before it starts: for battles
    // a test cannot reach before they are fought.
    BattleForms battleForms;
    // The world's computer players, and the planner forms they take when made: for games a
    // test cannot reach into before their players plan.
    ComputerPlayers computerPlayers;
    // Battles started since the program began, for the tools' summaries.
    i64 BattlesStarted() const { return battlesStarted_; }

    void ShowPlayerEliminated(int colour) override;
    void ShowDefeat() override;
    void ShowVictory() override;

    // What the world tells the shown game: acts on the adventure map and the hero screen, and
    // does nothing while those do not exist.
    void OnTurnChange(Player* player, bool isLocal) override;
    void OnHeroAdded() override;
    void OnHeroRemoved(Hero* hero) override;
    void OnCastleAdded() override;
    void OnCastleRemoved() override;
    void OnHeroMoved(Hero* hero) override;
    void OnHeroStepStarts(Hero* hero, const PathStep& step) override;
    bool HeroStepShown(const Hero* hero) override;
    void OnHeroesMeet(Hero* hero, Hero* other) override;
    void OnCastleEntered(Hero* hero) override;
    void CentreOnHero(Hero* hero) override;
    void CentreOnPoint(Point cell) override;
    void PlayMapAnimation(int sprite, Point cell) override;
    void ShowMapText(const Player* player, const String& text, Point cell) override;
    void ShowMessage(const Player* player, const String& title, const String& text, i32 picture) override;
    void ShowTwoTextMessage(const Player* player, const String& title, const String& text1,
                            const String& text2) override;
    void ShowRaisedCreatures(const Player* player, i32 count) override;
    void ShowArtifactsFound(const Player* player, const Array<u16>& ids) override;
    void ShowArtifact(Hero* hero, u16 artifact) override;
    void ShowWeekNews(const Player* player, const WeekEvent& event) override;
    void ShowScreenText(const String& text) override;

private:
    // The adventure screen the hooks act on, null while there is none.
    AdventureScreen* Map() const;
    // Takes the map view's running animation off and deletes it, then plays animation.
    void ReplaceMapAnimation(class MapAnimation* animation);
    // The hero screen follows the current player's selected hero.
    void RefreshHeroScreen();
    bool IsVisible(Point cell) const;

    u8 gameOver_ = 0;
    u8 dataLoaded_ = 0;
    i32 screenIndex_ = -1;
    GameScreen* adventureScreen_ = nullptr;
    GameScreen* screens_[kScreenCount] = {};
    BattleHosts battleHosts_;
    ScreenChoices screenChoices_;
    i64 battlesStarted_ = 0;
};

extern Game& TheGame;
// The same game as the layers below the screens know it.
extern GameCore& TheGameCore;

// The screen of a slot, built when the game switches to it and given the shell it shows; null
// for a screen the game does not have yet (the slot then shows nothing).
GameScreen* CreateGameScreen(i32 index, UiRoot* root, GameShell& shell);
// Runs the main menu on its screen until a game was started or quitting was chosen.
void RunMainMenu(GameScreen* menu);
// Hands the hero screen the hero it shows (null: none).
void ShowHeroOnScreen(GameScreen* heroScreen, Hero* hero);
// Hands the meeting screen its two heroes: the one who came, the one met.
void SetMeetingHeroes(GameScreen* meetingScreen, Hero* hero, Hero* other);
