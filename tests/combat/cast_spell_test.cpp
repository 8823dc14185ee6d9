/*
 * Checks how a hero casts spells in battle: which stacks, cells or wall segments a cast picks,
 * what it draws from the random generator and when it is paid for. The fixture prepares the hero
 * before the battle starts; a test then gives the cast command, reads the chosen targets from the
 * running action, and plays it out to see the effect. Resistance is made predictable by replaying
 * the draws on a copy of the generator's state. Where one battle sees several casts, castThisRound
 * is cleared by hand between them, since no new round begins.
 */
#include <gtest/gtest.h>

#include "combat/battle_actions.h"
#include "combat/battle_actor.h"
#include "support/combat/battle_harness.h"
#include "combat/battle_side.h"
#include "combat/cast_spell.h"
#include "combat/fortification.h"
#include "support/combat/hero_battle.h"
#include "world/building.h"
#include "world/castle.h"
#include "combat/combat_spell.h"

namespace {

Army Stacks(std::initializer_list<CreatureStack> stacks) {
    Army army;
    int slot = 0;
    for (const CreatureStack& s : stacks) army.SetSlot(slot++, s.creature, s.count);
    return army;
}

class CastSpellTest : public HeroBattleTest {
protected:
    // The power goes into the hero's base stats before StartBattle, so the battle begins with it
    // in place. The 100 points cover a few casts (spell 0 costs 5, spell 21 costs 15); the test
    // with a hundred casts raises them itself.
    void Start(const Army& a, const Army& d, int power = 1) {
        attacker->Base()[Stat::SpellPower] = power;
        attacker->spellPoints = 100;
        StartBattle(a, d);
        ActAs(0);
    }
    // Null when the current action is of another kind. The command has already chosen the targets
    // when it returns, so this is read before the action is played.
    CastSpellAction* Running() { return ObjectAs<CastSpellAction>(battle().currentAction); }
    // Plays the spell and hands the turn back.
    void Finish() {
        Play();
        battle().EndTurn();
    }
};

TEST_F(CastSpellTest, ACastInterruptsTheTurnAndCostsManaAndTheRound) {
    Start(Stacks({{0, 5}}), Stacks({{2, 10}}), 3);
    BattleUnit* acting = battle().ActingUnit();
    ASSERT_NE(acting, nullptr);
    ASSERT_EQ(battle().CommandCastSpell(SpellOf(0), D(0)->cell), 1);
    EXPECT_NE(ObjectAs<HeroCasterActor>(battle().ActingEntry()), nullptr);
    ASSERT_NE(Running(), nullptr);
    // The reaction state and the used mark are set by the command itself, before anything is
    // played. Only during Play does the state fall back to IDLE and do the points go from 100 to
    // 95.
    EXPECT_EQ(D(0)->state, RECEIVING_DAMAGE);
    EXPECT_EQ(attacker->spellPoints, 100);  // paid when the spell lands
    EXPECT_TRUE(attacker->Spells().WasUsed(0));
    Play();
    EXPECT_EQ(D(0)->state, IDLE);
    EXPECT_EQ(D(0)->count, 9);
    EXPECT_EQ(attacker->spellPoints, 95);
    EXPECT_EQ(sides.attacker->castThisRound, 1);
    battle().EndTurn();
    EXPECT_EQ(battle().ActingUnit(), acting);  // the interrupted stack keeps its turn
    battle().NewRound();
    EXPECT_EQ(sides.attacker->castThisRound, 0);
}

TEST_F(CastSpellTest, NothingToCastOnChangesNothing) {
    Start(Stacks({{0, 5}}), Stacks({{2, 10}}));
    const u32 seed = WorldRandom().State();
    EXPECT_EQ(battle().CommandCastSpell(SpellOf(0), Point(6, 6)), 0);   // an empty cell
    EXPECT_EQ(battle().CommandCastSpell(SpellOf(52), Point(6, 6)), 0);  // a ring around nobody
    EXPECT_EQ(battle().CommandCastSpell(SpellOf(21), Point(6, 6)), 0);  // no walls to break
    EXPECT_FALSE(battle().ActionsRunning());
    EXPECT_EQ(battle().turnQueue.interrupt, nullptr);
    EXPECT_EQ(attacker->spellPoints, 100);
    EXPECT_EQ(sides.attacker->castThisRound, 0);
    EXPECT_TRUE(attacker->Spells().Used().IsEmpty());
    EXPECT_EQ(WorldRandom().State(), seed);
}

TEST_F(CastSpellTest, AreaCellsStayInsideTheField) {
    Start(Stacks({{0, 5}}), Stacks({{0, 5}}));
    struct Case {
        int spell;
        Point cell;
        u32 count;
    };
    // Well inside the field spell 23 covers the centre and its 6 neighbours (7), spell 40 adds the
    // 12 cells two steps away (19), and spell 52 has the 6 neighbours alone. Cells outside the
    // field are dropped. Even rows lie half a cell further right, so (0, 0) keeps (1, 0), (0, 1)
    // and (1, 1), 4 cells with the centre, while (12, 10) keeps just (11, 10) and (12, 9). Spell 0
    // has no area.
    const Case cases[] = {
        {23, Point(6, 5), 7}, {23, Point(0, 0), 4}, {23, Point(12, 10), 3}, {40, Point(6, 5), 19},
        {40, Point(0, 0), 8}, {52, Point(6, 4), 6}, {52, Point(0, 5), 3},   {0, Point(6, 5), 0},
    };
    for (const Case& c : cases) {
        Array<Point> cells;
        battle().SpellAreaCells(SpellOf(c.spell), c.cell, cells);
        EXPECT_EQ(cells.Count(), c.count) << c.spell << " at " << c.cell.x << "," << c.cell.y;
        bool centre = false;
        for (const Point& p : cells) {
            EXPECT_TRUE(InBattleField(p));
            if (p == c.cell) centre = true;
        }
        if (c.count) {
            EXPECT_EQ(centre, c.spell != 52);
        }
    }
    // Each area cell is a neighbour of the centre (or within two steps for the large one).
    Array<Point> cells;
    battle().SpellAreaCells(SpellOf(40), Point(5, 4), cells);
    for (const Point& p : cells) EXPECT_LE(HexDistance(p, Point(5, 4)), 2);
}

TEST_F(CastSpellTest, RingsAndAreasTouchEachStackOnce) {
    Start(Stacks({{0, 5}}), Stacks({{0, 50}, {4, 10}}), 1);
    D(0)->cell = Point(6, 5);  // one cell
    D(1)->cell = Point(9, 2);  // two cells, the second at (10, 2)
    D(1)->facing = 1;
    // A ring never touches the one-cell stack on its centre.
    EXPECT_EQ(battle().CommandCastSpell(SpellOf(52), Point(6, 5)), 0);
    // A ring whose cells hold the second cell of a two-cell stack touches it.
    ASSERT_EQ(battle().CommandCastSpell(SpellOf(52), Point(11, 2)), 1);
    // Of the stack's two cells only (10, 2) touches (11, 2); (9, 2) is two steps away. The
    // resistance draw decides which of the two lists the stack lands in, so their counts are
    // added.
    ASSERT_EQ(Running()->targets.Count() + Running()->resisting.Count(), 1u);
    Finish();
    sides.attacker->castThisRound = 0;
    // A small area over both cells of the two-cell stack hits it once.
    ASSERT_EQ(battle().CommandCastSpell(SpellOf(23), Point(9, 2)), 1);
    EXPECT_EQ(Running()->targets.Count() + Running()->resisting.Count(), 1u);
    Finish();
}

TEST_F(CastSpellTest, DamageIsResistedByMagicResistanceOnly) {
    // Each cast that is not resisted takes 10 hit points, at most 1000 over the whole loop, so a
    // stack of 1000 creatures with 300 hit points each outlives it.
    Start(Stacks({{0, 5}}), Stacks({{17, 1000}}), 1);
    D(0)->stats[Stat::MagicResistancePercent] = 40;
    attacker->spellPoints = 1000;
    int resisted = 0;
    for (u32 seed = 1; seed <= 100; ++seed) {
        WorldRandom().SetState(seed * 2654435761u);
        // The copy starts from the state the command will see, so its first draw is the cast's
        // resistance draw: 39 resists, 40 does not. A draw made earlier in the command would break
        // the prediction.
        RandomSeed copy(WorldRandom().State());
        const bool expectResist = copy.Random(100) < 40;
        const i32 hp = D(0)->TotalHitPoints();
        ASSERT_EQ(battle().CommandCastSpell(SpellOf(0), D(0)->cell), 1);
        EXPECT_EQ(D(0)->state, expectResist ? RESISTING : RECEIVING_DAMAGE) << seed;
        Finish();
        EXPECT_EQ(D(0)->state, IDLE);
        EXPECT_EQ(D(0)->TotalHitPoints(), expectResist ? hp : hp - 10) << seed;
        sides.attacker->castThisRound = 0;
        if (expectResist) ++resisted;
    }
    // About 40 of the 100 casts should be resisted. The wide bounds show that both outcomes really
    // occurred, which the check per seed alone would not.
    EXPECT_GT(resisted, 25);
    EXPECT_LT(resisted, 55);
    EXPECT_EQ(attacker->spellPoints, 1000 - 5 * 100);  // a resisted spell is paid for too
}

TEST_F(CastSpellTest, HelpfulSpellsAreNeverResistedButDrawForEachTarget) {
    Start(Stacks({{0, 5}, {2, 5}, {3, 5}}), Stacks({{0, 5}}), 2);
    // At 100 a resistance check would always succeed, since Random(100) stays below 100, so an
    // empty resisting list proves that the result is ignored.
    for (int i = 0; i < 3; ++i) A(i)->stats[Stat::MagicResistancePercent] = 100;
    RandomSeed copy(WorldRandom().State());
    for (int i = 0; i < 3; ++i) copy.Random(100);
    ASSERT_EQ(battle().CommandCastSpell(SpellOf(7), kNonePoint), 1);  // haste on every own stack
    EXPECT_EQ(Running()->targets.Count(), 3u);
    EXPECT_TRUE(Running()->resisting.IsEmpty());
    EXPECT_EQ(WorldRandom().State(), copy.State());
    Finish();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(A(i)->stats[Stat::SpeedBonus], 3);
    EXPECT_EQ(D(0)->stats[Stat::SpeedBonus], 0);
}

TEST_F(CastSpellTest, DeadStacksAreTargetsOnlyWhereNobodyStands) {
    Start(Stacks({{2, 4}, {0, 5}}), Stacks({{0, 5}}), 1);
    A(0)->Kill();
    Array<BattleUnit*> targets;
    battle().CollectSpellTargets(SpellOf(13), targets);
    ASSERT_EQ(targets.Count(), 1u);
    EXPECT_EQ(targets[0], A(0));
    Array<Point> cells;
    battle().SpellTargetCells(SpellOf(13), cells);
    ASSERT_EQ(cells.Count(), 1u);
    EXPECT_EQ(cells[0], A(0)->cell);

    // A living stack on the same cell is enough to rule the dead one out, though nothing about the
    // dead stack itself has changed.
    A(1)->cell = A(0)->cell;
    targets.Truncate(0);
    battle().CollectSpellTargets(SpellOf(13), targets);
    EXPECT_TRUE(targets.IsEmpty());
}

TEST_F(CastSpellTest, SummoningNeedsOnlyAnOpposingStack) {
    Start(Stacks({{0, 5}}), Stacks({{0, 5}}), 2);
    battle().RefreshUnitGrids();
    ASSERT_EQ(battle().CommandCastSpell(SpellOf(14), kNonePoint), 1);
    ASSERT_EQ(Running()->targets.Count(), 1u);
    EXPECT_EQ(Running()->targets[0], D(0));
    Finish();
    ASSERT_EQ(battle().attackerArmy.units.Count(), 2u);
    EXPECT_EQ(A(1)->creatureType, 42);
    EXPECT_EQ(A(1)->count, 6);
}

TEST_F(CastSpellTest, ASummonLandsWheneverTheCastersEdgeHasRoom) {
    // The spell's formal target, the enemy's first stack, stands on the caster's own edge. Its
    // own copy of the field shows its cell as free; the summon must still find a free cell.
    for (u32 seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        WorldRandom().SetState(seed);
        Start(Stacks({{0, 5}}), Stacks({{0, 5}, {0, 5}}), 2);
        // The offset 1 + seed % 10 runs from 1 to 10, less than the 11 rows, so the result is
        // never A(0)'s own row. From row 5, seed 7 gives (5 + 8) % 11 = 2.
        const Point edge(0, (A(0)->cell.y + 1 + static_cast<int>(seed % 10)) % kBattleRows);
        ASSERT_NE(edge, A(0)->cell);
        D(0)->SetPosition(edge);
        battle().RefreshUnitGrids();
        const u32 before = battle().attackerArmy.units.Count();
        const i32 mana = attacker->spellPoints;
        ASSERT_EQ(battle().CommandCastSpell(SpellOf(14), kNonePoint), 1);
        ASSERT_EQ(Running()->targets.Count(), 1u);
        ASSERT_EQ(Running()->targets[0], D(0));
        Play();
        EXPECT_LT(attacker->spellPoints, mana);
        ASSERT_EQ(battle().attackerArmy.units.Count(), before + 1) << "paid for, and nothing came";
        const BattleUnit* summoned = battle().attackerArmy.units.Last();
        // A two-cell summon has its front cell in column 1 and its second cell behind it in column
        // 0, so both stay inside the field.
        EXPECT_EQ(summoned->cell.x, summoned->size == 2 ? 1 : 0);
        for (const BattleUnit* u : {A(0), D(0), D(1)}) {
            EXPECT_FALSE(summoned->Occupies(u->cell)) << u->cell.x << "," << u->cell.y;
        }
    }
}

// ---------------------------------------------------------------------------------------------

class WallSpellTest : public CastSpellTest {
protected:
    void StartSiege() {
        castle = new Castle(world(), AddCastleType(0, 1), Point(10, 10), String(u"Keep"));
        castle->SetOwner(computer->ColourId());
        world().AddCastle(castle);
        attacker->Base()[Stat::SpellPower] = 1;
        attacker->spellPoints = 100;
        StartBattle(Stacks({{0, 5}}), Stacks({{2, 5}}), castle);
        ActAs(0);
        ASSERT_NE(battle().fortification, nullptr);
    }
    SiegeElement* Element(int i) { return battle().fortification->elements[i]; }
    Castle* castle = nullptr;
};

TEST_F(WallSpellTest, BreaksUpToTwoStandingSegments) {
    StartSiege();
    HeroCasterActor caster(sides.attacker);
    EXPECT_TRUE(SpellOf(21)->CanTarget(&caster, D(0)));
    EXPECT_FALSE(SpellOf(21)->CanTarget(&caster, A(0)));
    ASSERT_EQ(battle().CommandCastSpell(SpellOf(21), kNonePoint), 1);
    ASSERT_EQ(Running()->walls.Count(), 2u);
    // The command marks the chosen segments at once; the mark is cleared again when the spell has
    // been played.
    for (SiegeElement* w : Running()->walls) EXPECT_EQ(w->hit, 1);
    Finish();
    int hit = 0;
    for (int i : {1, 3, 8, 10}) {
        if (Element(i)->hitPoints == 100) continue;
        ++hit;
        // One hit takes 50 to 149 points, so a segment can end below zero, at -49 at the lowest.
        // As the least loss is 50, a segment still at 100 was not chosen.
        EXPECT_GE(Element(i)->hitPoints, 100 - 149);
        EXPECT_LE(Element(i)->hitPoints, 50);
        EXPECT_EQ(Element(i)->hit, 0);
    }
    EXPECT_EQ(hit, 2);
    EXPECT_EQ(attacker->spellPoints, 85);
    EXPECT_FALSE(attacker->Spells().WasUsed(21));

    // One segment left: that one; none left: nothing happens and nothing is paid.
    for (int i : {1, 3, 8}) Element(i)->TakeDamage(1000);
    // Element 10 may be one of the two hit above, so its hit points and its state are both put
    // back to those of a standing segment.
    Element(10)->hitPoints = 100;
    Element(10)->state = SiegeElement::Intact;
    sides.attacker->castThisRound = 0;
    ASSERT_EQ(battle().CommandCastSpell(SpellOf(21), kNonePoint), 1);
    ASSERT_EQ(Running()->walls.Count(), 1u);
    EXPECT_EQ(Running()->walls[0], Element(10));
    Finish();
    Element(10)->TakeDamage(1000);
    sides.attacker->castThisRound = 0;
    EXPECT_FALSE(SpellOf(21)->CanTarget(&caster, D(0)));
    EXPECT_EQ(battle().CommandCastSpell(SpellOf(21), kNonePoint), 0);
    EXPECT_EQ(attacker->spellPoints, 70);
    EXPECT_EQ(sides.attacker->castThisRound, 0);
}

}  // namespace
