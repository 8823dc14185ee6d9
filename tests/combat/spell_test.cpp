/*
 * Casts spells in small battles of one stack against one and on the adventure map, and checks what
 * they leave behind. In battle the attacker's hero is the caster: his power and effect percent set
 * amounts and durations, a cast writes effects and stat changes into the target unit, and each
 * BeginRound brings the effects nearer their end. Tests therefore cast, step rounds and read the
 * unit again. The search for a summoned stack's cell is tested on a bare grid, and the map spells
 * go through the hero, who pays for them in spell and movement points.
 */
#include <gtest/gtest.h>

#include "combat/battle_actor.h"
#include "combat/battle_side.h"
#include "combat/battle_unit.h"
#include "combat/combat_spell.h"
#include "support/combat/battle_harness.h"
#include "support/combat/hero_battle.h"
#include "support/world/test_core.h"
#include "world/castle.h"
#include "world/world.h"

namespace {

class SpellTest : public HeroBattleTest {
protected:
    // A battle of one stack against one stack; the attacker's hero casts with the given power
    // and effect percent.
    void Start(CreatureStack a, CreatureStack d, int power = 3, int effect = 0) {
        // The hero's stats are set before the battle starts, and the caster is made last because
        // it is built from the side that StartBattle sets up. A test may call Start repeatedly;
        // each call replaces the caster.
        attacker->Base()[Stat::SpellPower] = power;
        attacker->Base()[Stat::SpellEffectPercent] = effect;
        Army aa, dd;
        aa.SetSlot(0, a.creature, a.count);
        dd.SetSlot(0, d.creature, d.count);
        StartBattle(aa, dd);
        caster.reset(new HeroCasterActor(sides.attacker));
    }
    bool Cast(int spell, BattleUnit* u) { return SpellOf(spell)->Cast(caster.get(), u); }
    bool CanTarget(int spell, BattleUnit* u) { return SpellOf(spell)->CanTarget(caster.get(), u); }
    // Rounds left of the first effect that came from the given spell; effects without a spell are
    // passed over. -100 means there is none, which keeps it apart from an effect with 0 rounds
    // left.
    static int Rounds(BattleUnit* u, int spell) {
        for (const UnitEffect& e : u->effects)
            if (e.spell && e.spell->Id() == spell) return e.roundsLeft;
        return -100;
    }

    void TearDown() override {
        // The caster was built from a side of the battle, so it is released before the base
        // fixture clears up.
        caster.reset();
        HeroBattleTest::TearDown();
    }

    std::unique_ptr<HeroCasterActor> caster;
};

TEST(SpellObjects, OnlyAimedSpellsNeedATargetCell) {
    for (int id = 0; id < kSpellCount; ++id) {
        CombatSpell* s = ObjectAs<CombatSpell>(TheTestCore.Database().SpellAt(static_cast<u32>(id)));
        // Spells for the adventure map are no CombatSpell and come back null here.
        if (!s) continue;
        const int k = kSpellInfo[id].targetKind;
        EXPECT_EQ(s->NeedsTargetCell(), k >= 3 && k <= 6) << id;
    }
}

TEST_F(SpellTest, DamageFromPowerEffectResistanceAndMagicShrugging) {
    struct Case {
        int spell, power, effect, creature, resistance, damage;
    };
    // Effect percent comes first, then resistance, then the quartering for creature 14, with
    // fractions dropped: 30 + 20 % = 36, half of it 18, a quarter of that 4. Resistance counts up
    // to 100 %, so 150 leaves 0, but creature 14 still takes 1. A negative resistance adds damage:
    // 15 + 50 % = 22.5, so 22.
    const Case cases[] = {
        {0, 3, 20, 0, 50, 18},                            // 30 + 6, less half
        {0, 3, 20, 14, 50, 4},                            // 18 / 4
        {33, 1, 0, 14, 0, 1},                             // 5 / 4 is below 2
        {0, 3, 20, 0, 0, 36},   {0, 3, 20, 0, 150, 0},    // never more than all of it
        {0, 3, 20, 14, 150, 1}, {0, 3, -50, 0, -50, 22},  // 30 - 15, then 50 % more
        {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Start({c.creature, 10}, {c.creature, 10}, c.power, c.effect);
        D(0)->stats[Stat::SchoolResistancePercent + 0] = c.resistance;
        D(0)->stats[Stat::SchoolResistancePercent + 2] = c.resistance;
        EXPECT_EQ(SpellOf(c.spell)->ComputeDamage(attacker, D(0)), c.damage) << c.spell << " " << c.creature;
    }
    // The last case left the hero with power 0, hence no damage. Without a target no resistance
    // applies, so after the change below the full 36 comes out, and without a new battle.
    EXPECT_EQ(SpellOf(0)->ComputeDamage(attacker, nullptr), 0);
    attacker->Base()[Stat::SpellPower] = 3;
    attacker->Base()[Stat::SpellEffectPercent] = 20;
    EXPECT_EQ(SpellOf(0)->ComputeDamage(attacker, nullptr), 36);
    EXPECT_EQ(SpellOf(0)->ComputeAmount(nullptr), 0);
}

TEST_F(SpellTest, DamageSpellHitsTheStackAndCountsForTheCaster) {
    Start({0, 5}, {2, 10}, 3);  // 30 damage against 25 hit points each
    // Counted after Start, so that only the text of this cast is measured.
    const u32 floatingBefore = static_cast<u32>(host->floating.size());
    EXPECT_TRUE(Cast(0, D(0)));
    // The first creature takes 25 of the 30 points and falls; the other 5 go to the next one,
    // which is left with 20.
    EXPECT_EQ(D(0)->count, 9);
    EXPECT_EQ(D(0)->topHitPoints, 20);
    EXPECT_EQ(sides.attacker->damageTotal, 30);
    ASSERT_EQ(host->floating.size(), floatingBefore + 1);
    EXPECT_EQ(host->floating.back().text, String(u"30 (-1)"));
    // On an own stack the damage is not the caster side's merit.
    EXPECT_TRUE(Cast(0, A(0)));
    EXPECT_EQ(A(0)->state, SLAIN);
    EXPECT_EQ(sides.attacker->damageTotal, 30);
}

TEST_F(SpellTest, TargetTestsBySideClassShootingImmunityAndBlockedLevels) {
    struct Case {
        int spell, ownCreature, enemyCreature;
        bool own, enemy;
    };
    const Case cases[] = {
        {6, 1, 1, true, false},                                  // only shooting friends
        {6, 0, 0, false, false},    {0, 0, 0, false, true},      // enemies only
        {1, 0, 0, true, false},     {0, 23, 23, false, false},   // immune to every school
        {28, 0, 0, true, false},    {28, 29, 29, false, false},  // school 2 immunity
        {0, 29, 29, false, true},   {9, 19, 19, false, false},   // lifeless stacks are left out
        {9, 30, 30, true, true},                                 // stacks without morale are not
        {33, 30, 30, false, false}, {33, 14, 14, true, true},
        {46, 30, 0, false, false},  // the cure is for the living, of the own side
        {46, 0, 0, false, false},   // unhurt and without effects
    };
    for (const Case& c : cases) {
        // A new battle for each case, so no effect or loss reaches the next one. The caster
        // belongs to the attacker throughout, which makes A(0) the friend and D(0) the enemy.
        Start({c.ownCreature, 5}, {c.enemyCreature, 5});
        EXPECT_EQ(CanTarget(c.spell, A(0)), c.own) << c.spell << " own " << c.ownCreature;
        EXPECT_EQ(CanTarget(c.spell, D(0)), c.enemy) << c.spell << " enemy " << c.enemyCreature;
    }
    Start({0, 5}, {0, 5});
    // A bit mask with one bit per spell level: 1 << 2 shuts out level 2 and lets level 0 through.
    D(0)->blockedSpellLevels = 1 << 2;
    EXPECT_TRUE(CanTarget(0, D(0)));   // level 0
    EXPECT_FALSE(CanTarget(9, D(0)));  // level 2
    D(0)->Kill();
    EXPECT_FALSE(CanTarget(0, D(0)));
}

TEST_F(SpellTest, PropertySpellsRaiseOnceAndRefreshTheirRounds) {
    Start({0, 5}, {0, 5}, 3);
    BattleUnit* u = A(0);
    const int speed = u->Speed();
    Cast(2, u);
    EXPECT_EQ(u->Speed(), speed + 3);
    // The duration equals the hero's power, here 3.
    EXPECT_EQ(Rounds(u, 2), 3);
    u->BeginRound();
    EXPECT_EQ(Rounds(u, 2), 2);
    // A second cast while the first still runs adds nothing to the speed; it only sets the rounds
    // from 2 back to 3, and the list keeps a single entry.
    Cast(2, u);
    EXPECT_EQ(u->Speed(), speed + 3);
    EXPECT_EQ(Rounds(u, 2), 3);
    EXPECT_EQ(u->effects.Count(), 1u);
    for (int i = 0; i < 3; ++i) u->BeginRound();
    EXPECT_EQ(u->Speed(), speed);
    EXPECT_TRUE(u->effects.IsEmpty());

    // A lowering spell of the other side's hero works the same way.
    Cast(32, D(0));
    EXPECT_EQ(D(0)->stats[Stat::Attack], -3);
    Cast(32, D(0));
    EXPECT_EQ(D(0)->stats[Stat::Attack], -3);
}

TEST_F(SpellTest, DefenceDropAddsUpAndLastsTheBattle) {
    Start({0, 5}, {0, 5}, 1);
    Cast(4, D(0));
    Cast(4, D(0));
    EXPECT_EQ(D(0)->stats[Stat::Defence], -6);
    // Unlike the property spells, each cast adds an entry of its own with its own -3. Both must be
    // undone for the defence to return to 0.
    ASSERT_EQ(D(0)->effects.Count(), 2u);
    // Ten rounds against a power of 1: the hero's power does not limit this effect.
    for (int i = 0; i < 10; ++i) D(0)->BeginRound();
    EXPECT_EQ(D(0)->stats[Stat::Defence], -6);
    Cast(45, D(0));  // dispel undoes both
    EXPECT_EQ(D(0)->stats[Stat::Defence], 0);
    EXPECT_TRUE(D(0)->effects.IsEmpty());
}

TEST_F(SpellTest, DisablingSpellsReplaceEachOtherAndDamageWakes) {
    Start({0, 5}, {2, 5}, 2);
    Cast(39, D(0));
    EXPECT_EQ(D(0)->disabledMode, 2);
    Cast(31, D(0));
    EXPECT_EQ(D(0)->disabledMode, 1);
    // The second spell removes the first one's entry instead of standing beside it, so the mode
    // and the list stay in step.
    ASSERT_EQ(D(0)->effects.Count(), 1u);
    EXPECT_EQ(D(0)->effects[0].spell->Id(), 31);
    // One point cannot kill a creature of 25 hit points, so the mode is cleared by the hit itself
    // and not by a death.
    i32 damage = 1;
    D(0)->TakeDamage(&damage);
    EXPECT_EQ(D(0)->disabledMode, 0);
    EXPECT_TRUE(D(0)->effects.IsEmpty());
}

TEST_F(SpellTest, DamageRollModesReplaceEachOther) {
    Start({0, 5}, {0, 5}, 2);
    Cast(43, A(0));
    EXPECT_EQ(A(0)->damageRollMode, 1);
    Cast(30, A(0));
    EXPECT_EQ(A(0)->damageRollMode, -1);
    ASSERT_EQ(A(0)->effects.Count(), 1u);
    A(0)->BeginRound();
    A(0)->BeginRound();
    // Back to 0 and not to 1: the replaced spell was undone for good and does not return when its
    // successor ends.
    EXPECT_EQ(A(0)->damageRollMode, 0);
}

TEST_F(SpellTest, EffectsEndAtTheRoundStartsTheHerosPowerLater) {
    Start({0, 5}, {0, 5}, 2);
    Cast(48, A(0));  // morale +2
    EXPECT_EQ(A(0)->stats[Stat::Morale], 2);
    // With power 2 the first round start leaves one round and the bonus stays; the second one ends
    // it.
    A(0)->BeginRound();
    EXPECT_EQ(A(0)->stats[Stat::Morale], 2);
    A(0)->BeginRound();
    EXPECT_EQ(A(0)->stats[Stat::Morale], 0);
}

TEST_F(SpellTest, HealingRevivesTheDeadAndNeedsSomethingToHeal) {
    Start({2, 4}, {0, 5}, 1);  // spell 13 brings back 50 hit points: two of 25
    BattleUnit* u = A(0);
    // An unhurt stack is refused, since there is nothing to bring back.
    EXPECT_FALSE(CanTarget(13, u));
    // 4 x 25, just enough to kill the whole stack.
    i32 damage = 100;
    u->TakeDamage(&damage);
    ASSERT_EQ(u->state, SLAIN);
    EXPECT_TRUE(CanTarget(13, u));
    Cast(13, u);
    EXPECT_NE(u->state, SLAIN);
    EXPECT_EQ(u->count, 2);
    EXPECT_EQ(u->topHitPoints, 25);

    // The cure takes only bad effects and heals the top creature.
    Cast(1, u);   // good
    Cast(16, u);  // bad
    // Leaves the top creature at 15 of 25, so that the cure has hit points to restore as well as
    // an effect to remove.
    damage = 10;
    u->TakeDamage(&damage);
    EXPECT_TRUE(CanTarget(46, u));
    Cast(46, u);
    ASSERT_EQ(u->effects.Count(), 1u);
    EXPECT_EQ(u->effects[0].spell->Id(), 1);
    EXPECT_EQ(u->topHitPoints, 20);  // 15 + 5
}

TEST_F(SpellTest, AntiMagicClearsEverythingAndBlocksEveryLevel) {
    Start({0, 5}, {0, 5}, 2);
    const int defence = A(0)->stats[Stat::Defence];
    // Two helpful spells go on first, to show that anti-magic strips good effects too.
    Cast(17, A(0));
    Cast(12, A(0));
    EXPECT_EQ(A(0)->stats[Stat::Defence], defence + 3);
    Cast(53, A(0));
    // 31 is 1 + 2 + 4 + 8 + 16, the bits of levels 0 to 4. The block also holds against dispel and
    // a second anti-magic, so here it ends by running out after two rounds.
    EXPECT_EQ(A(0)->blockedSpellLevels, 31);
    ASSERT_EQ(A(0)->effects.Count(), 1u);
    EXPECT_EQ(A(0)->stats[Stat::Defence], defence);
    EXPECT_EQ(A(0)->stats[Stat::ExtraRetaliations], 0);
    for (int spell : {1, 12, 45, 53}) EXPECT_FALSE(CanTarget(spell, A(0))) << spell;
    A(0)->BeginRound();
    A(0)->BeginRound();
    EXPECT_EQ(A(0)->blockedSpellLevels, 0);
}

TEST_F(SpellTest, StatBoostRaisesAttackDefenceAndSpeedOnce) {
    Start({0, 5}, {0, 5}, 2);
    const int speed = A(0)->Speed();
    Cast(55, A(0));
    Cast(55, A(0));
    // One effect carries all three bonuses, and a second cast does not add them again. Dispelling
    // it must take back each of them.
    EXPECT_EQ(A(0)->stats[Stat::Attack], 3);
    EXPECT_EQ(A(0)->stats[Stat::Defence], 3);
    EXPECT_EQ(A(0)->Speed(), speed + 3);
    Cast(45, A(0));
    EXPECT_EQ(A(0)->stats[Stat::Attack], 0);
    EXPECT_EQ(A(0)->Speed(), speed);
}

TEST_F(SpellTest, SummonedStackJoinsTheCastersSideAtItsEdge) {
    Start({0, 5}, {0, 5}, 2, 50);
    battle().RefreshUnitGrids();
    // The enemy stack is merely the argument of the cast: the new stack joins the caster's side. 2
    // x 3 = 6, and half as many again makes 9.
    Cast(14, D(0));  // 2 x 3 + 50 % of creature 42
    ASSERT_EQ(battle().attackerArmy.units.Count(), 2u);
    BattleUnit* s = A(1);
    EXPECT_EQ(s->creatureType, 42);
    EXPECT_EQ(s->count, 9);
    // A wide unit of the left side leads with its right cell, so it stands in column 1 with its
    // second cell on the edge.
    EXPECT_EQ(s->cell.x, s->size == 2 ? 1 : 0);
    EXPECT_NE(s->cell, A(0)->cell);
}

TEST(PickSummonCell, NearestFreeColumnOfTheSide) {
    Grid<u8> grid;
    ASSERT_TRUE(grid.Resize(13, 11));
    auto fillColumn = [&grid](int x, u8 code) {
        for (int y = 0; y < 11; ++y) grid.At(x, y) = code;
    };
    // A reference to the world's generator itself, so setting its state here decides the draws
    // inside PickSummonCell.
    RandomSeed& rng = WorldRandom();
    rng.SetState(7);
    // The reachable mark on a free cell must not make it count as taken.
    grid.Fill(static_cast<u8>(CellFree | CellReachable));
    EXPECT_EQ(PickSummonCell(WorldRandom(), grid, 0, false).x, 0);
    EXPECT_EQ(PickSummonCell(WorldRandom(), grid, 1, false).x, 12);
    EXPECT_EQ(PickSummonCell(WorldRandom(), grid, 1, true).x, 11);
    EXPECT_EQ(PickSummonCell(WorldRandom(), grid, 0, true).x, 1);

    // Side 1, two cells wide: column 11 needs column 12 free in the same row.
    grid.Fill(CellFree);
    fillColumn(12, CellOwnUnit);
    grid.At(12, 4) = CellFree;
    // Only row 4 has room for both cells. The row is drawn at random, so repeated calls show that
    // no other row can come up.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(PickSummonCell(WorldRandom(), grid, 1, true), Point(11, 4));

    // A full column sends the search inward.
    grid.Fill(CellFree);
    fillColumn(0, CellEnemyUnit);
    EXPECT_EQ(PickSummonCell(WorldRandom(), grid, 0, false).x, 1);

    // The rows are drawn from the generator among the free ones.
    grid.Fill(CellBlocked);
    grid.At(0, 2) = CellFree;
    grid.At(0, 9) = CellFree;
    rng.SetState(11);
    // A separate generator with the same seed foretells the draw: 0 picks the first free row from
    // the top, 1 the second.
    const int draw = RandomSeed(11).Random(2);
    EXPECT_EQ(PickSummonCell(WorldRandom(), grid, 0, false), Point(0, draw == 0 ? 2 : 9));

    // No room anywhere: nothing.
    grid.Fill(CellBlocked);
    EXPECT_TRUE(PickSummonCell(WorldRandom(), grid, 0, false).IsNone());
    EXPECT_TRUE(PickSummonCell(WorldRandom(), grid, 1, true).IsNone());
}

// ---------------------------------------------------------------------------------------------
// Adventure spells

class AdventureSpellTest : public HeroBattleTest {
protected:
    // The orientation goes into the castle type; in the test below, a castle with orientation 1
    // leaves the arriving hero facing 7.
    Castle* AddOwnedCastle(Player* owner, Point cell, int orientation = 0) {
        Castle* c = new Castle(world(), AddCastleType(0, 1, orientation), cell, String(u"Keep"));
        c->SetOwner(owner->ColourId());
        world().AddCastle(c);
        return c;
    }
};

TEST_F(AdventureSpellTest, CastleTravelGoesToTheNearestCastle) {
    Castle* nearCastle = AddOwnedCastle(human, Point(5, 5), 1);
    AddOwnedCastle(human, Point(12, 12));
    // Twice the price: the journey takes 20 spell points and 20 movement points.
    attacker->spellPoints = 40;
    attacker->movementPoints = 40;
    ASSERT_TRUE(attacker->CastAdventureSpell(24));
    EXPECT_EQ(attacker->Cell(), Point(5, 5));
    EXPECT_EQ(attacker->facing, 7);
    EXPECT_EQ(attacker->Owner(), human);
    EXPECT_EQ(nearCastle->GetVisitingHero(), attacker);
    EXPECT_EQ(world().ObjectAt(Point(2, 2)), nullptr);
    EXPECT_EQ(attacker->spellPoints, 20);
    EXPECT_EQ(attacker->movementPoints, 20);
}

TEST_F(AdventureSpellTest, CastleTravelFailsWithoutCostWhenItCannotGo) {
    attacker->spellPoints = 40;
    attacker->movementPoints = 40;
    EXPECT_FALSE(attacker->CastAdventureSpell(24));  // no castle at all

    Castle* nearCastle = AddOwnedCastle(human, Point(3, 3));
    AddOwnedCastle(human, Point(12, 12));
    // The defender now occupies the nearest castle. The spell picks its castle by distance alone
    // and then gives up, leaving place and points as they were.
    world().MoveHero(defender->Cell(), Point(3, 3));
    ASSERT_EQ(nearCastle->GetVisitingHero(), defender);
    EXPECT_FALSE(attacker->CastAdventureSpell(24));  // the farther castle is free, but not tried
    EXPECT_EQ(attacker->Cell(), Point(2, 2));
    EXPECT_EQ(attacker->spellPoints, 40);
    EXPECT_EQ(attacker->movementPoints, 40);

    // The chosen form needs the castle choice, which has no screen to run on here.
    EXPECT_FALSE(attacker->CastAdventureSpell(25));
    EXPECT_EQ(attacker->spellPoints, 40);

    // A computer player's hero never travels this way.
    AddOwnedCastle(computer, Point(9, 9));
    // He has a castle of his own and points enough, so the refusal can only come from his owner
    // being a computer player.
    defender->spellPoints = 40;
    defender->movementPoints = 40;
    EXPECT_FALSE(defender->CastAdventureSpell(24));
}

TEST_F(AdventureSpellTest, ScoutingSpellLastsTheDay) {
    attacker->spellPoints = 40;
    attacker->movementPoints = 40;
    ASSERT_TRUE(attacker->CastAdventureSpell(19));
    EXPECT_TRUE(attacker->HasDailySpell(19));
    EXPECT_TRUE(attacker->CastAdventureSpell(57));  // no effect, but cast
    // Casting succeeds without leaving a daily entry, so the result of the cast does not tell
    // whether a spell is remembered.
    EXPECT_FALSE(attacker->HasDailySpell(57));
}

}  // namespace
