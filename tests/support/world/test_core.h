// The game of the rules' test programs: a GameCore without screens that records what the rules
// tell the game. At the world layer battles are recorded, not fought (their end never comes);
// the computer players' test game fights them (support/ai/ai_test_core.h). Each program of the
// rules has one, TheTestCore, of its layer's kind, made by its statics file.
#pragma once

#include <vector>

#include "engine/util/string.h"
#include "world/game_core.h"
#include "world/player.h"

// A computer player of no layer above the world: a plain player who answers what the rules
// ask with their fixed answers and plays nothing of his own.
class PlainComputerPlayer : public Player {
public:
    using Player::Player;
    int GetKind() const override { return PlayerKind::Computer; }
};

class PlainComputerPlayers : public ComputerPlayerMaker {
public:
    Player* MakeComputerPlayer(GameCore& core, i32 colourId, i32 flagPicture, i32 mapWidth, i32 mapHeight) override;
};

class TestCore : public GameCore {
public:
    TestCore();
    ~TestCore() override;
    TestCore(const TestCore&) = delete;
    TestCore& operator=(const TestCore&) = delete;

    // Forgets what was recorded; the world and database are the fixtures' to clear.
    virtual void ClearRecords();
    bool IsGameOver() const { return victories + defeats != 0; }
    void ClearGameOver() { victories = defeats = 0; }
    // The world runs no battle host; the battle layer's test game does.
    virtual BattleHost* CurrentBattleHost() const { return nullptr; }

    void StartBattle(Hero* hero, Hero*) override { Started(hero); }
    void StartBattle(Hero* hero, Castle*) override { Started(hero); }
    void StartBattle(Hero* hero, OwnCnst*) override { Started(hero); }
    void StartBattle(Hero* hero, VisCnst*) override { Started(hero); }
    void StartBattle(Hero* hero, MapItem*) override { Started(hero); }
    void StartBattle(Hero* hero, MapGuard*) override { Started(hero); }
    // The world starts no host; the battle layer's core runs them.
    void RunBattle(BattleHost* host, const BattleSides& sides) override;
    void EndCombat() override;
    void OnTurnChange(Player*, bool) override {}
    void OnHeroAdded() override {}
    void OnHeroRemoved(Hero*) override {}
    void OnCastleAdded() override {}
    void OnCastleRemoved() override {}
    void OnHeroMoved(Hero*) override {}
    // Every step is taken at once, as in a game without a map on screen, unless the test
    // shows steps: then a started step waits until the test says it has been shown.
    void OnHeroStepStarts(Hero* hero, const PathStep& step) override;
    bool HeroStepShown(const Hero*) override { return stepShown; }
    void OnHeroesMeet(Hero*, Hero*) override {}
    void OnCastleEntered(Hero*) override {}
    void CentreOnHero(Hero*) override {}
    void CentreOnPoint(Point) override {}
    void PlayMapAnimation(int, Point) override {}
    void ShowMapText(const Player*, const String&, Point) override {}
    void ShowRaisedCreatures(const Player*, i32) override {}
    void ShowArtifactsFound(const Player*, const Array<u16>&) override {}
    void ShowArtifact(Hero*, u16) override {}
    void ShowWeekNews(const Player*, const WeekEvent&) override {}
    void ShowMessage(const Player* player, const String& title, const String& text, i32 picture) override;
    void ShowTwoTextMessage(const Player* player, const String& title, const String& text1,
                            const String& text2) override;
    void ShowScreenText(const String&) override {}
    void ShowPlayerEliminated(int colour) override { eliminated.push_back(colour); }
    void ShowDefeat() override { ++defeats; }
    void ShowVictory() override { ++victories; }

    // What happened since the records were last cleared.
    struct Message {
        const Player* player;
        String title;
        String text;
    };
    int battlesStarted = 0;
    Hero* lastAttacker = nullptr;
    std::vector<int> eliminated;
    int victories = 0;
    int defeats = 0;
    std::vector<Message> messages;
    bool showsSteps = false;
    bool stepShown = true;
    std::vector<Point> startedSteps;

protected:
    // A battle of the hero was asked for; the layers that fight battles fight it here.
    virtual void Started(Hero* hero);

private:
    PlainComputerPlayers plainComputers_;
};

extern TestCore& TheTestCore;
