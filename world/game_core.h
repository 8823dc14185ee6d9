// What the rules know of a running game: the game database, the World, and the shown game
// they tell what happens: the battles they start, what the map follows and the players' news. The rules never see the
// screens: the game above them implements the events. Each GameCore is a game of its own; its world holds it, so the
// rules reach the game they play through what they work on.
#pragma once

#include "engine/util/point.h"
#include "engine/util/string.h"
#include "world/game_database.h"
#include "world/path.h"
#include "world/player_choices.h"
#include "world/world.h"

class BattleHost;
class Castle;
class Hero;
class MapGuard;
class MapItem;
class OwnCnst;
class Player;
class VisCnst;
struct BattleSides;
struct WeekEvent;

// How the game fights the battles the rules start.
class BattleStarter {
public:
    virtual ~BattleStarter() = default;

    // A battle of the hero against what he attacked. It is shown on the combat screen when a
    // side belongs to the player being viewed, else it is fought out at once, before the call
    // returns. Either way its start and end are reported to the hero (Hero::OnBattleStarted,
    // OnBattleEnded): the walk whose step started it waits for its end.
    virtual void StartBattle(Hero* hero, Hero* enemy) = 0;
    virtual void StartBattle(Hero* hero, Castle* castle) = 0;
    virtual void StartBattle(Hero* hero, OwnCnst* construction) = 0;
    virtual void StartBattle(Hero* hero, VisCnst* construction) = 0;
    virtual void StartBattle(Hero* hero, MapItem* item) = 0;
    virtual void StartBattle(Hero* hero, MapGuard* guard) = 0;
    // Makes the host the battle host and starts the battle.
    virtual void RunBattle(BattleHost* host, const BattleSides& sides) = 0;
    // The battle has finished: its host is forgotten at once and deleted once the code that
    // ran it has returned.
    virtual void EndCombat() = 0;

protected:
    BattleStarter() = default;
    BattleStarter(const BattleStarter&) = default;
    BattleStarter& operator=(const BattleStarter&) = default;
};

// What the shown map and the hero screen follow of the world. The hooks do nothing while those
// do not exist.
class MapEvents {
public:
    virtual ~MapEvents() = default;

    virtual void OnTurnChange(Player* player, bool isLocal) = 0;
    virtual void OnHeroAdded() = 0;
    virtual void OnHeroRemoved(Hero* hero) = 0;
    virtual void OnCastleAdded() = 0;
    virtual void OnCastleRemoved() = 0;
    virtual void OnHeroMoved(Hero* hero) = 0;
    // The hero has turned to the step he starts: the map shows it when the viewed player sees
    // both its cells.
    virtual void OnHeroStepStarts(Hero* hero, const PathStep& step) = 0;
    // Whether the hero may take the step he has started: false while the map still shows it.
    virtual bool HeroStepShown(const Hero* hero) = 0;
    virtual void OnHeroesMeet(Hero* hero, Hero* other) = 0;
    // The local player's hero has entered his own castle: its screen opens.
    virtual void OnCastleEntered(Hero* hero) = 0;
    virtual void CentreOnHero(Hero* hero) = 0;
    virtual void CentreOnPoint(Point cell) = 0;
    virtual void PlayMapAnimation(int sprite, Point cell) = 0;

protected:
    MapEvents() = default;
    MapEvents(const MapEvents&) = default;
    MapEvents& operator=(const MapEvents&) = default;
};

// What the players are told. What is told a player is shown when he is the player being viewed
// and goes unseen otherwise.
class PlayerNews {
public:
    virtual ~PlayerNews() = default;

    // A text rising from a cell; a message in a frame of his colour, with a picture (-1: none).
    virtual void ShowMapText(const Player* player, const String& text, Point cell) = 0;
    virtual void ShowMessage(const Player* player, const String& title, const String& text, i32 picture) = 0;
    // A message with a second, highlighted text under it.
    virtual void ShowTwoTextMessage(const Player* player, const String& title, const String& text1,
                                    const String& text2) = 0;
    // Raised undead, artifacts found or picked up, an artifact taken from the map, the week's
    // event.
    virtual void ShowRaisedCreatures(const Player* player, i32 count) = 0;
    virtual void ShowArtifactsFound(const Player* player, const Array<u16>& ids) = 0;
    virtual void ShowArtifact(Hero* hero, u16 artifact) = 0;
    virtual void ShowWeekNews(const Player* player, const WeekEvent& event) = 0;
    // The date line of the player whose turn begins.
    virtual void ShowScreenText(const String& text) = 0;
    // Messages that end or report the end of a player.
    virtual void ShowPlayerEliminated(int colour) = 0;
    virtual void ShowDefeat() = 0;
    virtual void ShowVictory() = 0;

protected:
    PlayerNews() = default;
    PlayerNews(const PlayerNews&) = default;
    PlayerNews& operator=(const PlayerNews&) = default;
};

class GameCore;

// Makes the computer players of a game; the layer that plays them is the one that knows how.
class ComputerPlayerMaker {
public:
    virtual Player* MakeComputerPlayer(GameCore& core, i32 colourId, i32 flagPicture, i32 mapWidth, i32 mapHeight) = 0;

protected:
    ~ComputerPlayerMaker() = default;
};

class GameCore : public BattleStarter, public MapEvents, public PlayerNews {
public:
    GameDatabase& Database() { return database_; }
    World& GetWorld() { return world_; }
    // Who answers the local player's questions: the screens once the game runs, else the
    // first offer is kept.
    PlayerChoices& Choices() { return *choices_; }
    void SetChoices(PlayerChoices* choices) { choices_ = choices ? choices : &firstOffer_; }
    // Who answers a player's questions: the local player's choices for the player being
    // viewed, the player's own for any other (for no player, no one is shown).
    PlayerChoices& ChoicesFor(Player* player);

    // How the world makes its computer players, set by the game that plays them; without one a
    // computer slot gets a plain player.
    ComputerPlayerMaker* computerPlayerMaker = nullptr;

protected:
    GameCore() : world_(*this) { database_.heroPool.SetWorld(&world_); }
    ~GameCore() override = default;

    GameDatabase database_;
    World world_;

private:
    FirstOfferChoices firstOffer_;
    PlayerChoices* choices_ = &firstOffer_;
    UnshownChoices unshown_;
};

// The language text of a number ("" when the table has none).
String GameText(int number);
// The highest text number the game looks up, in its own code and in its data files (the
// message of a map that cannot be played); a language file that holds fewer texts is refused.
constexpr int kHighestGameText = 1900;
