// The combat screen's pieces: the cell geometry, the ground, the melee direction from the pen,
// obstacles, rising texts, the toolbar, the hero, result, castle and log dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/game.h"
#include "combat/battle_actor.h"
#include "combat/object_sides.h"
#include "screens/combat/battlefield_input.h"
#include "screens/combat/combat_toolbar.h"
#include "screens/combat/interactive_battle_host.h"
#include "combat_screen_scene.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "screens/widgets/hero_button.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/icon_tab_bar.h"
#include "engine/ui/text_button.h"
#include "engine/ui/ui_root.h"
#include "screens/combat_dialogs.h"
#include "screens/combat_result_dialog.h"
#include "support/combat/battle_harness.h"
#include "support/engine/text_probe.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "world/game_database.h"
#include "world/map_guard.h"
#include "combat/combat_spell.h"
#include "world/world.h"

namespace {

// The count box the screen draws for the stack (as wide as its count).
Rect CountBoxOf(const BattleUnit& u) {
    // The 240 is the screen height. CountBoxOf uses it to find where the toolbar begins, so that a
    // box in the bottom row is moved up clear of it. Going through the screen's own function keeps
    // the tests in step with how the box is placed.
    return CombatScreen::CountBoxOf(CombatScreen::CellOrigin(u.cell), 240, u.count);
}

// Columns are 22 pixels apart and rows 17, from (24, 31), and odd rows sit 11 pixels further left.
// Cell (12, 10) gives 24 + 12 * 22 = 288 and 31 + 10 * 17 = 201; cell (13, 5) gives 13 + 13 * 22 =
// 299 and 31 + 5 * 17 = 116.
TEST(CombatScreenGeometry, CellOriginsAndPixelsToCells) {
    struct Case {
        Point cell, origin;
    } cases[] = {{{0, 0}, {24, 31}}, {{0, 1}, {13, 48}}, {{12, 10}, {288, 201}}, {{13, 5}, {299, 116}}};
    for (const Case& c : cases) EXPECT_EQ(CombatScreen::CellOrigin(c.cell), c.origin) << c.cell.x << "," << c.cell.y;
    // The divisions truncate toward zero: row 0 reaches up to y 15, column 0 left to x 3.
    for (int y = 15; y <= 47; ++y) EXPECT_EQ(CombatScreen::PixelToCell(Point(100, y)).y, 0) << y;
    // Counted from the origin, (48 - 31) / 17 is 1, while (14 - 31) / 17 is -1. At y 15 the
    // division is -16 / 17, which truncates to 0, so row 0 covers 33 pixels and the row below it
    // 17.
    EXPECT_EQ(CombatScreen::PixelToCell(Point(100, 48)).y, 1);
    EXPECT_EQ(CombatScreen::PixelToCell(Point(100, 14)).y, -1);
    for (int x = 3; x <= 45; ++x) EXPECT_EQ(CombatScreen::PixelToCell(Point(x, 40)).x, 0) << x;
    // The same rule across: (46 - 24) / 22 is 1 and (2 - 24) / 22 is -1, while x 3 gives -21 / 22,
    // which is 0. A pen left of the field therefore yields a negative column that callers can tell
    // from a real cell.
    EXPECT_EQ(CombatScreen::PixelToCell(Point(46, 40)).x, 1);
    EXPECT_EQ(CombatScreen::PixelToCell(Point(2, 40)).x, -1);
    // Round trip: a point 10 right of and 9 below the origin lies well inside the 22 by 17 cell,
    // so it must lead back to that cell in even and odd rows alike. This ties the two functions
    // together; changing the offset of one alone fails here.
    for (int r = 0; r < kBattleRows; ++r)
        for (int c = 0; c < kBattleColumns; ++c) {
            const Point o = CombatScreen::CellOrigin(Point(c, r));
            ASSERT_EQ(CombatScreen::PixelToCell(Point(o.x + 10, o.y + 9)), Point(c, r));
        }
}

// Row 2 must repeat row 0, while row 1 has a sequence of its own. The expected values are fixed,
// so the ground looks the same each time a battlefield is drawn.
TEST(CombatScreenGeometry, GroundVariantsOfTheFirstRows) {
    const int even[10] = {3, 1, 0, 2, 0, 2, 1, 3, 1, 3};
    const int odd[10] = {1, 3, 2, 0, 2, 0, 3, 1, 3, 1};
    for (int j = 0; j < 10; ++j) {
        EXPECT_EQ(CombatScreen::GroundVariant(0, j), even[j]) << j;
        EXPECT_EQ(CombatScreen::GroundVariant(2, j), even[j]) << j;
        EXPECT_EQ(CombatScreen::GroundVariant(1, j), odd[j]) << j;
    }
}

// The mask has one bit for each of twelve directions, and the result is a direction whose bit is
// set, or -1 for no strike. Even directions go round clockwise from 0 above the target: 4 is
// right, 6 and 8 are below, 10 is upper left. A set odd bit can take over from its even neighbour:
// (0, -20) gives 0 with the even bits alone, but 1 once bit 1 is added.
TEST(CombatScreenInput, MeleeDirectionFollowsThePenWithinTheMask) {
    const int evens = 0x555;  // bits 0, 2, 4, 6, 8, 10
    const int all = 0xFFF;
    struct Case {
        int dx, dy, mask, direction;
    } cases[] = {
        {-20, -5, evens, 10},
        {-20, -5, evens & ~(1 << 10), -1},
        {-40, 0, all, -1},
        {0, 31, all, -1},
        {-20, -5, evens | 1 << 11, 11},
        {-20, 5, evens | 1 << 11 | 1 << 9, 9},
        {-20, 5, evens | 1 << 11, -1},
        {0, 0, all, 10},
        {0, -20, evens | 1 << 1, 1},
        {0, -20, evens, 0},
        {5, -20, evens, 2},
        {5, 20, evens | 1 << 7, 7},
        {5, 20, evens, 6},
        {-5, 20, evens, 8},
        {20, 3, evens, 4},
        {20, 3, evens | 1 << 5, 5},
        {20, -3, evens | 1 << 3, 3},
    };
    // Three rules show in the table. A pen 40 pixels to the left or 31 below gives -1 even with
    // the full mask, because it is too far away. The exact centre still gives a direction, 10. On
    // the left, bit 11 splits the side into halves: (-20, 5) then needs bit 9 and gives -1 without
    // it, although bit 10 is set.
    for (const Case& c : cases)
        EXPECT_EQ(MeleeDirectionFromPen(c.dx, c.dy, c.mask), c.direction) << c.dx << "," << c.dy << " mask " << c.mask;
}

// Adds control over the obstacle table and a probe for the hero dialog to the scene. The table
// belongs to the shared database, which outlives a single test, so it is emptied on both sides of
// each test.
class CombatScreenTest : public CombatScreenScene {
protected:
    // The obstacle types start empty whatever an earlier test in the process loaded.
    void SetUp() override {
        // The base goes first, so that the table is cleared after whatever its set-up does and the
        // test starts from zero types.
        CombatScreenScene::SetUp();
        db().obstacleTypes.Clear();
    }
    void TearDown() override {
        // The types a test added are removed while the scene still stands, before the base takes
        // it down.
        db().obstacleTypes.Clear();
        CombatScreenScene::TearDown();
    }
    // Bit n of the mask allows the type on terrain n, and the width is the number of cells it
    // blocks along its row. The position in the table is the type number that a BattleObstacle
    // later carries.
    void AddObstacleType(u16 mask, u8 width) { db().obstacleTypes.Append(ObstacleType{mask, 1335, 0, 0, width, 0}); }
    // The tapped hero button's dialog: its buttons' enabled states, then closed.
    struct HeroButtons {
        // The seen flag tells a dialog that never opened from one whose two buttons were both
        // disabled; the other two flags are false in either case.
        bool surrender = false, retreat = false, seen = false;
    };
    // Taps the toolbar button, lets the answer callback read the two buttons while the dialog is
    // open, and has it closed through its own close control. No order is given, so the turn goes
    // on afterwards.
    HeroButtons HeroDialogOf(int buttonId) {
        HeroButtons b;
        AnswerDialogs([&](ModalWindow* w) -> int {
            if (auto* info = dynamic_cast<HeroInfoDialog*>(w)) {
                b.seen = true;
                b.surrender = info->FindChild(HeroInfoDialog::kSurrender)->enabled != 0;
                b.retreat = info->FindChild(HeroInfoDialog::kRetreat)->enabled != 0;
                return HeroInfoDialog::kClose;
            }
            // Other windows are left alone, so an unexpected one stays open instead of being
            // closed unnoticed.
            return -1;
        });
        TapToolbar(buttonId);
        RunUntil([this] { return ui->Root().TopModal() == nullptr; });
        // The callback holds a reference to the local b, so it has to be removed before this
        // method returns; a later dialog would otherwise write to a dead variable.
        AnswerDialogs(nullptr);
        return b;
    }
};

// The grid word is written before the battle starts, because terrain and obstacles are settled at
// the start. Its second argument, 4, is what Terrain() reports, and types 0, 2 and 3 have bit 4 in
// their masks, so three obstacles are expected.
TEST_F(CombatScreenTest, TheDefendersCellGivesTheTerrainAndObstaclesItsTypes) {
    world().At(3, 3) = MapGrid::MakeWord(1, 4, 2, 0, MapGrid::kNoAvatar);
    AddObstacleType(1 << 4, 1);
    AddObstacleType(1 << 3, 1);  // not for this ground
    // This mask is 16 + 2, so the type fits terrains 1 and 4. It is the one type two cells wide.
    AddObstacleType(1 << 4 | 1 << 1, 2);
    AddObstacleType(0x7F, 1);
    StartAgainstGuard(MakeArmy({{5, 2}}), 0, 5);
    CombatScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Terrain(), 4);
    const Array<BattleObstacle>& obstacles = screen->Obstacles();
    ASSERT_EQ(obstacles.Count(), 3u);
    // Marks the types already met, since a type may be placed once at most. The range check on
    // o.type comes before the first indexing and ends the test there if it fails.
    bool used[4] = {};
    for (const BattleObstacle& o : obstacles) {
        ASSERT_LT(o.type, 4);
        EXPECT_NE(o.type, 1);
        EXPECT_FALSE(used[o.type]);
        used[o.type] = true;
        // Obstacles start in columns 3 to 9 and rows 1 to 9, which leaves the outer columns, where
        // the armies line up, and the top and bottom rows open.
        EXPECT_GE(o.column, 3);
        EXPECT_LE(o.column, 9);
        EXPECT_GE(o.row, 1);
        EXPECT_LE(o.row, 9);
        EXPECT_EQ(GetBattle().grid.At(o.column, o.row), CellBlocked);
        // A wide obstacle is stored by its left cell, and the cell to the right of it must be
        // blocked as well, or stacks could walk through half of the picture.
        if (o.type == 2) {
            EXPECT_EQ(GetBattle().grid.At(o.column + 1, o.row), CellBlocked);
        }
    }
}

// The cell is left as the scene made it, with terrain 1, and the one type allows terrain 5 alone.
// Finding no match must leave an empty list and still start the battle.
TEST_F(CombatScreenTest, NoObstacleMatchesTheGround) {
    AddObstacleType(1 << 5, 1);
    StartAgainstGuard(MakeArmy({{5, 2}}), 0, 5);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->Terrain(), 1);
    EXPECT_TRUE(Screen()->Obstacles().IsEmpty());
}

// A text lives for 131072 raw time units. In the second half its alpha is the remaining time over
// 512: 65536 left gives 128, 32768 left gives 64, and 0 left gives 0.
TEST_F(CombatScreenTest, RisingTextsFadeInTheSecondHalfOfTheirLife) {
    StartAgainstGuard(MakeArmy({{5, 2}}), 0, 5);
    ASSERT_TRUE(WaitForTurn());
    CombatScreen* screen = Screen();
    // Texts from the start of the battle are dropped, so that First() is the one added here.
    screen->FloatingTexts().Clear();
    screen->AddFloatingText(String(u"12"), Point(4, 4));
    FloatingText* t = screen->FloatingTexts().First();
    screen->Update(Fixed::FromRaw(65536));
    EXPECT_EQ(t->alpha, 128);
    screen->Update(Fixed::FromRaw(32768));
    EXPECT_EQ(t->alpha, 64);
    screen->Update(Fixed::FromRaw(32768));
    // With exactly no time left the text is still listed, at alpha 0; it goes once the time is
    // exceeded, by as little as one raw unit below. The count is asserted first because t may be
    // read only while the list holds the text.
    ASSERT_EQ(screen->FloatingTexts().Count(), 1u);
    EXPECT_EQ(t->alpha, 0);
    screen->Update(Fixed::FromRaw(1));
    EXPECT_TRUE(screen->FloatingTexts().IsEmpty());
}

// The flags come in two kinds. The five bits of 0x7C each allow one thing: wait, spell book and
// the three mode tabs. kComputerActs and kAnimating switch the bar off, and with it wait and book
// whatever their bits say.
TEST_F(CombatScreenTest, ToolbarFollowsTheFlags) {
    StartAgainstGuard(MakeArmy({{5, 2}}), 0, 5);
    CombatToolbar* bar = Screen()->Toolbar();
    struct Case {
        int flags;
        bool live, wait, book, melee, shoot, info;
    } cases[] = {
        {CombatToolbar::kComputerActs, false, false, false, false, false, false},
        {CombatToolbar::kAnimating | 0x7C, false, false, false, true, true, true},
        {CombatToolbar::kMeleeTab | CombatToolbar::kInfoTab, true, false, false, true, false, true},
        {0x7C, true, true, true, true, true, true},
    };
    // In the second case the selector as a whole is disabled while its tabs keep the state their
    // bits give. The tabs therefore do not flicker during an animation, and the selector's own
    // flag is what blocks the pen.
    for (const Case& c : cases) {
        bar->UpdateButtons(c.flags);
        EXPECT_EQ(bar->defendButton->enabled != 0, c.live) << c.flags;
        EXPECT_EQ(bar->logButton->enabled != 0, c.live) << c.flags;
        EXPECT_EQ(bar->modeSelector->enabled != 0, c.live) << c.flags;
        EXPECT_EQ(bar->attackerHero->enabled != 0, c.live) << c.flags;
        EXPECT_EQ(bar->waitButton->enabled != 0, c.wait) << c.flags;
        EXPECT_EQ(bar->spellBookButton->enabled != 0, c.book) << c.flags;
        EXPECT_EQ(bar->modeSelector->IsTabEnabled(0), c.melee) << c.flags;
        EXPECT_EQ(bar->modeSelector->IsTabEnabled(1), c.shoot) << c.flags;
        EXPECT_EQ(bar->modeSelector->IsTabEnabled(2), c.info) << c.flags;
        // A guard has no hero: its button stays off.
        EXPECT_FALSE(bar->defenderHero->enabled);
    }
}

// Follows one round: the archers wait, the swordsmen defend, and the archers return. At each turn
// the mode, the selected tab and the enabled buttons must be set anew from the acting stack, not
// carried over from the last one.
TEST_F(CombatScreenTest, ATurnSetsTheModeAndTheButtonsOfItsStack) {
    // Spell points are given before the start so that the spell book button has a reason to be
    // enabled.
    hero->spellPoints = 50;
    // Archers shoot first; the swordsmen cannot.
    StartAgainstHero(MakeArmy({{1, 5}, {0, 5}}), MakeArmy({{0, 30}}));
    ASSERT_TRUE(WaitForTurn());
    CombatScreen* screen = Screen();
    CombatToolbar* bar = screen->Toolbar();
    ASSERT_EQ(GetBattle().ActingUnit()->creatureType, 1);
    EXPECT_EQ(screen->GetMode(), CombatScreen::ModeShoot);
    EXPECT_EQ(bar->modeSelector->selectedTab, 1);
    EXPECT_TRUE(bar->modeSelector->IsTabEnabled(1));
    EXPECT_TRUE(bar->waitButton->enabled);
    EXPECT_TRUE(bar->spellBookButton->enabled);
    EXPECT_TRUE(bar->defenderHero->enabled);
    // The information tab left selected gives way to the melee mode for the next stack.
    screen->OnCommand(bar->modeSelector, NotifyTabChanged, CombatScreen::ModeInfo);
    EXPECT_EQ(screen->GetMode(), CombatScreen::ModeInfo);
    TapToolbar(CombatToolbar::kWait);
    ASSERT_TRUE(WaitForTurn());
    ASSERT_EQ(GetBattle().ActingUnit()->creatureType, 0);
    EXPECT_EQ(screen->GetMode(), CombatScreen::ModeMelee);
    EXPECT_EQ(bar->modeSelector->selectedTab, 0);
    EXPECT_FALSE(bar->modeSelector->IsTabEnabled(1));
    // The archers come back at the end of the round and cannot wait again.
    TapToolbar(CombatToolbar::kDefend);
    // WaitForTurn would accept any stack of the player's, so the wait names the archers.
    // PlayersTurn() is tested first, and the acting unit is looked at only when it holds.
    ASSERT_TRUE(RunUntil([&] { return PlayersTurn() && GetBattle().ActingUnit()->creatureType == 1; }));
    EXPECT_FALSE(bar->waitButton->enabled);
}

// The viewed player attacks and is therefore side 0. Both hero buttons open a dialog during his
// turn, but the one for the other side must come with both buttons disabled.
TEST_F(CombatScreenTest, TheHeroDialogOffersRetreatAndSurrenderOnlyToTheActingSide) {
    StartAgainstHero(MakeArmy({{0, 5}}), MakeArmy({{0, 5}}));
    ASSERT_TRUE(WaitForTurn());
    ASSERT_EQ(GetBattle().ActingEntry()->side->sideIndex, 0);
    const HeroButtons own = HeroDialogOf(CombatToolbar::kAttackerHero);
    EXPECT_TRUE(own.seen);
    EXPECT_TRUE(own.retreat);
    EXPECT_TRUE(own.surrender);
    const HeroButtons theirs = HeroDialogOf(CombatToolbar::kDefenderHero);
    EXPECT_TRUE(theirs.seen);
    EXPECT_FALSE(theirs.retreat);
    EXPECT_FALSE(theirs.surrender);
    // Opening and closing the dialogs must not use up the turn.
    EXPECT_TRUE(PlayersTurn());
}

// The guard has no hero, and surrender is disabled while retreat stays open. The seen flag needs
// no check of its own here, since retreat can be true only if the dialog opened.
TEST_F(CombatScreenTest, AgainstAGuardOnlyRetreatIsOffered) {
    StartAgainstGuard(MakeArmy({{0, 5}}), 0, 5);
    ASSERT_TRUE(WaitForTurn());
    const HeroButtons own = HeroDialogOf(CombatToolbar::kAttackerHero);
    EXPECT_TRUE(own.retreat);
    EXPECT_FALSE(own.surrender);
}

TEST_F(CombatScreenTest, AGarrisonHeroCanNeitherRetreatNorSurrender) {
    // The viewed player's castle, with its hero inside, besieged by the computer's hero.
    Castle* home = AddOwnCastle(Point(8, 8), String(u"Home"));
    PutReserveIn(Point(8, 8));
    // The tests on the toolbar and the dialog mean something only if the move into the castle
    // worked, so that is settled before the battle starts.
    ASSERT_EQ(home->GetVisitingHero(), reserve);
    reserve->GetArmy() = MakeArmy({{0, 5}});
    enemyHero->GetArmy() = MakeArmy({{0, 3}});
    // The sides are built by hand because here the computer's hero attacks and the viewed player
    // defends. That makes the player side 1, and his hero is behind the defender's button.
    BattleSides sides;
    BattleSides::HeroVsCastle(&sides, enemyHero, home);
    Start(sides.attacker, sides.defender);
    ASSERT_TRUE(WaitForTurn());
    // WaitForTurn also succeeds when the battle has ended, so this makes sure there is still an
    // acting stack to ask about.
    ASSERT_TRUE(BattleRunning());
    ASSERT_EQ(GetBattle().ActingEntry()->side->sideIndex, 1);
    EXPECT_EQ(Screen()->Toolbar()->defenderHero->GetHero(), reserve);
    const HeroButtons garrison = HeroDialogOf(CombatToolbar::kDefenderHero);
    // Needed before the two checks below, which would also pass if no dialog had opened.
    EXPECT_TRUE(garrison.seen);
    EXPECT_FALSE(garrison.retreat);
    EXPECT_FALSE(garrison.surrender);
}

// Pen down only aims: it picks the target and writes the status line, and the order is given on
// pen up. The line is text 131 with the target's name, followed by text 134 with the lowest and
// highest damage.
TEST_F(CombatScreenTest, PenDownOnAReachableEnemyNamesItAndTheDamage) {
    // Fast enough to reach the other side of the field.
    StartAgainstHero(MakeArmy({{29, 3}}), MakeArmy({{0, 30}}));
    ASSERT_TRUE(WaitForTurn());
    BattleUnit* u = GetBattle().ActingUnit();
    ASSERT_FALSE(u->meleeOptions.IsEmpty());
    const Point cell = u->meleeOptions[0].cell;
    BattleUnit* t = GetBattle().UnitAt(cell);
    ASSERT_NE(t, nullptr);
    const Point c = CellCentre(cell);
    ui->PenDown(c.x, c.y);
    ui->Pump();
    const CreatureInfo& info = u->Info();
    String expected = String::Format(GameText(131), GameText(CreatureNameText(t->creatureType)));
    // The expected bounds come from the same damage function the battle uses, fed with the
    // creature's minimum and maximum, so the test holds when creature values change.
    const int low = u->ComputeDamage(*t, info.minDamage, false, 1),
              high = u->ComputeDamage(*t, info.maxDamage, false, 1);
    // With equal bounds, two swapped numbers would go unnoticed.
    ASSERT_NE(low, high);
    expected.AppendFormat(GameText(134), low, high);
    EXPECT_EQ(Screen()->StatusText(), expected);
    // Lifting the pen far from the target strikes nothing and drops it.
    ui->PenMove(c.x + 40, c.y);
    ui->PenUp(c.x + 40, c.y);
    ui->Pump();
    EXPECT_EQ(Screen()->MeleeTarget(), nullptr);
    EXPECT_TRUE(Screen()->StatusText().IsEmpty());
    EXPECT_TRUE(PlayersTurn());
    EXPECT_EQ(GetBattle().ActingUnit(), u);
}

TEST_F(CombatScreenTest, AStackCountStaysReadableUnderTheFigureOfTheRowBelow) {
    StartAgainstHero(MakeArmy({{5, 7}, {5, 9}}), MakeArmy({{0, 30}}));
    ASSERT_TRUE(WaitForTurn());
    ASSERT_GE(GetBattle().attackerArmy.units.Count(), 2u);
    BattleUnit* upper = GetBattle().attackerArmy.units[0];
    BattleUnit* lower = GetBattle().attackerArmy.units[1];
    // Two tall figures one above the other: the lower one's picture reaches up over the upper
    // stack's count box.
    upper->cell = Point(5, 3);
    lower->cell = Point(5, 4);
    Screen()->Draw();
    const Rect box = CountBoxOf(*upper);
    ASSERT_EQ(box.y + box.height, CombatScreen::CellOrigin(upper->cell).y + 20);
    // The whole outline is compared, all four edges, because the lower figure may cover any part
    // of it. One pixel in another colour means that the figure was drawn over the count.
    for (int x = box.x; x < box.x + box.width; ++x) {
        ASSERT_EQ(ui->Pixel(x, box.y), 0xD583) << x;
        ASSERT_EQ(ui->Pixel(x, box.y + box.height - 1), 0xD583) << x;
    }
    for (int y = box.y; y < box.y + box.height; ++y) {
        ASSERT_EQ(ui->Pixel(box.x, y), 0xD583) << y;
        ASSERT_EQ(ui->Pixel(box.x + box.width - 1, y), 0xD583) << y;
    }
}

TEST_F(CombatScreenTest, EveryStackCountStaysInsideItsBox) {
    // Counts of one to five digits of the widest digits, on both sides: each number inside its
    // box's outline.
    StartAgainstHero(MakeArmy({{5, 7}}), MakeArmy({{0, 30}}));
    ASSERT_TRUE(WaitForTurn());
    std::vector<BattleUnit*> units;
    for (BattleArmy* army : {&GetBattle().attackerArmy, &GetBattle().defenderArmy})
        for (BattleUnit* u : army->units) units.push_back(u);
    ASSERT_EQ(units.size(), 2u);
    TextProbe probe;
    for (int digits = 1; digits <= 5; ++digits) {
        for (int digit = 0; digit <= 9; ++digit) {
            int count = 0;
            // Repeats one digit: three digits of 7 give 777. Digit 0 gets a leading 1, so five
            // digits give 10000 and a single digit gives 1, as a stack of zero would not be a
            // valid case.
            for (int i = 0; i < digits; ++i) count = count * 10 + (i == 0 && digit == 0 ? 1 : digit);
            std::vector<Rect> insides;
            for (BattleUnit* u : units) {
                u->count = count;
                Rect inside = CombatScreen::CountBoxOf(CombatScreen::CellOrigin(u->cell), 240, count);
                // Takes off the outline, so that a number touching the border already counts as
                // outside.
                inside.Shrink(1);
                insides.push_back(inside);
            }
            // Forgets the lines of the previous frame; they belong to boxes of another size.
            probe.Clear();
            Screen()->Draw();
            size_t boxes = 0;
            // For each line drawn, the callback returns the rectangle it has to stay in, and the
            // probe reports those that stick out, so an empty report is a pass. Count lines are
            // recognised by the markup they begin with.
            EXPECT_EQ(probe.Outside([&](size_t, const TextProbe::Line& line) {
                if (line.text.compare(0, 5, u"#BF0F") != 0) return Rect();
                ++boxes;
                // The box nearest the number.
                const Rect b = line.Bounds();
                Rect nearest = insides[0];
                // A text line does not say which stack it belongs to. The two stacks stand on
                // opposite sides of the field, so the smallest distance between top left corners
                // finds the right box.
                for (const Rect& r : insides)
                    if (std::abs(r.x - b.x) + std::abs(r.y - b.y) <
                        std::abs(nearest.x - b.x) + std::abs(nearest.y - b.y))
                        nearest = r;
                return nearest;
            }),
                      "")
                << count;
            // Guards against an empty pass: if the counts were not drawn, or their markup changed,
            // nothing would be outside and the check above would still succeed.
            EXPECT_EQ(boxes, units.size()) << count;
        }
    }
}

// By the usual rule of 20 pixels below the origin, the box would end at 221, but the toolbar
// begins at 219. The box has to move up by two pixels rather than be cut off.
TEST_F(CombatScreenTest, TheBottomRowsCountBoxStaysAboveTheToolbar) {
    StartAgainstHero(MakeArmy({{5, 7}}), MakeArmy({{0, 30}}));
    ASSERT_TRUE(WaitForTurn());
    BattleUnit* u = GetBattle().attackerArmy.units[0];
    u->cell = Point(4, 10);
    Screen()->Draw();
    // Row 10's origin is y 201: the box ends on the last row above the toolbar, 218.
    const i32 toolbar = 240 - CombatScreen::kToolbarHeight;
    const Rect box = CountBoxOf(*u);
    // The rows are worked out from the toolbar's edge and not from box.y, so a wrong position in
    // the helper cannot hide a wrong position on the screen.
    for (int x = box.x; x < box.x + box.width; ++x) {
        ASSERT_EQ(ui->Pixel(x, toolbar - 1), 0xD583) << x;
        ASSERT_EQ(ui->Pixel(x, toolbar - box.height), 0xD583) << x;
    }
}

// While the key is held the toolbar is disabled and the pen shows information instead of giving
// orders. The popup opens on the side away from the stack: for a stack on the left it ends at x
// 317, for one on the right it starts at x 2.
TEST_F(CombatScreenTest, TheInformationKeyOpensThePopupAwayFromTheStack) {
    TheSettings.helpButton = BTN_PROG1;
    StartAgainstHero(MakeArmy({{0, 5}}), MakeArmy({{0, 5}}));
    ASSERT_TRUE(WaitForTurn());
    BattleUnit* mine = GetBattle().attackerArmy.units[0];
    BattleUnit* theirs = GetBattle().defenderArmy.units[0];
    ui->KeyDown(BTN_PROG1);
    ui->Pump();
    EXPECT_FALSE(Screen()->Toolbar()->enabled);
    struct Case {
        BattleUnit* unit;
        bool left;
    } cases[] = {{mine, false}, {theirs, true}};
    for (const Case& k : cases) {
        const Point c = CellCentre(k.unit->cell);
        ui->PenDown(c.x, c.y);
        ui->Pump();
        // Fetched again for each press, because lifting the pen closes the popup.
        CombatUnitInfoPopup* popup = Screen()->InfoPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->unit, k.unit);
        if (k.left) {
            EXPECT_EQ(popup->x, 2);
        } else {
            EXPECT_EQ(popup->x + popup->width, 317);
        }
        ui->PenUp(c.x, c.y);
        ui->Pump();
        EXPECT_EQ(Screen()->InfoPopup(), nullptr);
    }
    ui->KeyUp(BTN_PROG1);
    ui->Pump();
    EXPECT_TRUE(Screen()->Toolbar()->enabled);
    // The pen went down and up on an enemy with the key held, and still no stack has acted.
    EXPECT_EQ(GetBattle().ActingUnit(), mine);
    // The settings outlive this test, so the key is taken out again for those that follow.
    TheSettings.helpButton = -1;
}

TEST_F(CombatScreenTest, CancellingAnAreaSpellCastsNothing) {
    hero->spellPoints = 100;
    StartAgainstHero(MakeArmy({{0, 5}}), MakeArmy({{0, 5}}));
    ASSERT_TRUE(WaitForTurn());
    CombatScreen* screen = Screen();
    // A result of 1 means that the screen now waits for a target. From here until the cast or the
    // cancel, the target bar stands in place of the toolbar.
    ASSERT_EQ(screen->BeginSpellTargeting(ObjectAs<CombatSpell>(db().SpellAt(23))), 1);
    ui->Pump();
    EXPECT_FALSE(screen->Toolbar()->visible);
    TapView(screen->TargetBar()->cancelButton);
    ui->Pump();
    EXPECT_EQ(screen->TargetBar(), nullptr);
    EXPECT_TRUE(screen->Toolbar()->visible);
    // The cost is not charged when targeting begins, so there is nothing to give back on a cancel.
    EXPECT_EQ(hero->spellPoints, 100);
    EXPECT_TRUE(PlayersTurn());
}

// The fight the trial reported: three Arbalesters and their spearmen against a guard of twelve
// Reef Guards (creature 25) split into six stacks down the last column.
class CombatGuardColumnTest : public CombatScreenTest {
protected:
    // Sets up the battle step by step instead of through StartAgainstGuard, because the split has
    // to be the same each time. The guard's army is split by fixed arguments after the sides are
    // prepared and before the battle reads it.
    void StartAgainstSixStacks() {
        hero->GetArmy() = MakeArmy({{0, 34}, {1, 3}});
        guard = new MapGuard(world(), Point(3, 3), 25, 12, 0, MapGuard::Hostile, 1);
        world().AddMapGuard(guard);
        BattleSide* mine = new HeroSide(hero, 0);
        MapGuardSide* theirs = new MapGuardSide(guard);
        mine->PrepareAgainst(theirs);
        SplitGuardStack(*theirs->GetArmy(), 25, 12, 1, 0);  // as against a much weaker army
        Start(mine, theirs);
    }
    // Searched for anew on each call, by creature type. The hero's army has one such stack; the
    // result is null if the army has none.
    BattleUnit* Arbalesters() const {
        for (BattleUnit* u : GetBattle().attackerArmy.units)
            if (u->creatureType == 1) return u;
        return nullptr;
    }
    // A log line is the side's colour markup followed by the text.
    bool LogEndsWith(const String& text) const {
        // The length is compared first, so the start handed to Mid cannot fall below zero for a
        // line shorter than the text.
        for (const String& l : Screen()->Log())
            if (l.Length() >= text.Length() && l.Mid(l.Length() - text.Length(), text.Length()) == text) return true;
        return false;
    }
};

TEST_F(CombatGuardColumnTest, AShotTapOnAStackInTheLastColumnShoots) {
    StartAgainstSixStacks();
    // The spearmen may get their turn first, so the wait goes on until the shooting stack itself
    // is acting.
    ASSERT_TRUE(RunUntil([&] { return PlayersTurn() && GetBattle().ActingUnit() == Arbalesters(); }));
    BattleUnit* u = Arbalesters();
    ASSERT_EQ(Screen()->GetMode(), CombatScreen::ModeShoot);
    ASSERT_EQ(GetBattle().defenderArmy.units.Count(), 6u);
    // The top stack: its figure reaches up into the sky band.
    BattleUnit* t = GetBattle().defenderArmy.units[0];
    ASSERT_EQ(t->cell, Point(12, 0));
    // Both values are taken before the shot, because the stacks change in place and the checks
    // afterwards need the old numbers.
    const i32 shots = u->shotsLeft, before = t->TotalHitPoints();
    const Point c = CellCentre(t->cell);
    ui->PenDown(c.x, c.y);
    ui->Pump();
    ASSERT_NE(Screen()->ShotTarget(), nullptr);
    EXPECT_EQ(Screen()->ShotTarget()->cell, t->cell);
    const String name = GameText(CreatureNameText(t->creatureType));
    const String hint = String::Format(GameText(132), name);
    // Only the beginning is compared; the status line may go on after the name.
    EXPECT_EQ(Screen()->StatusText().Left(hint.Length()), hint);
    ui->PenUp(c.x, c.y);
    ui->Pump();
    // After a single frame the shot is still being played, and no further order may be accepted
    // until it ends.
    EXPECT_FALSE(PlayersTurn()) << "the shot plays";
    ASSERT_TRUE(RunUntil([&] { return PlayersTurn() || !BattleRunning(); }));
    EXPECT_LT(u->shotsLeft, shots);
    EXPECT_LT(t->TotalHitPoints(), before);
    bool logged = false;
    // The damage is rolled, so the test cannot know the number in the log line. It tries 1 to 100
    // and stops at the first match.
    for (int d = 1; d <= 100 && !logged; ++d)
        logged = LogEndsWith(String::Format(GameText(135), GameText(CreatureNameText(u->creatureType)), d));
    EXPECT_TRUE(logged);
}

TEST_F(CombatGuardColumnTest, TheInformationTabShowsTheStackWhileThePenIsHeld) {
    StartAgainstSixStacks();
    ASSERT_TRUE(WaitForTurn());
    CombatScreen* screen = Screen();
    CombatToolbar* bar = screen->Toolbar();
    // The tab as the player taps it: the third of three in the mode selector.
    const Rect tabs = bar->modeSelector->GetScreenRect();
    // Five sixths of the width is the middle of the last third: with a width of 60 this is 50,
    // halfway between 40 and 60.
    ui->Tap(tabs.x + tabs.width * 5 / 6, tabs.y + tabs.height / 2);
    ui->Pump();
    ASSERT_EQ(screen->GetMode(), CombatScreen::ModeInfo);
    BattleUnit* cases[] = {Arbalesters(), GetBattle().defenderArmy.units[3]};
    for (BattleUnit* unit : cases) {
        // The middle row of the picture, where either corner's pop-up lies.
        std::vector<u16> row;
        // Kept as the picture without the popup, and taken again for each stack because the field
        // may have changed in between.
        for (int x = 0; x < 320; ++x) row.push_back(ui->Pixel(x, 100));
        const Point c = CellCentre(unit->cell);
        ui->PenDown(c.x, c.y);
        ui->Pump();
        CombatUnitInfoPopup* popup = screen->InfoPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->unit, unit);
        // On the screen, not only in the tree.
        const Rect r = popup->GetScreenRect();
        // If the popup did not cross row 100, the comparison of pixels would say nothing about it.
        ASSERT_TRUE(r.y < 100 && r.y + r.height > 100);
        int changed = 0;
        for (int x = r.x; x < r.x + r.width; ++x) changed += ui->Pixel(x, 100) != row[static_cast<size_t>(x)];
        // More than half is enough, as some popup pixels may happen to match the ground behind
        // them.
        EXPECT_GT(changed, r.width / 2);
        ui->PenUp(c.x, c.y);
        ui->Pump();
        EXPECT_EQ(screen->InfoPopup(), nullptr);
    }
    EXPECT_TRUE(PlayersTurn());
}

TEST_F(CombatGuardColumnTest, SureStrikeOnTheOwnArbalestersIsCast) {
    hero->spellPoints = 10;
    StartAgainstSixStacks();
    ASSERT_TRUE(WaitForTurn());
    CombatScreen* screen = Screen();
    CombatSpell* sure = ObjectAs<CombatSpell>(db().SpellAt(43));
    // Makes sure that number 43 is still the spell meant here, so that reordered spell data fails
    // at this line and not further down.
    ASSERT_EQ(GameText(SpellNameText(43)), String(u"Sure Strike"));
    ASSERT_EQ(screen->BeginSpellTargeting(sure), 1);
    BattleUnit* mine = Arbalesters();
    const Point c = CellCentre(mine->cell);
    // Targeting works like a strike: pen down names the spell and the stack in the status line,
    // and pen up on the same stack casts it.
    ui->PenDown(c.x, c.y);
    ui->Pump();
    const String unitName = GameText(CreatureNameText(mine->creatureType));
    EXPECT_EQ(screen->StatusText(), String::Format(GameText(143), GameText(SpellNameText(43)), unitName));
    ui->PenUp(c.x, c.y);
    ui->Pump();
    EXPECT_EQ(screen->TargetBar(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return PlayersTurn() || !BattleRunning(); }));
    // The cost is read from the spell's data; the points are compared after the cast has played
    // out.
    EXPECT_EQ(hero->spellPoints, 10 - db().SpellAt(43)->Info().mana);
    EXPECT_TRUE(LogEndsWith(String::Format(GameText(145), hero->GetName(), GameText(SpellNameText(43)), unitName)));
    EXPECT_FALSE(mine->effects.IsEmpty());
}

TEST_F(CombatScreenTest, TheKillLineReadsForOneCreatureAsForMany) {
    // Text 136 takes the kills and the stack's name, which is plural: the line must not make the
    // verb agree with the number.
    const String name = GameText(CreatureNameText(25));
    EXPECT_EQ(String::Format(GameText(136), 1, name), String(u"1 slain among the Reef Guards."));
    EXPECT_EQ(String::Format(GameText(136), 5, name), String(u"5 slain among the Reef Guards."));
}

// Adds nothing to the base, but gives the result dialog tests a suite name of their own.
class CombatResultTest : public CombatScreenTest {};

// The results are filled in by hand, so no fight has to be played out. The viewed player attacks,
// so outcome 1 is his win: the end kind picks title 148, 149 or 150 above the same hero line.
// Outcome 2 is his loss: no title, and the end kind picks the hero line.
TEST_F(CombatResultTest, TitleAndHeroLineForEachOutcome) {
    StartAgainstHero(MakeArmy({{0, 5}}), MakeArmy({{0, 5}}));
    const String name(u"Aldric");
    struct Case {
        int outcome, endKind, title;
        String line;
    } cases[] = {
        {1, 0, 148, String::Format(GameText(151), name, 77)}, {1, 1, 149, String::Format(GameText(151), name, 77)},
        {1, 2, 150, String::Format(GameText(151), name, 77)}, {2, 0, -1, String::Format(GameText(152), name)},
        {2, 1, -1, String::Format(GameText(154), name)},      {2, 2, -1, String::Format(GameText(155), name)},
    };
    for (const Case& c : cases) {
        BattleResult r;
        r.outcome = c.outcome;
        r.endKind = c.endKind;
        r.experience = 77;
        CombatResultDialog dialog(&ui->Root(), &GetBattle(), r);
        EXPECT_EQ(dialog.Title(), c.title < 0 ? String() : GameText(c.title)) << c.outcome << "/" << c.endKind;
        EXPECT_EQ(dialog.HeroLine(), c.line) << c.outcome << "/" << c.endKind;
        // The frame takes the viewed player's colour whether he won or lost.
        EXPECT_EQ(dialog.frameStyle, human->ColourId());
    }
}

// Here the viewed player is the defender, so the meaning of the outcomes turns round: DefenderWon
// brings the victory title 148, and AttackerWon the line that the castle has fallen.
TEST_F(CombatResultTest, ACastleWithoutAHeroShowsNoHeroLineWhenItHoldsAndText153WhenItFalls) {
    Castle* home = AddOwnCastle(Point(8, 8), String(u"Home"));
    home->Garrison() = MakeArmy({{0, 5}});
    enemyHero->GetArmy() = MakeArmy({{0, 3}});
    BattleSides sides;
    BattleSides::HeroVsCastle(&sides, enemyHero, home);
    Start(sides.attacker, sides.defender);
    ASSERT_NE(Screen(), nullptr);
    BattleResult held;
    held.outcome = BattleResult::DefenderWon;
    CombatResultDialog won(&ui->Root(), &GetBattle(), held);
    EXPECT_EQ(won.Title(), GameText(148));
    EXPECT_EQ(won.HeroLine(), String());
    BattleResult fell;
    fell.outcome = BattleResult::AttackerWon;
    CombatResultDialog lost(&ui->Root(), &GetBattle(), fell);
    EXPECT_EQ(lost.Title(), String());
    EXPECT_EQ(lost.HeroLine(), GameText(153));
}

TEST_F(CombatResultTest, CasualtiesAreMergedByTypeAndTheDialogFitsTheScreen) {
    StartAgainstHero(MakeArmy({{0, 5}, {1, 5}, {0, 5}}), MakeArmy({{0, 5}, {2, 5}, {3, 5}, {4, 5}, {6, 5}, {7, 5}}));
    Battle& b = GetBattle();
    b.attackerArmy.units[0]->deadCount = 2;
    b.attackerArmy.units[2]->deadCount = 3;
    for (BattleUnit* u : b.defenderArmy.units) u->deadCount = 1;
    BattleResult r;
    r.outcome = BattleResult::AttackerWon;
    {
        CombatResultDialog dialog(&ui->Root(), &b, r);
        // Stacks 0 and 2 are both of type 0, so their 2 and 3 dead become one entry of 5. The
        // stack of type 1 lost nobody and gets no entry.
        ASSERT_EQ(dialog.attackerCasualties.Count(), 1u);
        EXPECT_EQ(dialog.attackerCasualties[0].creature, 0);
        EXPECT_EQ(dialog.attackerCasualties[0].count, 5);
        EXPECT_EQ(dialog.defenderCasualties.Count(), 6u);
        Size size;
        dialog.MeasureClient(size);
        EXPECT_EQ(size.width, 180);
    }
    // Many summoned kinds: still on the screen.
    for (int type = 10; type < 20; ++type) {
        // AddUnit can return null, so the number of new kinds is not certain. Six were there
        // before, which is why the check below asks for more than ten and not for sixteen.
        BattleUnit* u = b.defenderArmy.AddUnit(CreatureStack(type, 1), Point(12, type - 10), b.grid, nullptr);
        if (u) u->deadCount = 1;
    }
    CombatResultDialog crowded(&ui->Root(), &b, r);
    Size size;
    crowded.MeasureClient(size);
    EXPECT_GT(crowded.defenderCasualties.Count(), 10u);
    // The measured size is that of the client area, so the frame is added before comparing with
    // the screen width.
    EXPECT_LE(size.width + Dialog::kFrameWidth, 320);
}

// A retreat leaves the hero one creature of his class's first starting type: everything else
// his army still held is lost with the dead, and the casualty list says so. Summoned stacks
// count their dead only (they leave with nobody), and the winner counts his dead only.
TEST_F(CombatResultTest, ARetreatCountsTheCreaturesLeftBehindAsLost) {
    const int kept = StartingArmyTable[hero->GetClass()].creature1;
    // Chosen so that the three types differ whatever the hero's class starts with: other is 5 or
    // 6, third is 7 or 8, and each steps aside if it would equal the kept type.
    const int other = kept == 5 ? 6 : 5, third = kept == 7 ? 8 : 7;
    struct Unit {
        int type, count, dead;
    };
    struct Case {
        const char* what;
        std::vector<Unit> units;  // the retreating army: survivors and dead of each stack
        bool summon;              // a summoned stack of type 9 with 3 alive, 1 dead joins it
        std::vector<std::pair<int, int>> lost;
    } cases[] = {
        {"the kept type among the survivors", {{kept, 8, 3}, {other, 2, 3}}, false, {{kept, 10}, {other, 5}}},
        {"the kept type not in the army", {{other, 5, 0}, {third, 4, 1}}, false, {{other, 5}, {third, 5}}},
        {"the kept type only among the dead", {{kept, 0, 4}, {other, 6, 0}}, false, {{kept, 4}, {other, 6}}},
        {"one creature of the kept type, nothing dead", {{kept, 1, 0}}, false, {}},
        {"two stacks of the kept type", {{kept, 3, 0}, {other, 1, 0}, {kept, 2, 1}}, false, {{kept, 5}, {other, 1}}},
        {"a summoned stack", {{other, 2, 0}}, true, {{other, 2}, {9, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Army mine;
        // The army goes in at its full size before the fight; the loop after Setup divides each
        // stack into living and dead.
        for (size_t i = 0; i < c.units.size(); ++i)
            mine.SetSlot(static_cast<int>(i), c.units[i].type, c.units[i].count + c.units[i].dead);
        hero->GetArmy() = mine;
        enemyHero->GetArmy() = MakeArmy({{0, 5}});
        // The sides are declared before the battle that uses them, so they are destroyed after it.
        HeroSide attacker(hero, 0), defender(enemyHero, 1);
        BattleSides pair;
        pair.attacker = &attacker;
        pair.defender = &defender;
        Battle b(nullptr, TheGameCore);
        b.Setup(pair);
        for (size_t i = 0; i < c.units.size(); ++i) {
            BattleUnit* u = b.attackerArmy.units[static_cast<u32>(i)];
            u->count = c.units[i].count;
            u->deadCount = c.units[i].dead;
            // A stack without survivors has to be marked as slain by hand, because no blow was
            // struck that would have done it.
            if (u->count == 0) u->state = SLAIN;
        }
        if (c.summon) {
            BattleUnit* u = b.attackerArmy.AddUnit(CreatureStack(9, 4), Point(0, 10), b.grid, nullptr);
            ASSERT_NE(u, nullptr);
            u->count = 3;
            u->deadCount = 1;
        }
        b.defenderArmy.units[0]->deadCount = 2;
        BattleResult r;
        r.outcome = BattleResult::DefenderWon;
        r.endKind = BattleResult::Retreat;
        // Outcome and end kind are set beforehand; ComputeResult works from them, and the dialog
        // then reads the finished result.
        b.ComputeResult(&r);
        CombatResultDialog dialog(&ui->Root(), &b, r);
        std::vector<std::pair<int, int>> lost;
        for (const CreatureStack& s : dialog.attackerCasualties) lost.push_back({s.creature, s.count});
        // The order counts too: types are listed as they first appear in the army.
        EXPECT_EQ(lost, c.lost);
        ASSERT_EQ(dialog.defenderCasualties.Count(), 1u);
        EXPECT_EQ(dialog.defenderCasualties[0].count, 2);
        // Fought out, the same army lost only its dead.
        BattleResult fought;
        // The end kind keeps its default, so the survivors are not counted as lost. The first case
        // now lists 3 + 3 = 6 creatures instead of 15.
        fought.outcome = BattleResult::DefenderWon;
        b.ComputeResult(&fought);
        CombatResultDialog plain(&ui->Root(), &b, fought);
        i32 dead = 0, listed = 0;
        for (const Unit& u : c.units) dead += u.dead;
        for (const CreatureStack& s : plain.attackerCasualties) listed += s.count;
        EXPECT_EQ(listed, dead + (c.summon ? 1 : 0));
    }
}

TEST_F(CombatScreenTest, AnOccupiedCastleCannotBeChosen) {
    Castle* busy = AddOwnCastle(Point(12, 12), String(u"Busy"));
    PutReserveIn(Point(12, 12));
    CastleSelectDialog dialog(&ui->Root(), human, String(u"Where?"), 24);
    dialog.CreateControls();
    CastleList* list = dialog.List();
    ASSERT_EQ(list->GetItemCount(), 2);
    // The order of the list is not taken for granted; with two castles the other row is 1 -
    // busyRow.
    const int busyRow = list->CastleAt(0) == busy ? 0 : 1;
    EXPECT_FALSE(dialog.OkButton()->enabled);
    dialog.OnCommand(list, NotifySelectionChanged, busyRow);
    EXPECT_FALSE(dialog.OkButton()->enabled);
    // Activating a row would choose it without the OK button, so the occupied castle has to be
    // refused on this path as well.
    dialog.OnCommand(list, NotifyItemActivated, busyRow);
    EXPECT_EQ(dialog.ChosenCastle(), nullptr);
    dialog.OnCommand(list, NotifySelectionChanged, 1 - busyRow);
    EXPECT_TRUE(dialog.OkButton()->enabled);
    dialog.OnCommand(list, NotifyItemActivated, 1 - busyRow);
    EXPECT_EQ(dialog.ChosenCastle(), refuge);
    EXPECT_EQ(dialog.result, DialogOk);
}

TEST_F(CombatScreenTest, ALongLogOpensOnItsLastLines) {
    Array<String> lines;
    for (int i = 0; i < 20; ++i) lines.Append(String::Format(u"line %d", i));
    CombatLogDialog dialog(&ui->Root(), 0, &lines);
    dialog.CreateControls();
    EXPECT_EQ(dialog.List()->FirstVisible(), 20 - 9);
    Array<String> few;
    few.Append(String(u"one"));
    CombatLogDialog shortLog(&ui->Root(), 0, &few);
    shortLog.CreateControls();
    // One line minus nine would be negative; a log shorter than the window starts at 0.
    EXPECT_EQ(shortLog.List()->FirstVisible(), 0);
}

// Only positive values get a sign added; zero stays bare, and a negative number brings its own.
TEST(HeroInfoValues, MoraleAndLuckCarryTheirSign) {
    EXPECT_EQ(HeroInfoDialog::SignedValue(2), String(u"+2"));
    EXPECT_EQ(HeroInfoDialog::SignedValue(0), String(u"0"));
    EXPECT_EQ(HeroInfoDialog::SignedValue(-1), String(u"-1"));
}

}  // namespace
