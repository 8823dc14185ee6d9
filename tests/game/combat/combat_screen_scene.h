// Battles of the viewed player on the game's own application, headless: the game starts them
// on the combat screen, the test plays them with the stylus in back-buffer pixels and answers
// the dialogs they open, and may save what the screen shows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/battle.h"
#include "combat/battle_side.h"
#include "engine/util/string.h"
#include "screens/combat/combat_screen.h"
#include "support/world/small_world.h"
#include "support/engine/ui_harness.h"

class Castle;
class MapGuard;
class ModalWindow;

class CombatScreenScene : public SmallWorld {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The viewed player's hero against the computer's hero, a wandering guard or a castle; the
    // game starts the battle and the combat screen is current after this (unless it ended).
    void StartAgainstHero(const Army& mine, const Army& theirs);
    void StartAgainstGuard(const Army& mine, int creature, int count);
    void StartSiege(const Army& mine, const Army& garrison, bool moat, bool towers);
    void Start(BattleSide* attacker, BattleSide* defender);
    // A castle of the viewed player's (faction 0, the smallest), and his reserve hero moved into
    // one as its visitor.
    Castle* AddOwnCastle(const Point& cell, const String& name);
    void PutReserveIn(const Point& cell);

    CombatScreen* Screen() const;
    Battle& GetBattle() const { return *Screen()->GetBattle(); }
    bool BattleRunning() const;
    bool PlayersTurn() const;

    // Frames with time passing (40 ms each) until the condition holds; false after the limit.
    bool RunUntil(const std::function<bool()>& done, int frames = 3000);
    // Frames until the viewed player may give an order (or the battle is over).
    bool WaitForTurn(int frames = 3000);
    // The centre of a battlefield cell on the screen.
    static Point CellCentre(const Point& cell);
    void TapCell(const Point& cell);
    // A pen down on the target, a move to the offset from its centre, and the pen up there.
    void StrikeFrom(const Point& target, int dx, int dy);
    // One order of the acting stack by the pen: strike or shoot the first enemy it can, else
    // walk towards the nearest one.
    void OrderByPen();
    // Plays the viewed player's turns by OrderByPen until the battle is over.
    bool FightByPen(int turns = 200);
    void TapView(const View* view);
    void TapToolbar(int id);

    // Every modal window that opens is handed to the answer, which names the control to tap
    // (-1 taps nothing); the windows seen are listed in order.
    using Answer = std::function<int(ModalWindow*)>;
    void AnswerDialogs(Answer answer);
    std::vector<ModalWindow*> seen;

    // The share of a stack's figure (in its present pose) that the finished frame still shows.
    double VisibleShare(const BattleUnit& unit);
    // The tallest one-cell creatures of the bank loaded, at most n, tallest first: the worst
    // neighbours a stack can have.
    static std::vector<int> TallestOneCellCreatures(size_t n);
    // A stack's count box on the 320 x 240 frame.
    static Rect CountBox(const BattleUnit& unit);

    // Writes the back buffer to $TW_COMBAT_SHOTS/<name>.bmp when that folder is given.
    void Shot(const std::string& name);

    std::unique_ptr<UiHarness> ui;
    Player* human = nullptr;
    Player* computer = nullptr;
    Hero* hero = nullptr;       // the viewed player's, at (2, 2)
    Hero* enemyHero = nullptr;  // the computer's, at (6, 2)
    Hero* reserve = nullptr;    // keeps the viewed player in the game when the hero falls
    Castle* refuge = nullptr;   // the viewed player's castle
    MapGuard* guard = nullptr;
    Castle* enemyCastle = nullptr;
    static bool contentLoaded;

private:
    void OnPass();
    Answer answer_;
    ModalWindow* shown_ = nullptr;
    int shownPass_ = 0;
};
