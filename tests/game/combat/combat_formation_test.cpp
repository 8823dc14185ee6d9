// The densest formations a battle can show, and a defender in the siege gate: every stack's
// figure and count stay apart from the others, and the counts stay on top of the rising texts
// and clear of the turn strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "combat/fortification.h"
#include "combat_screen_scene.h"
#include "engine/gfx/sprite_store.h"
#include "support/combat/battle_harness.h"
#include "world/creature_info.h"

namespace {

constexpr u16 kBoxEdge = 0xD583;

class CombatFormationTest : public CombatScreenScene {
protected:
    // Our army of the given creatures, each stack put on its cell; the enemy keeps one stack.
    // The field's obstacles come from the game's generator, whose state follows earlier tests in
    // the same process; they are taken away so that a stack is never put on a rock.
    void Form(const std::vector<int>& creatures, const std::vector<Point>& cells) {
        Army mine;
        for (size_t i = 0; i < creatures.size(); ++i)
            mine.SetSlot(static_cast<int>(i), creatures[i], static_cast<int>(100 + i));
        StartAgainstHero(mine, MakeArmy({{0, 3}}));
        ASSERT_TRUE(WaitForTurn());
        Array<BattleUnit*>& units = GetBattle().attackerArmy.units;
        ASSERT_EQ(units.Count(), cells.size());
        for (u32 i = 0; i < units.Count(); ++i) {
            units[i]->cell = cells[i];
            units[i]->facing = 0;
        }
        GetBattle().defenderArmy.units[0]->cell = Point(12, 0);
        Screen()->obstacles.Clear();
    }

    // Every count box whole on the frame, none over another, and every figure mostly in sight.
    void ExpectEveryStackApart(const char* formation) {
        Screen()->Draw();
        Shot(formation);
        const Array<BattleUnit*>& units = GetBattle().attackerArmy.units;
        for (u32 i = 0; i < units.Count(); ++i) {
            const Rect box = CountBox(*units[i]);
            for (u32 j = i + 1; j < units.Count(); ++j)
                EXPECT_FALSE(box.Intersects(CountBox(*units[j]))) << formation << ": stacks " << i << " and " << j;
            int edge = 0;
            for (i32 x = box.x; x < box.x + box.width; ++x)
                edge += (ui->Pixel(x, box.y) == kBoxEdge) + (ui->Pixel(x, box.y + box.height - 1) == kBoxEdge);
            EXPECT_EQ(edge, 2 * box.width) << formation << ": the count box of stack " << i << " is covered";
            // The tallest figures, between their neighbours, the boxes of the row above and
            // their own, keep more than half of themselves in sight.
            EXPECT_GE(VisibleShare(*units[i]), 0.55) << formation << ": the figure of stack " << i << " is hidden";
        }
    }
};

TEST_F(CombatFormationTest, SevenStacksInOneColumnStayApart) {
    const std::vector<int> tall = TallestOneCellCreatures(7);
    ASSERT_EQ(tall.size(), 7u);
    std::vector<Point> cells;
    for (int r = 2; r <= 8; ++r) cells.push_back(Point(4, r));
    Form(tall, cells);
    ExpectEveryStackApart("formation_column");
}

TEST_F(CombatFormationTest, AThreeByThreeBlockStaysApart) {
    const std::vector<int> tall = TallestOneCellCreatures(7);
    ASSERT_EQ(tall.size(), 7u);
    // Seven stacks fill the block but for its two cells nearest the enemy.
    std::vector<Point> cells;
    for (int r = 4; r <= 6; ++r)
        for (int c = 4; c <= 6; ++c)
            if (cells.size() < 7) cells.push_back(Point(c, r));
    Form(tall, cells);
    ExpectEveryStackApart("formation_block");
}

TEST_F(CombatFormationTest, RisingTextsStayBelowTheTurnStripAndUnderTheCounts) {
    const std::vector<int> tall = TallestOneCellCreatures(2);
    Form(tall, {Point(4, 1), Point(4, 3)});
    const Array<BattleUnit*>& units = GetBattle().attackerArmy.units;
    Screen()->FloatingTexts().Clear();
    Screen()->Draw();
    std::vector<u16> strip;
    for (i32 y = 0; y < CombatScreen::kSkyHeight; ++y)
        for (i32 x = 0; x < 320; ++x) strip.push_back(ui->Pixel(x, y));
    // A text risen high over the lower stack, across the upper stack's count; and one over the
    // top row, risen as far as it goes while still opaque.
    Screen()->AddFloatingText(String(u"8888 (-88)"), units[1]->cell);
    Screen()->AddFloatingText(String(u"8888 (-88)"), Point(7, 0));
    FloatingText* t = Screen()->FloatingTexts().First();
    t->alpha = 200;
    Screen()->FloatingTexts().Next(t)->alpha = 128;
    Screen()->Draw();
    Shot("formation_texts");
    const Rect box = CountBox(*units[0]);
    for (i32 x = box.x; x < box.x + box.width; ++x) {
        EXPECT_EQ(ui->Pixel(x, box.y), kBoxEdge) << x;
        EXPECT_EQ(ui->Pixel(x, box.y + box.height - 1), kBoxEdge) << x;
    }
    size_t k = 0;
    for (i32 y = 0; y < CombatScreen::kSkyHeight; ++y)
        for (i32 x = 0; x < 320; ++x) ASSERT_EQ(ui->Pixel(x, y), strip[k++]) << x << "," << y;
}

TEST_F(CombatFormationTest, ADefenderInTheGateStandsInItsOpening) {
    StartSiege(MakeArmy({{0, 30}}), MakeArmy({{3, 12}, {2, 5}}), false, false);
    ASSERT_TRUE(WaitForTurn());
    BattleUnit* inGate = GetBattle().defenderArmy.units[0];
    inGate->cell = Point(7, 5);
    GetBattle().defenderArmy.units[1]->cell = Point(10, 8);
    // The towers on either side of the gate leave the stack in it whole but for its count, the
    // gate shut or open (a wall piece in front of the gate hid a third of it).
    for (SiegeElement::State state : {SiegeElement::Intact, SiegeElement::Open}) {
        GetBattle().fortification->Gate()->state = state;
        Screen()->Draw();
        Shot(state == SiegeElement::Open ? "gate_open" : "gate_shut");
        EXPECT_GE(VisibleShare(*inGate), 0.75) << state;
    }
}

// The opening of a siege: the garrison's stacks stand in the last column inside the walls, beside
// the keep and, when built, the moat and the towers; every figure keeps more than half of itself
// in sight, for every number of stacks.
class SiegeOpeningTest : public CombatFormationTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(SiegeOpeningTest, DefendersStandInSight) {
    const std::vector<int> tall = TallestOneCellCreatures(7);
    ASSERT_EQ(tall.size(), 7u);
    const int stacks = std::get<0>(GetParam());
    const bool built = std::get<1>(GetParam());
    Army garrison;
    for (int i = 0; i < stacks; ++i) garrison.SetSlot(i, tall[static_cast<size_t>(i)], 10 + i);
    // The attacker's stack is the fastest there is, so that it acts first where there are no
    // towers: the stack about to act is drawn marked, which is no measure of how much it hides.
    StartSiege(MakeArmy({{29, 30}}), garrison, built, built);
    // The field as the battle opens, before anybody acts.
    ASSERT_TRUE(RunUntil([&] { return Screen() != nullptr && Screen()->GetBattle() != nullptr; }, 50));
    Screen()->Draw();
    Shot("siege_opening");
    const Array<BattleUnit*>& units = GetBattle().defenderArmy.units;
    ASSERT_EQ(units.Count(), static_cast<u32>(stacks));
    for (u32 i = 0; i < units.Count(); ++i)
        EXPECT_GE(VisibleShare(*units[i]), 0.55)
            << "the figure at row " << units[i]->cell.y << ", column " << units[i]->cell.x;
}

INSTANTIATE_TEST_SUITE_P(EveryGarrisonSize, SiegeOpeningTest,
                         ::testing::Combine(::testing::Range(1, 8), ::testing::Bool()));

}  // namespace
