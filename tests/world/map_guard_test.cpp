// Wandering guards: how they react to a hero's army, how many creatures a placed guard gets,
// their growth, and their encounters with heroes no one is shown.
#include <gtest/gtest.h>

#include <set>

#include "support/world/map_object_fixtures.h"
#include "support/world/test_core.h"
#include "world/creature_info.h"
#include "world/map_guard.h"
#include "world/week_event.h"

namespace {

// An army is too strong when it has more than twice the guard's power: 2001 against 1000 scares
// it, 2000 does not. A hostile guard fights regardless. A willing one joins even a weaker army,
// while one that may join fights any army that is not stronger than itself.
TEST_F(MapGuardTest, ReactionByDispositionStrengthAndPersuasion) {
    const i64 G = 1000;  // the guard's own power
    struct Case {
        int disposition, roll;
        i64 army;
        int persuasion;
        int reaction;
        const char* what;
    } cases[] = {
        {MapGuard::Hostile, 0, 10 * G, 100, MapGuard::Fight, "hostile against a far stronger army"},
        {MapGuard::Hostile, 0, G / 10, 100, MapGuard::Fight, "hostile against a weaker army"},
        {MapGuard::Joins, 99, 2 * G + 1, 0, MapGuard::FleeOrJoin, "always willing, more than twice as weak"},
        {MapGuard::Joins, 99, G / 2, 0, MapGuard::Join, "always willing, stronger than the army"},
        {MapGuard::MayJoin, 0, 2 * G + 1, 0, MapGuard::FleeOrJoin, "may join, scared"},
        {MapGuard::MayJoin, 0, 2 * G, 0, MapGuard::Join, "exactly half the army is not scared"},
        {MapGuard::MayJoin, 0, G + 1, 0, MapGuard::Join, "may join, a little weaker"},
        {MapGuard::MayJoin, 0, G, 0, MapGuard::Fight, "equal strength fights"},
        {MapGuard::MayJoin, 0, G / 2, 100, MapGuard::Fight, "stronger than the army"},
        {MapGuard::MayJoin, 99, 3 * G, 94, MapGuard::Flee, "roll 99 needs persuasion 95"},
        {MapGuard::MayJoin, 99, 3 * G, 95, MapGuard::FleeOrJoin, "roll 99, persuasion 95"},
        {MapGuard::MayJoin, 5, 3 * G, 0, MapGuard::Flee, "roll 5 needs persuasion 1"},
        {MapGuard::MayJoin, 4, 3 * G, 0, MapGuard::FleeOrJoin, "roll 4 joins without persuasion"},
    };
    // For a scared guard that may join, the roll must be below persuasion plus 5. Roll 99 fails at
    // 94, since 99 is not below 99, and passes at 95; roll 4 passes with no persuasion at all.
    for (const Case& c : cases)
        EXPECT_EQ(MapGuard::ReactionFor(c.disposition, c.roll, G, c.army, c.persuasion), c.reaction) << c.what;
}

TEST_F(MapGuardTest, StrengthsCompareWithoutWrapping) {
    // Twice 3e9 passes 32 bits; wrapped it would look smaller than the army.
    EXPECT_EQ(MapGuard::ReactionFor(MapGuard::MayJoin, 0, 3000000000LL, 2000000000LL, 100), MapGuard::Fight);
    // Cut to 32 bits, 6000000000 becomes 1705032704, less than the army's 2000000000, so the guard
    // would seem scared and the answer would be FleeOrJoin.
    EXPECT_EQ(MapGuard::ReactionFor(MapGuard::Joins, 0, 3000000000LL, 2000000000LL, 0), MapGuard::Join);
}

TEST_F(MapGuardTest, ReactionReadsTheHerosArmyAndPersuasion) {
    Player* p = AddPlayer(0);
    Hero* hero = HeroWith(p, 17, 10);  // far stronger than ten of creature 0
    // The guard's roll is 99, so it flees this hero until persuasion reaches 95.
    MapGuard* guard = AddGuard(Point(6, 6), 0, 10, 99, MapGuard::MayJoin);
    EXPECT_EQ(guard->GetReaction(hero), MapGuard::Flee);
    hero->Base()[Stat::Persuasion] = 95;
    EXPECT_EQ(guard->GetReaction(hero), MapGuard::FleeOrJoin);
    // The reaction is worked out anew at each call, so a changed disposition counts at once.
    guard->disposition = MapGuard::Hostile;
    EXPECT_EQ(guard->GetReaction(hero), MapGuard::Fight);
}

TEST_F(MapGuardTest, PlacedWithoutCountGetsOneFromPower) {
    std::set<int> seen;
    RandomSeed rng(7);
    for (int i = 0; i < 500; ++i) seen.insert(MapGuard::RandomCount(rng, 100));
    // Comparing whole sets checks both bounds and that each count between them turns up.
    EXPECT_EQ(seen, (std::set<int>{15, 16, 17, 18, 19}));

    // The constructor draws once from the world's generator for count 0 only.
    const u32 before = world().Seed().State();
    MapGuard kept(world(), Point(1, 1), 0, 12, 3, MapGuard::MayJoin, 0);
    EXPECT_EQ(kept.stack.count, 12);
    EXPECT_EQ(world().Seed().State(), before);
    MapGuard drawn(world(), Point(1, 1), 0, 0, 3, MapGuard::MayJoin, 0);
    // The guard with a given count drew nothing, so the saved state is still the one the second
    // guard drew from, and a generator started there repeats its count.
    RandomSeed replay(before);
    EXPECT_EQ(drawn.stack.count, MapGuard::RandomCount(replay, kCreatureInfo[0].power));
    EXPECT_EQ(drawn.avatar, 785);
}

TEST_F(MapGuardTest, GrowsWeeklyUnlessFixed) {
    MapGuard* growing = AddGuard(Point(1, 1), 3, 20, 0, MapGuard::MayJoin);
    MapGuard* fixed = AddGuard(Point(2, 2), 3, 20, 0, MapGuard::MayJoin, 1);
    WeekEvent creatureWeek;
    creatureWeek.kind = WeekKind::CreatureWeek;
    // The week is for the guards' own creature, the case where an extra gain would show.
    creatureWeek.creature = 3;
    growing->OnNewWeek(WeekEvent());
    fixed->OnNewWeek(WeekEvent());
    EXPECT_EQ(growing->stack.count, 23);
    growing->OnNewWeek(creatureWeek);  // the week's kind plays no part
    fixed->OnNewWeek(creatureWeek);
    // Growth works on the current count: 20 gains 3, then 23 gains 4.
    EXPECT_EQ(growing->stack.count, 27);
    EXPECT_EQ(fixed->stack.count, 20);
}

}  // namespace
