// Battles played the way a player plays them: with the stylus on the battlefield and the
// toolbar, through the dialogs, to each way a battle can end.
#include <gtest/gtest.h>

#include "screens/combat/battlefield_input.h"
#include "screens/combat/combat_toolbar.h"
#include "combat/fortification.h"
#include "screens/combat/interactive_battle_host.h"
#include "combat_screen_scene.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/question_dialog.h"
#include "engine/ui/text_button.h"
#include "screens/combat_dialogs.h"
#include "screens/combat_result_dialog.h"
#include "screens/spell_book.h"
#include "support/combat/battle_harness.h"
#include "world/castle.h"
#include "world/hero.h"
#include "world/player.h"
#include "game/game.h"
#include "world/map_guard.h"
#include "combat/combat_spell.h"
#include "world/stat_block.h"
#include "world/world.h"

namespace {

// Tests install their dialog answers first and start the battle afterwards, because windows are
// answered from inside the harness passes while the test is waiting. What a dialog shows is copied
// into members or locals at that moment, since the assertions run after the window has been
// closed.
class CombatPlay : public CombatScreenScene {
protected:
    // Answers the result dialog with OK after noting its texts and taking a picture.
    void ExpectResult(const std::string& shot) {
        // The handler outlives this call, so the picture's name is captured by copy. It replaces
        // any handler set before; a test that meets other windows as well has to install its own
        // instead of calling this.
        AnswerDialogs([this, shot](ModalWindow* w) -> int {
            if (auto* result = dynamic_cast<CombatResultDialog*>(w)) {
                resultTitle = result->Title();
                resultLine = result->HeroLine();
                Shot(shot);
                return DialogOk;
            }
            // Minus one means the window was not expected: OnPass then records a failure and
            // closes it by its first usable button.
            return -1;
        });
    }
    // Differs from an empty text on purpose: a lost battle or a retreat gives an empty title, so
    // this start value tells "no dialog was shown" from "shown without a title".
    String resultTitle = String(u"(none)");
    String resultLine;
};

// Twenty creatures in two stacks against a guard of twelve, enough for the simple orders of
// OrderByPen to win. Besides the result text, the test checks that the game has left the battle:
// the adventure screen is current, no battle host remains and the guard's cell is empty.
TEST_F(CombatPlay, AGuardIsBeatenByPen) {
    ExpectResult("guard_result");
    StartAgainstGuard(MakeArmy({{5, 10}, {3, 10}}), 0, 12);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_TRUE(WaitForTurn());
    Shot("guard_first_turn");
    ASSERT_TRUE(FightByPen());
    EXPECT_EQ(resultTitle, GameText(148));
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
    EXPECT_EQ(TheGame.CurrentBattleHost(), nullptr);
    // The guard is gone from the map.
    EXPECT_EQ(world().ObjectAt(Point(3, 3)), nullptr);
}

// Two creatures against thirty, so the loss is certain enough to assert. The hero started on (2,
// 2), and that cell has to be empty afterwards.
TEST_F(CombatPlay, ALostBattleRemovesTheHero) {
    ExpectResult("lost_result");
    StartAgainstHero(MakeArmy({{0, 2}}), MakeArmy({{5, 20}, {11, 10}}));
    ASSERT_TRUE(FightByPen());
    EXPECT_EQ(resultTitle, String());
    EXPECT_EQ(resultLine, String::Format(GameText(152), String(u"Aldric")));
    EXPECT_EQ(world().ObjectAt(Point(2, 2)), nullptr);
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
}

// Three windows follow one another here: the hero's info, the choice of a castle and the result.
// One handler serves them all by testing the window's type, so the test body has only to tap the
// hero's button and wait for the battle to end.
TEST_F(CombatPlay, ARetreatTakesTheHeroToTheChosenCastle) {
    bool retreatEnabled = false, surrenderEnabled = false;
    AnswerDialogs([&](ModalWindow* w) -> int {
        if (auto* info = dynamic_cast<HeroInfoDialog*>(w)) {
            // The flags are read before the retreat is chosen, while the buttons still exist, and
            // are checked once the battle is over.
            retreatEnabled = info->FindChild(HeroInfoDialog::kRetreat)->enabled != 0;
            surrenderEnabled = info->FindChild(HeroInfoDialog::kSurrender)->enabled != 0;
            Shot("retreat_hero_info");
            return HeroInfoDialog::kRetreat;
        }
        if (auto* select = dynamic_cast<CastleSelectDialog*>(w)) {
            const Rect row = select->List()->GetScreenRect();
            // The tap lands 20 to the right and 10 below the corner of the list, on its first row.
            // It comes before the returned DialogOk, which makes OnPass tap OK, so the castle is
            // selected before the choice is confirmed.
            ui->Tap(row.x + 20, row.y + 10);
            Shot("retreat_castle_select");
            return DialogOk;
        }
        if (auto* result = dynamic_cast<CombatResultDialog*>(w)) {
            resultTitle = result->Title();
            resultLine = result->HeroLine();
            Shot("retreat_result");
            return DialogOk;
        }
        return -1;
    });
    StartAgainstHero(MakeArmy({{0, 5}, {1, 3}}), MakeArmy({{5, 20}}));
    ASSERT_TRUE(WaitForTurn());
    TapToolbar(CombatToolbar::kAttackerHero);
    ASSERT_TRUE(RunUntil([this] { return !BattleRunning(); }));
    EXPECT_TRUE(retreatEnabled);
    EXPECT_TRUE(surrenderEnabled);
    EXPECT_EQ(resultTitle, String());
    EXPECT_EQ(resultLine, String::Format(GameText(154), String(u"Aldric")));
    // The hero has moved from (2, 2) to the cell of the castle that SetUp gave his owner.
    EXPECT_EQ(hero->Cell(), Point(10, 10));
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
}

// The same chain of windows as a retreat, with the offer between the hero's info and the choice of
// castle. The price is taken from the offer rather than written down here, so the test follows
// whatever the rules charge.
TEST_F(CombatPlay, ASurrenderIsPaidInGold) {
    i32 price = -1;
    AnswerDialogs([&](ModalWindow* w) -> int {
        if (dynamic_cast<HeroInfoDialog*>(w)) return HeroInfoDialog::kSurrender;
        if (auto* offer = dynamic_cast<SurrenderDialog*>(w)) {
            price = offer->price;
            Shot("surrender_offer");
            return DialogOk;
        }
        if (auto* select = dynamic_cast<CastleSelectDialog*>(w)) {
            const Rect row = select->List()->GetScreenRect();
            ui->Tap(row.x + 20, row.y + 10);
            return DialogOk;
        }
        if (auto* result = dynamic_cast<CombatResultDialog*>(w)) {
            resultLine = result->HeroLine();
            Shot("surrender_result");
            return DialogOk;
        }
        return -1;
    });
    StartAgainstHero(MakeArmy({{2, 5}}), MakeArmy({{5, 20}}));
    ASSERT_TRUE(WaitForTurn());
    TapToolbar(CombatToolbar::kAttackerHero);
    ASSERT_TRUE(RunUntil([this] { return !BattleRunning(); }));
    // The price starts at -1, so this also fails when the offer was not opened; without it the
    // sums below would compare against a meaningless amount.
    ASSERT_GT(price, 0);
    EXPECT_EQ(resultLine, String::Format(GameText(155), String(u"Aldric")));
    // SetUp gives the human 50000 gold. A price of 1200, for example, has to leave 48800 here and
    // put 1200 in the computer's treasury, which the next line expects to have been empty.
    EXPECT_EQ(human->GetResources()[0], 50000 - price);
    EXPECT_EQ(computer->GetResources()[0], price);
    EXPECT_EQ(hero->Cell(), Point(10, 10));
}

TEST_F(CombatPlay, TheMenuButtonAsksBeforeQuittingFromTheBattle) {
    int asked = 0;
    // Captured by reference: the same handler answers No the first time and Yes after the test
    // changes this value.
    int reply = DialogNo;
    String question;
    AnswerDialogs([&](ModalWindow* w) -> int {
        if (auto* box = dynamic_cast<QuestionDialog*>(w)) {
            ++asked;
            question = box->Text();
            return reply;
        }
        return -1;
    });
    StartAgainstGuard(MakeArmy({{5, 10}}), 0, 12);
    ASSERT_TRUE(WaitForTurn());
    BattleUnit* acting = GetBattle().ActingUnit();
    TapToolbar(CombatToolbar::kSpare);
    // The counter goes up inside the handler, before the tap on the answer has been taken, so
    // waiting for it alone would go on with the question still open. The second condition waits
    // until the window has closed.
    ASSERT_TRUE(RunUntil([&] { return asked == 1 && ui->Root().TopModal() == nullptr; }));
    EXPECT_EQ(question, GameText(86));
    EXPECT_FALSE(TheApplication.IsQuitting()) << "No keeps the battle going";
    EXPECT_TRUE(BattleRunning());
    // The same stack is still to act: asking and declining costs no turn.
    EXPECT_EQ(GetBattle().ActingUnit(), acting);

    reply = DialogYes;
    TapToolbar(CombatToolbar::kSpare);
    // The result is not asserted, because RunUntil also returns false when a frame reports
    // failure, before it looks at the condition again. The quit flag itself is checked below.
    RunUntil([&] { return TheApplication.IsQuitting(); }, 200);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(TheApplication.IsQuitting());
}

// Gold short of the price, none at all, or a debt: the offer is refused. A debt once passed
// as a huge unsigned amount, and the surrender went through into a deeper debt.
class SurrenderWithoutTheGold : public CombatPlay, public ::testing::WithParamInterface<i32> {};

// The handler accepts the surrender offer and then expects a message instead of a castle choice. A
// castle or result window would get -1 and fail the test, so the refusal is checked by what does
// not open as well as by the text.
TEST_P(SurrenderWithoutTheGold, IsRefusedAndTheBattleGoesOn) {
    const i32 gold = GetParam();
    // Overwrites the 50000 from SetUp before the battle starts.
    human->GetResources()[0] = gold;
    String message;
    AnswerDialogs([&](ModalWindow* w) -> int {
        if (dynamic_cast<HeroInfoDialog*>(w)) return HeroInfoDialog::kSurrender;
        if (dynamic_cast<SurrenderDialog*>(w)) return DialogOk;
        if (auto* box = dynamic_cast<MessageDialog*>(w)) {
            message = box->Text();
            Shot("surrender_refused");
            return DialogOk;
        }
        return -1;
    });
    StartAgainstHero(MakeArmy({{2, 5}}), MakeArmy({{5, 20}}));
    ASSERT_TRUE(WaitForTurn());
    BattleUnit* acting = GetBattle().ActingUnit();
    TapToolbar(CombatToolbar::kAttackerHero);
    // The message is noted before its window is closed, so the empty modal stack is waited for
    // too; the turn can be judged only after that.
    ASSERT_TRUE(RunUntil([&] { return !message.IsEmpty() && ui->Root().TopModal() == nullptr; }));
    EXPECT_EQ(message, GameText(156));
    EXPECT_TRUE(BattleRunning());
    // The player is still in control with the same stack, and the gold is unchanged: a refused
    // offer costs neither the turn nor any money.
    EXPECT_TRUE(PlayersTurn());
    EXPECT_EQ(GetBattle().ActingUnit(), acting);
    EXPECT_EQ(human->GetResources()[0], gold);
}

// An empty treasury, a small debt and a large one.
INSTANTIATE_TEST_SUITE_P(Gold, SurrenderWithoutTheGold, ::testing::Values(0, -5, -20000));

TEST_F(CombatPlay, ASiegeWithWallsAndTowersIsFoughtByPen) {
    ExpectResult("siege_result");
    StartSiege(MakeArmy({{23, 6}, {5, 10}}), MakeArmy({{1, 10}, {0, 20}}), true, true);
    ASSERT_NE(Screen(), nullptr);
    Fortification* f = GetBattle().fortification;
    ASSERT_NE(f, nullptr);
    // Rocks and the like belong to open-field battles; a siege has to start with none.
    EXPECT_TRUE(Screen()->Obstacles().IsEmpty());
    ASSERT_TRUE(WaitForTurn());
    Shot("siege_first_turn");
    // Two orders are given before the later picture. WaitForTurn also succeeds when the battle has
    // ended, so the state is checked again before OrderByPen, which uses the screen without
    // testing it for null.
    for (int i = 0; i < 2 && BattleRunning(); ++i) {
        ASSERT_TRUE(WaitForTurn());
        if (BattleRunning()) OrderByPen();
    }
    Shot("siege_later");
    // The argument limits the number of orders given by pen, not the rounds: the battle has to be
    // over within 400 of them.
    ASSERT_TRUE(FightByPen(400));
    EXPECT_EQ(resultTitle, GameText(148));
}

// Covers both kinds of aim. The first spell goes through the spell book and hits one stack; the
// second is started directly on the screen and hits an area, so its check does not depend on the
// book.
TEST_F(CombatPlay, SpellsAreAimedAtAStackAndAtAnArea) {
    hero->spellPoints = 200;
    hero->Base()[Stat::SpellPower] = 6;
    hero->Base()[Stat::SchoolMastery] = 2;
    hero->Spells().Learn(0);
    StartAgainstHero(MakeArmy({{5, 3}}), MakeArmy({{2, 10}, {3, 10}, {0, 30}}));
    ASSERT_TRUE(WaitForTurn());
    CombatScreen* screen = Screen();
    // The first spell from the book on the toolbar.
    AnswerDialogs([this](ModalWindow* w) -> int {
        if (auto* book = dynamic_cast<SpellBookDialog*>(w)) {
            Shot("spell_book");
            // Nothing is tapped in the book before this, so the spell has to be selected already
            // when the book opens.
            EXPECT_EQ(book->GetSelectedSpell(), 0);
            return SpellBookDialog::kCast;
        }
        return -1;
    });
    TapToolbar(CombatToolbar::kSpellBook);
    ASSERT_TRUE(RunUntil([&] { return screen->TargetBar() != nullptr; }));
    // The book is done with. Without a handler OnPass leaves windows alone, so the book's answer
    // cannot be given again later in the test.
    AnswerDialogs(nullptr);
    BattleUnit* target = GetBattle().defenderArmy.units[0];
    const i32 before = target->TotalHitPoints();
    const Point c = CellCentre(target->cell);
    ui->PenDown(c.x, c.y);
    ui->Pump();
    // The spell is cast when the pen is lifted. Holding it down first lets the test see the status
    // text for the stack under the pen, and take the picture, before anything happens.
    EXPECT_FALSE(screen->StatusText().IsEmpty());
    Shot("spell_unit_aiming");
    ui->PenUp(c.x, c.y);
    ui->Pump();
    EXPECT_EQ(screen->TargetBar(), nullptr);
    // Hit points are compared after the screen has finished its animations and actions and the
    // player can order again.
    ASSERT_TRUE(WaitForTurn());
    EXPECT_LT(target->TotalHitPoints(), before);
    EXPECT_LT(hero->spellPoints, 200);

    // The next round, an area around the third stack.
    const i32 round = GetBattle().round;
    // Stacks are ordered until the round number moves on. The loop also stops if the battle ends,
    // hence the assertion after it.
    while (BattleRunning() && GetBattle().round == round) {
        OrderByPen();
        ASSERT_TRUE(WaitForTurn());
    }
    ASSERT_TRUE(BattleRunning());
    CombatSpell* storm = ObjectAs<CombatSpell>(db().SpellAt(23));
    ASSERT_EQ(screen->BeginSpellTargeting(storm), 1);
    BattleUnit* third = GetBattle().defenderArmy.units[2];
    // Taken after the round's fighting and just before the cast, so losses from the earlier blows
    // do not count as the spell's.
    const i32 thirdBefore = third->TotalHitPoints();
    const Point a = CellCentre(third->cell);
    ui->PenDown(a.x, a.y);
    ui->Pump();
    Shot("spell_area_aiming");
    ui->PenUp(a.x, a.y);
    ui->Pump();
    ASSERT_TRUE(WaitForTurn());
    Shot("spell_area_after");
    EXPECT_LT(third->TotalHitPoints(), thirdBefore);
}

TEST_F(CombatPlay, AStrokeCutShortByAFocusLossOrdersNothing) {
    // The battlefield acts on the pen-up: a stroke that ends because the window lost the focus
    // casts no spell at the stack under it, and the aiming goes on for the next stroke.
    hero->spellPoints = 200;
    hero->Base()[Stat::SpellPower] = 6;
    hero->Base()[Stat::SchoolMastery] = 2;
    StartAgainstHero(MakeArmy({{5, 3}}), MakeArmy({{2, 10}, {3, 10}, {0, 30}}));
    ASSERT_TRUE(WaitForTurn());
    CombatScreen* screen = Screen();
    CombatSpell* storm = ObjectAs<CombatSpell>(db().SpellAt(23));
    ASSERT_EQ(screen->BeginSpellTargeting(storm), 1);
    BattleUnit* target = GetBattle().defenderArmy.units[2];
    const i32 before = target->TotalHitPoints();
    const Point c = CellCentre(target->cell);
    ui->PenDown(c.x, c.y);
    ui->Pump();
    // Proves that the stroke was really over the target. Otherwise the unchanged hit points below
    // would also pass for a pen that had missed the stack.
    ASSERT_EQ(screen->HoverCell(), target->cell);
    // The focus comes back before a pass is run, and no PenUp is sent: the stroke can end only
    // through the loss itself.
    sys::headless::FocusLost();
    sys::headless::FocusGained();
    ui->Pump();
    ui->Pump();
    EXPECT_EQ(target->TotalHitPoints(), before);
    EXPECT_EQ(hero->spellPoints, 200);
    EXPECT_NE(screen->TargetBar(), nullptr) << "still aiming";
    // The cell under the pen is forgotten with the stroke, while the target bar stays for the next
    // one.
    EXPECT_TRUE(screen->HoverCell().IsNone());
    // The next stroke casts.
    ui->Tap(c.x, c.y);
    ui->Pump();
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(screen->TargetBar(), nullptr);
    EXPECT_LT(target->TotalHitPoints(), before);
}

// A step into a guard is fought out at once when the viewed player is another, on the combat
// screen when it is the walker's. Either way the step waits for the battle's end: the walk
// goes on past the guard only after a won battle, and both timings leave the hero alike.
TEST_F(CombatPlay, AStepIntoAGuardWaitsForTheBattleWhetherFoughtAtOnceOrOnScreen) {
    AnswerDialogs([](ModalWindow* w) -> int { return dynamic_cast<CombatResultDialog*>(w) ? DialogOk : -1; });
    human->Fog().Fill(FogMap::Seen);
    const Point start(2, 2), guardCell(3, 3);
    // The hero's state once the walk is over. It is copied out because each walk replaces the hero
    // and the guard, and the two timings are compared afterwards.
    struct Walked {
        bool offMap;
        Point cell;
        int stepsLeft;
        i32 movementPoints;
        WalkState walk;
        bool guardStands;
    };
    // Steps into a fresh guard from the start cell, by the route a tap plans or by one going
    // on past the guard: no tap plans that, but it shows when the walk goes on.
    auto walk = [&](const Army& army, int guardCount, bool goesOn, bool shown) -> Walked {
        // A hero who won the previous walk still stands on the map and has to go before a new one
        // is placed on the start cell; one who lost has been taken off already.
        if (!hero->offMap) world().RemoveHero(hero, false);
        hero = PlaceHero(0, human, start);
        hero->GetArmy() = army;
        hero->movementPoints = 500;
        human->RecomputeVisibility();
        guard = new MapGuard(world(), guardCell, 5, guardCount, 0, MapGuard::Hostile, 1);
        world().AddMapGuard(guard);
        human->SetChanged();
        // This decides the timing: with the human viewed the battle opens on screen, with the
        // computer viewed it is fought at once.
        world().SetLocalPlayer(shown ? human : computer);
        if (goesOn) {
            Path route(start);
            // Steps are pushed to the front, so the route is built from its end: the attack,
            // pushed last, is walked first, then (2, 3) and (2, 4). The moves lead on from the
            // start cell because a won attack leaves the hero there and not on the guard's cell.
            route.PushFront(2, 4, 8, PathStepKind::Move);
            route.PushFront(2, 3, 8, PathStepKind::Move);
            route.PushFront(guardCell.x, guardCell.y, 12, PathStepKind::Attack);
            hero->SetPath(route);
        } else {
            hero->MoveTo(guardCell);
            // The guard stands diagonally next to the start, so the planned route is the attack
            // alone.
            EXPECT_EQ(hero->path.StepCount(), 1);
        }
        // Read before Walk, which takes the first step off the path.
        const i32 attackCost = hero->path.FirstStepCost();
        hero->Walk();
        ui->Pump();
        EXPECT_EQ(Screen() != nullptr, shown);
        if (shown) {
            // Held while the battle is on screen: the attack is paid, the rest of the route kept.
            EXPECT_EQ(hero->Cell(), start);
            EXPECT_EQ(hero->path.StepCount(), goesOn ? 2 : 0);
            // For the hand-made route the attack costs 12, so 488 of the 500 points are left and
            // the two moves are still unpaid.
            EXPECT_EQ(hero->movementPoints, 500 - attackCost);
            EXPECT_FALSE(hero->IsWalking());
            // A walk that goes on past the guard waits for the battle's end.
            EXPECT_EQ(hero->GetWalkState(), goesOn ? WalkState::InBattle : WalkState::Stopped);
            EXPECT_TRUE(FightByPen());
        }
        // The walk that goes on after the battle may be shown step by step on the map.
        EXPECT_TRUE(RunUntil([this] { return TheGame.CurrentBattleHost() == nullptr && hero->path.IsEmpty(); }));
        world().SetLocalPlayer(human);
        const bool guardStands = world().ObjectAt(guardCell) == guard;
        // A guard who won would block the cell for the fresh guard of the next walk. The
        // comparison above uses only the address, so a beaten guard is not touched.
        if (guardStands) world().RemoveMapGuard(guard);
        return Walked{hero->offMap != 0,    hero->Cell(),         hero->path.StepCount(),
                      hero->movementPoints, hero->GetWalkState(), guardStands};
    };
    // One creature in the guard stands for a win and sixty for a loss. A lost hero is off the map,
    // so his cell is kNoCell whichever route he had.
    const struct {
        const char* name;
        int guardCount;
        bool goesOn;
        Point endCell;
    } cases[] = {
        {"won, the route ends at the guard", 1, false, start},
        {"won, the route goes on past the guard", 1, true, Point(2, 4)},
        {"lost, the route ends at the guard", 60, false, Point(MapObject::kNoCell, MapObject::kNoCell)},
        {"lost, the route goes on past the guard", 60, true, Point(MapObject::kNoCell, MapObject::kNoCell)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The outcome is told by the guard's count alone: a new case with any count but 1 is run
        // with the weak army and expected to be lost.
        const bool win = c.guardCount == 1;
        const Army army = win ? MakeArmy({{5, 10}, {3, 10}}) : MakeArmy({{0, 1}});
        const Walked atOnce = walk(army, c.guardCount, c.goesOn, false);
        const Walked onScreen = walk(army, c.guardCount, c.goesOn, true);
        for (const Walked& w : {atOnce, onScreen}) {
            EXPECT_EQ(w.offMap, !win);
            EXPECT_EQ(w.cell, c.endCell);
            EXPECT_EQ(w.stepsLeft, 0);
            EXPECT_EQ(w.guardStands, !win);
        }
        // The table holds no expected values for these two, so the timings are checked against
        // each other.
        EXPECT_EQ(atOnce.movementPoints, onScreen.movementPoints);
        EXPECT_EQ(atOnce.walk, onScreen.walk);
    }
}

}  // namespace
