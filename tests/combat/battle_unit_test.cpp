#include <gtest/gtest.h>

#include <memory>

#include "combat/battle_unit.h"
#include "combat/combat_spell.h"
#include "combat/turn_queue.h"
#include "support/combat/battle_harness.h"
#include "support/world/test_core.h"
#include "world/creature_info.h"

namespace {

// A unit of its own side (side index 0 unless given), with stats and no host.
struct Fixture {
    std::unique_ptr<PlainBattleSide> side;
    std::unique_ptr<BattleUnit> unit;
    Fixture(int creature, int count, StatBlock stats = StatBlock(), int sideIndex = 0) {
        side.reset(new PlainBattleSide(TheTestCore, sideIndex, Army(), stats));
        unit.reset(new BattleUnit(CreatureStack(creature, count), 0, side.get(), nullptr, WorldRandom()));
        unit->cell = Point(sideIndex == 0 ? 3 : 4, 5);
    }
    BattleUnit& operator*() { return *unit; }
    BattleUnit* operator->() { return unit.get(); }
};

StatBlock Stats(std::initializer_list<std::pair<int, int>> entries) {
    StatBlock s;
    for (const auto& e : entries) s[e.first] = e.second;
    return s;
}

// Creature 0: attack 1, defence 1, no shots, 1 hit point. Stats bring attack and defence to any
// total.
TEST(BattleUnitDamage, WorkedExamples) {
    struct Case {
        int attack, defence, count, base, expected;
    };
    const Case cases[] = {
        {10, 5, 10, 4, 60},   // d 5, factor 1.5
        {8, 5, 7, 5, 45},     // d 3: 45.5 truncated
        {30, 5, 1, 10, 30},   // d 25 stays at 3.0
        {26, 5, 1, 10, 30},   // d 21
        {5, 25, 1, 2, 1},     // d -20 at the factor of -16: 0.39 -> 0 -> 1
        {5, 21, 10, 10, 19},  // single precision: just below 0.2 at d -16
        {5, 5, 3, 7, 21},     // d 0
    };
    for (const Case& c : cases) {
        Fixture a(0, c.count, Stats({{Stat::Attack, c.attack - 1}}));
        Fixture t(0, 1, Stats({{Stat::Defence, c.defence - 1}}), 1);
        EXPECT_EQ(a->ComputeDamage(*t, c.base, false, 1), c.expected)
            << "attack " << c.attack << " defence " << c.defence << " count " << c.count << " base " << c.base;
    }
}

TEST(BattleUnitDamage, AttackAndDefenceAreAtLeastOneBeforeTheDifference) {
    Fixture a(0, 10, Stats({{Stat::Attack, -1}}));       // attack 0
    Fixture t(0, 1, Stats({{Stat::Defence, -4}}), 1);    // defence -3
    EXPECT_EQ(a->ComputeDamage(*t, 10, false, 1), 100);  // d 0: factor 1
}

TEST(BattleUnitDamage, DivisorsPenaltiesAndPercents) {
    // Creature 1 shoots (attack 5); creature 16 shoots without the melee penalty (attack 12).
    Fixture target(0, 1, Stats({{Stat::Defence, 4}}), 1);       // defence 5
    Fixture archer(1, 3);                                       // d 0 against defence 5
    EXPECT_EQ(archer->ComputeDamage(*target, 1, true, 4), 1);   // 3 / 4 -> 0 -> 1
    EXPECT_EQ(archer->ComputeDamage(*target, 4, true, 2), 6);   // 12 / 2
    EXPECT_EQ(archer->ComputeDamage(*target, 4, false, 1), 6);  // melee penalty halves
    archer->shotsLeft = 0;
    EXPECT_EQ(archer->ComputeDamage(*target, 4, false, 1), 6);  // whatever is left
    Fixture keeper(16, 1, Stats({{Stat::Attack, -7}}));         // attack 5
    EXPECT_EQ(keeper->ComputeDamage(*target, 10, false, 1), 10);

    Fixture strong(0, 10, Stats({{Stat::Attack, 4}, {Stat::MeleeDamagePercent, 50}}));
    Fixture armoured(
        0, 1, Stats({{Stat::Defence, 4}, {Stat::DamageReductionPercent, 50}, {Stat::MeleeDefencePercent, 50}}), 1);
    EXPECT_EQ(strong->ComputeDamage(*armoured, 4, false, 1), 15);  // 40 + 20 = 60, halved twice
    Fixture tiny(0, 1, Stats({{Stat::Attack, 4}}));
    Fixture wall(0, 1, Stats({{Stat::Defence, 4}, {Stat::DamageReductionPercent, 100}}), 1);
    EXPECT_EQ(tiny->ComputeDamage(*wall, 3, false, 1), 1);  // a reduction never goes below 1
}

TEST(BattleUnitDamage, AbsurdPercentsSaturate) {
    // The most damage a 32-bit count can bring, raised by the largest percent, then cut by a
    // reduction beyond 100 % (down to 1) or by a negative one (up to the 32-bit limit).
    Fixture horde(0, 0x7FFFFFFF, Stats({{Stat::MeleeDamagePercent, 0x7FFFFFFF}}));
    struct Case {
        int reduction, expected;
    } cases[] = {{0x7FFFFFFF, 1}, {-0x7FFFFFFF, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        Fixture target(0, 1, Stats({{Stat::DamageReductionPercent, c.reduction}}), 1);
        EXPECT_EQ(horde->ComputeDamage(*target, 10, false, 1), c.expected) << c.reduction;
    }
}

TEST(BattleUnitTurnKeys, SpeedTimesTwentyLessTheRowSaturates) {
    // Turn key s x 20 - r, wait key r - s x 20: creature 2 has speed 5.
    Fixture plain(2, 1);
    plain->cell = Point(3, 4);
    EXPECT_EQ(TurnQueue::TurnKey(plain.unit.get()), 96);
    EXPECT_EQ(TurnQueue::WaitKey(plain.unit.get()), -96);
    Fixture fast(2, 1, Stats({{Stat::SpeedBonus, 0x7FFFFFFF}}));
    fast->cell = Point(3, 4);
    EXPECT_EQ(TurnQueue::TurnKey(fast.unit.get()), 0x7FFFFFFF);
    EXPECT_EQ(TurnQueue::WaitKey(fast.unit.get()), -0x7FFFFFFF - 1);
}

TEST(BattleUnitDamage, DistanceBonus) {
    // Creature 4 has the distance bonus: +5 % per cell beyond the first, at most +50 %.
    Fixture lancer(4, 10, Stats({{Stat::Attack, -9}}));  // attack 1
    Fixture target(0, 1, StatBlock(), 1);                // defence 1
    struct Case {
        int column, expected;
    };
    for (const Case c : {Case{4, 100}, Case{5, 105}, Case{8, 120}, Case{12, 140}}) {
        lancer->cell = Point(3, 5);
        target->cell = Point(c.column, 5);
        EXPECT_EQ(lancer->ComputeDamage(*target, 10, false, 1), c.expected) << c.column;
    }
    lancer->cell = Point(0, 0);
    target->cell = Point(12, 10);  // 17 cells away: held to +50 %
    EXPECT_EQ(lancer->ComputeDamage(*target, 10, false, 1), 150);
}

TEST(BattleUnitDamage, LuckAndShotsLeft) {
    struct Case {
        int luck, count, expected;
    };
    // Creature 0 always rolls 1; 1 hit point each, so the damage is the kills.
    for (const Case c : {Case{0, 6, 6}, Case{2, 6, 12}, Case{1, 6, 3}, Case{1, 3, 1}, Case{1, 2, 1}}) {
        Fixture a(0, c.count);
        Fixture t(0, 100, StatBlock(), 1);
        a->DealDamage(t.unit.get(), false, 0, c.luck);
        EXPECT_EQ(100 - t->count, c.expected) << "luck " << c.luck << " count " << c.count;
        EXPECT_EQ(a.side->damageTotal, c.expected);
    }
    Fixture archer(1, 1);
    archer->shotsLeft = 5;
    Fixture t(0, 1000, StatBlock(), 1);
    for (int i = 0; i < 3; ++i) archer->DealDamage(t.unit.get(), true, 1, 0);
    EXPECT_EQ(archer->shotsLeft, 2);
    archer->shotsLeft = 1;
    for (int i = 0; i < 3; ++i) archer->DealDamage(t.unit.get(), true, 1, 0);
    EXPECT_EQ(archer->shotsLeft, 0);
}

TEST(BattleUnitDamage, RollDrawsOnlyWhenMinimumAndMaximumDiffer) {
    WorldRandom().SetState(77);
    Fixture a(0, 1);  // 1-1: no draw for the roll
    Fixture t(0, 100, StatBlock(), 1);
    u32 before = WorldRandom().State();
    a->DealDamage(t.unit.get(), false, 0, 0);
    EXPECT_EQ(WorldRandom().State(), before);
    Fixture b(1, 1);  // 2-3: one draw
    before = WorldRandom().State();
    b->DealDamage(t.unit.get(), false, 0, 0);
    RandomSeed expected(before);
    expected.Next();
    EXPECT_EQ(WorldRandom().State(), expected.State());
}

TEST(BattleUnitHitPoints, TakeDamage) {
    struct Case {
        int damage, kills, count, top, reported;
        bool slain;
    };
    // Five creatures of 10 hit points with the top one at 4: 44 in all.
    const Case cases[] = {
        {44, 5, 0, 0, 44, true}, {100, 5, 0, 0, 44, true}, {43, 4, 1, 1, 43, false},
        {3, 0, 5, 1, 3, false},  {4, 1, 4, 10, 4, false},  {14, 2, 3, 10, 14, false},
    };
    for (const Case& c : cases) {
        Fixture u(1, 5);
        u->topHitPoints = 4;
        int damage = c.damage;
        EXPECT_EQ(u->TakeDamage(&damage), c.kills) << c.damage;
        EXPECT_EQ(u->count, c.count) << c.damage;
        EXPECT_EQ(u->topHitPoints, c.top) << c.damage;
        EXPECT_EQ(damage, c.reported) << c.damage;
        EXPECT_EQ(u->state == SLAIN, c.slain) << c.damage;
        EXPECT_EQ(u->deadCount, c.kills);
    }
}

TEST(BattleUnitHitPoints, HugeDamageOnAHugeStack) {
    Fixture u(0, 2000000000);
    int damage = 1999999999;
    EXPECT_EQ(u->TakeDamage(&damage), 1999999999);
    EXPECT_EQ(u->count, 1);
    damage = 0x7FFFFFFF;
    EXPECT_EQ(u->TakeDamage(&damage), 1);
    EXPECT_EQ(damage, 1);
}

TEST(BattleUnitHitPoints, KillHalf) {
    Fixture seven(1, 7);
    int damage = 0;
    EXPECT_EQ(seven->KillHalf(&damage), 4);
    EXPECT_EQ(seven->count, 3);
    EXPECT_EQ(damage, 4 * 30);  // the killed number times what the stack has left
    Fixture one(1, 1);
    one->topHitPoints = 6;
    EXPECT_EQ(one->KillHalf(&damage), 1);
    EXPECT_EQ(damage, 6);
    EXPECT_EQ(one->state, SLAIN);
    Fixture huge(17, 0x7FFFFFFE);  // 300 hit points each: the product saturates
    huge->KillHalf(&damage);
    EXPECT_EQ(damage, 0x7FFFFFFF);
}

TEST(BattleUnitHitPoints, Revive) {
    struct Case {
        int amount, brought, count, top;
    };
    // Initial 5 creatures of 10 hit points, 2 lost, the top one at 5.
    for (const Case c :
         {Case{30, 2, 5, 10}, Case{10, 1, 4, 5}, Case{4, 0, 3, 9}, Case{5, 0, 3, 10}, Case{6, 1, 4, 1}}) {
        Fixture u(1, 5);
        u->count = 3;
        u->deadCount = 2;
        u->topHitPoints = 5;
        EXPECT_EQ(u->Revive(c.amount), c.brought) << c.amount;
        EXPECT_EQ(u->count, c.count) << c.amount;
        EXPECT_EQ(u->topHitPoints, c.top) << c.amount;
        EXPECT_EQ(u->deadCount, 2 - c.brought) << c.amount;
    }
    // A slain stack (5 creatures of 10 hit points) comes back with its top creature first,
    // holding the amount, then whole creatures beyond it: never a living stack of 0, and no
    // amount spent on nothing. Up to its initial count.
    for (const Case c : {Case{3, 1, 1, 3}, Case{10, 1, 1, 10}, Case{11, 2, 2, 1}, Case{25, 3, 3, 5}, Case{50, 5, 5, 10},
                         Case{500, 5, 5, 10}}) {
        Fixture dead(1, 5);
        dead->Kill();
        EXPECT_EQ(dead->Revive(c.amount), c.brought) << c.amount;
        EXPECT_EQ(dead->state, IDLE) << c.amount;
        EXPECT_EQ(dead->count, c.count) << c.amount;
        EXPECT_EQ(dead->topHitPoints, c.top) << c.amount;
        EXPECT_EQ(dead->deadCount, 5 - c.brought) << c.amount;
    }
    // Heal never adds creatures nor goes above the maximum.
    Fixture hurt(1, 5);
    hurt->topHitPoints = 2;
    hurt->Heal(100);
    EXPECT_EQ(hurt->topHitPoints, 10);
    EXPECT_EQ(hurt->count, 5);
}

TEST(BattleUnitHitPoints, LifeTakersAndRaisers) {
    // Type 38 turns its kills into creatures of its own stack, even beyond its start.
    Fixture raiser(38, 10, Stats({{Stat::Attack, 100}}));
    raiser->damageRollMode = -1;  // minimum 4
    Fixture victims(0, 1000, StatBlock(), 1);
    raiser->DealDamage(victims.unit.get(), false, 0, 0);
    const int killed = 1000 - victims->count;
    EXPECT_GT(killed, 0);
    EXPECT_EQ(raiser->count, 10 + killed);
    Army army = MakeArmy({{38, 10}});
    raiser->WriteBack(army);
    EXPECT_EQ(army[0].count, 10 + killed);
    EXPECT_EQ(army[0].creature, 38);
    EXPECT_EQ(raiser->Revive(1), 0);
    EXPECT_EQ(raiser->count, 10);  // revive sets a grown stack back to its start

    // Nothing grows from creatures without morale or life.
    Fixture raiser2(38, 10, Stats({{Stat::Attack, 100}}));
    Fixture skeletons(30, 1000, StatBlock(), 1);
    raiser2->DealDamage(skeletons.unit.get(), false, 0, 0);
    EXPECT_EQ(raiser2->count, 10);
}

TEST(BattleUnitRolls, LuckAndMoraleDrawOncePerRoll) {
    // One draw r = Random(100): good when v > 0 and r < 5v, bad when v < 0 and r < -5v.
    for (int v = -4; v <= 4; ++v) {
        for (u32 seed = 1; seed < 400; seed += 7) {
            Fixture u(1, 1, Stats({{Stat::Luck, v}, {Stat::Morale, v}}));
            WorldRandom().SetState(seed);
            RandomSeed copy(seed);
            const int r = copy.Random(100);
            const int expected = (v > 0 && r < 5 * v) ? 2 : (v < 0 && r < -5 * v) ? 1 : 0;
            EXPECT_EQ(u->RollLuck(), expected) << v << " " << seed;
            EXPECT_EQ(WorldRandom().State(), copy.State());
            const int r2 = copy.Random(100);
            const int expected2 = (v > 0 && r2 < 5 * v) ? 2 : (v < 0 && r2 < -5 * v) ? 1 : 0;
            u->BeginRound();
            EXPECT_EQ(u->moraleResult, expected2);
            EXPECT_EQ(WorldRandom().State(), copy.State());
        }
    }
    Fixture lucky(1, 1, Stats({{Stat::Luck, 9}, {Stat::Morale, -9}}));
    EXPECT_EQ(lucky->GetLuck(), 4);
    EXPECT_EQ(lucky->GetMorale(), -4);
    Fixture undead(30, 1, Stats({{Stat::Morale, 3}}));
    EXPECT_EQ(undead->GetMorale(), 0);
}

class CountingSpell : public CombatSpell {
public:
    CountingSpell() : CombatSpell(0) {}
    void RemoveEffect(BattleUnit*) override { ++removed; }
    int removed = 0;
};

TEST(BattleUnitRound, EffectsCountDownAndDefenceComesBack) {
    Fixture u(0, 5, Stats({{Stat::Defence, 8}}));  // defence 9 with the creature's 1
    CountingSpell two, forever, zero;
    u->AddEffect(&two, 2);
    u->AddEffect(&forever, -1);
    u->AddEffect(&zero, 0);
    u->Defend();
    EXPECT_EQ(u->defendBonus, 2);
    EXPECT_EQ(u->stats[Stat::Defence], 10);
    u->BeginRound();  // round 2
    EXPECT_EQ(u->stats[Stat::Defence], 8);
    EXPECT_EQ(zero.removed, 1);  // a 0-round effect ends at the next round
    EXPECT_EQ(two.removed, 0);
    u->BeginRound();  // round 3
    EXPECT_EQ(two.removed, 1);
    for (int i = 0; i < 5; ++i) u->BeginRound();
    EXPECT_EQ(forever.removed, 0);
    EXPECT_EQ(u->effects.Count(), 1u);

    Fixture weak(0, 5, Stats({{Stat::Defence, 2}}));  // defence 3: max(1, 3) / 4 = 0
    weak->Defend();
    EXPECT_EQ(weak->defendBonus, 0);
}

TEST(BattleUnitPosition, TwoCellUnitsAndTheMoat) {
    Fixture wide(4, 1);  // two cells
    wide->facing = 0;
    wide->SetPosition(Point(5, 4));
    EXPECT_EQ(wide->SecondCell(), Point(4, 4));
    wide->TurnAround();
    EXPECT_EQ(wide->cell, Point(4, 4));
    EXPECT_EQ(wide->facing, 1);
    EXPECT_TRUE(wide->Occupies(Point(4, 4)));
    EXPECT_TRUE(wide->Occupies(Point(5, 4)));

    Fixture swimmer(0, 1, Stats({{Stat::Defence, 9}}));
    swimmer->grid.At(6, 4) = CellMoat;
    swimmer->grid.At(6, 6) = CellMoat;
    swimmer->SetPosition(Point(6, 4));
    EXPECT_EQ(swimmer->inMoat, 1);
    EXPECT_EQ(swimmer->stats[Stat::Defence], 6);
    swimmer->SetPosition(Point(6, 6));  // still in the moat: no second loss
    EXPECT_EQ(swimmer->stats[Stat::Defence], 6);
    swimmer->SetPosition(Point(5, 5));
    EXPECT_EQ(swimmer->inMoat, 0);
    EXPECT_EQ(swimmer->stats[Stat::Defence], 9);
}

TEST(BattleUnitWriteBack, Rules) {
    Army army = MakeArmy({{1, 5}, {2, 5}, {3, 5}});
    Fixture lost(2, 5);
    lost->armySlot = 1;
    lost->Kill();
    lost->WriteBack(army);
    EXPECT_EQ(army[1].creature, -1);
    EXPECT_EQ(army[1].count, 0);

    Fixture hurt(1, 5);
    hurt->armySlot = 0;
    int damage = 25;
    hurt->TakeDamage(&damage);
    hurt->WriteBack(army);
    EXPECT_EQ(army[0].creature, 1);
    EXPECT_EQ(army[0].count, 3);
    EXPECT_EQ(hurt->deadCount, 0);

    Fixture summoned(3, 9);
    summoned->armySlot = -1;
    summoned->WriteBack(army);
    EXPECT_EQ(army[2].creature, 3);
    EXPECT_EQ(army[2].count, 5);
}

TEST(BattleUnitCreation, MaximumHitPointsAreAtLeastOne) {
    Fixture frail(0, 3, Stats({{Stat::HitPointBonus, -50}}));
    EXPECT_EQ(frail->MaxHitPoints(), 1);
    EXPECT_EQ(frail->topHitPoints, 1);
    EXPECT_EQ(frail->TotalHitPoints(), 3);
    Fixture resistant(25, 1, Stats({{Stat::MagicResistancePercent, 5}}));
    EXPECT_EQ(resistant->stats[Stat::MagicResistancePercent], 45);
}

}  // namespace
