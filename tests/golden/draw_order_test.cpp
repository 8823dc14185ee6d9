// The order of random draws that replays depend on, pinned exactly: each expected sequence is
// worked out here from the generator (x = x * 214013 + 2531011, value (x >> 16) & 0x7FFF, a
// draw of n is value % n) and the order the rules give, never by running the game's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "golden/text_tables.h"
#include "support/world/small_world.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "world/mage_guild.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/tavern.h"
#include "world/week_event.h"
#include "world/world.h"

namespace {

using namespace text_tables;

// The generator as the rules give it.
struct Lcg {
    u32 x;
    // The u32 state wraps at 32 bits, which is part of the sequence. From state 1, x becomes
    // 2745024 and the value is 41, so a first draw of 10 gives 1.
    int Next() {
        x = x * 214013u + 2531011u;
        return static_cast<int>((x >> 16) & 0x7FFF);
    }
    // n must be above 0. A draw of 1 always returns 0 but still moves the state, so it counts in
    // the order.
    int Draw(int n) { return Next() % n; }
    // A weighted index: -1 without a draw when the weights sum to 0.
    int Weighted(const int* w, int n) {
        int sum = 0;
        for (int i = 0; i < n; ++i) sum += w[i];
        if (sum == 0) return -1;
        // Walks the weights, taking each off r until r falls inside one. With {2, 0, 3} and r = 2,
        // the first leaves 0, the zero weight can't hold it, and index 2 is returned. A weight of
        // 0 is therefore never chosen.
        int r = Draw(sum);
        for (int i = 0; i < n; ++i) {
            if (r < w[i]) return i;
            r -= w[i];
        }
        // Not reached with weights of 0 or more, since r starts below their sum.
        return -1;
    }
};

class DrawOrder : public SmallWorld {
protected:
    // The world's generator. The tests set its state just before the code under test and compare
    // it with the reference afterwards, which also reveals a missing or extra draw that left the
    // results alike.
    RandomSeed& Seed() { return world().Seed(); }
};

TEST_F(DrawOrder, MageGuildChoosesItsSpellsFromItsSchools) {
    const u32 schools[6] = {0x0B, 0x07, 0x0B, 0x07, 0x0B, 0x07};  // {0, 1, 3} or {0, 1, 2}
    // A row per faction and a column per level, starting at level 1. The zeros lie above the
    // faction's top level and are not read.
    const int counts[6][5] = {{5, 4, 3, 0, 0}, {5, 4, 3, 0, 0}, {5, 4, 3, 2, 1},
                              {5, 4, 3, 2, 1}, {5, 4, 3, 2, 0}, {5, 4, 3, 2, 0}};
    const int topLevel[6] = {3, 3, 5, 5, 4, 4};
    MakeMap(4, 4);
    u32 seed = 11;
    for (int f = 0; f < 6; ++f)
        for (int level = 1; level <= topLevel[f]; ++level) {
            SCOPED_TRACE(::testing::Message() << "faction " << f << " level " << level);
            Castle castle(world(), AddCastleType(f, 3), Point(1, 1), String(u"Guild"));
            MageGuild* guild = ObjectAs<MageGuild>(castle.FindBuilding(36 + level - 1));
            ASSERT_NE(guild, nullptr);
            std::vector<u16> want;
            // Table levels start at 0. The school number picks a bit of the mask: 0x0B >> 2 is 2,
            // whose low bit is 0, so school 2 is left out. Candidates keep the table's order,
            // because the draws below are positions in this list.
            for (const SpellRow& s : kSpells)
                if (s.level == level - 1 && (schools[f] >> s.school & 1)) want.push_back(static_cast<u16>(s.id));
            Lcg ref{seed};
            // Removes one drawn spell at a time, so the range shrinks with it: seven candidates
            // for five places take a draw of 7, then of 6. A list that already fits takes none.
            while (static_cast<int>(want.size()) > counts[f][level - 1]) {
                want.erase(want.begin() + ref.Draw(static_cast<int>(want.size())));
            }
            // Set after the castle is built, so only the draws of Complete are counted.
            Seed().SetState(seed);
            guild->Complete();
            std::vector<u16> got(guild->OfferedSpells().begin(), guild->OfferedSpells().end());
            EXPECT_EQ(got, want);
            EXPECT_EQ(Seed().State(), ref.x) << "exactly the thinning draws";
            // Gives each guild another start state: 11, then 80, then 563.
            seed = seed * 7 + 3;
        }
}

TEST_F(DrawOrder, MapItemsDrawTheirOpenValuesInOrder) {
    // Both generators start once and run on through the whole test, so one draw too many in an
    // item also upsets the items after it.
    Seed().SetState(2024);
    Lcg ref{2024};
    // A pile of open type and amount: the type, then the amount by the type.
    ResourceItem pile(world(), Point(0, 0), -1, 0);
    const int type = ref.Draw(7);
    // The range depends on the type: 500 to 1000 for type 0, 5 to 10 for types 1 and 2, 3 to 6 for
    // the rest. The last form masks the value with 3 instead of taking a remainder; the result is
    // the same as a draw of 4.
    const int amount = type == 0 ? ref.Draw(501) + 500 : type <= 2 ? ref.Draw(6) + 5 : (ref.Next() & 3) + 3;
    EXPECT_EQ(pile.type, type);
    EXPECT_EQ(pile.amount, amount);
    EXPECT_EQ(pile.avatar, 1280 + type);
    // Given type, open amount, for each kind of resource.
    for (int t = 0; t < 7; ++t) {
        ResourceItem given(world(), Point(0, 0), t, 0);
        const int want = t == 0 ? ref.Draw(501) + 500 : t <= 2 ? ref.Draw(6) + 5 : (ref.Next() & 3) + 3;
        EXPECT_EQ(given.amount, want) << "resource " << t;
    }
    // Open type, given amount: only the type is drawn.
    ResourceItem typeOnly(world(), Point(0, 0), -1, 9);
    EXPECT_EQ(typeOnly.type, ref.Draw(7));
    EXPECT_EQ(typeOnly.amount, 9);
    // A camp: gold, then type, then amount.
    CampItem camp(world(), Point(0, 0), -1, -1, -1);
    // Gold is 400, 500 or 600, the type 1 to 6, so never 0, and the amount 4 to 6. Each draw has
    // its own statement to fix the order.
    const int gold = ref.Draw(3) * 100 + 400;
    const int campType = ref.Draw(6) + 1;
    const int campAmount = ref.Draw(3) + 4;
    EXPECT_EQ(camp.gold, gold);
    EXPECT_EQ(camp.type, campType);
    EXPECT_EQ(camp.amount, campAmount);
    PlainItem plain(world(), Point(0, 0), 0);
    // A plain item is worth 5 to 24; the chest after it 500 to 1400 in steps of 100.
    EXPECT_EQ(plain.value, ref.Draw(20) + 5);
    TreasureChestItem chest(world(), Point(0, 0), -1);
    EXPECT_EQ(chest.value, ref.Draw(10) * 100 + 500);
    // Given values draw nothing.
    CampItem fixedCamp(world(), Point(0, 0), 450, 2, 7);
    PlainItem fixedPlain(world(), Point(0, 0), 3);
    TreasureChestItem fixedChest(world(), Point(0, 0), 900);
    EXPECT_EQ(Seed().State(), ref.x);
}

TEST_F(DrawOrder, UnnamedCastlesTakeTheirNamesFromTheFactionsPool) {
    MakeMap(6, 6);
    const CastleType* type = AddCastleType(2, 1);
    Seed().SetState(99);
    Lcg ref{99};
    std::vector<u16> pool;
    // Sixteen name ids per faction, so faction 2 starts with 802 to 817.
    for (int j = 0; j < 16; ++j) pool.push_back(static_cast<u16>(770 + 16 * 2 + j));
    for (int i = 0; i < 5; ++i) {
        Castle castle(world(), type, Point(i, 0), String());
        // The drawn name leaves the pool and the rest keep their order, so the draws are of 16,
        // 15, 14, 13 and 12. Each castle is destroyed at the end of its turn, and its name is not
        // expected back.
        pool.erase(pool.begin() + ref.Draw(static_cast<int>(pool.size())));
        const std::vector<u16> left(db().castleNames[2].begin(), db().castleNames[2].end());
        EXPECT_EQ(left, pool) << "castle " << i;
    }
    Castle named(world(), type, Point(5, 5), String(u"Named"));
    EXPECT_EQ(Seed().State(), ref.x) << "a named castle draws nothing";
}

TEST_F(DrawOrder, TavernDrawsItsHeroThenItsRumour) {
    MakeMap(4, 4);
    // Template 1 alone has another class. It stays in the pool but must not be offered by this
    // faction 0 tavern.
    const int classes[5] = {0, 1, 0, 0, 0};
    for (int c : classes) AddHeroTemplate(c);
    db().BuildHeroPool();
    Castle* castle = new Castle(world(), AddCastleType(0, 1), Point(1, 1), String(u"Inn"));
    world().AddCastle(castle);
    Tavern* tavern = ObjectAs<Tavern>(castle->FindBuilding(42));
    ASSERT_NE(tavern, nullptr);
    std::vector<int> pool = {0, 1, 2, 3, 4};
    Seed().SetState(31337);
    Lcg ref{31337};
    // Filters the pool in its present order, draws a position among the matches and takes that
    // hero out. At first the matches are {0, 2, 3, 4}; a draw of 1 means template 2 and leaves {0,
    // 1, 3, 4}.
    auto pick = [&]() {
        std::vector<int> ofFaction;
        for (int t : pool)
            if (classes[t] == 0) ofFaction.push_back(t);
        const int chosen = ofFaction[static_cast<size_t>(ref.Draw(static_cast<int>(ofFaction.size())))];
        pool.erase(std::find(pool.begin(), pool.end(), chosen));
        return chosen;
    };
    tavern->Complete();
    int offered = pick();
    ASSERT_NE(tavern->GetHero(), nullptr);
    EXPECT_EQ(tavern->GetHero()->Template()->index, offered);
    EXPECT_EQ(tavern->Rumour(), ref.Draw(39));
    // A new week: the hero goes back to the end of the pool, then a hero and a rumour again.
    for (int week = 0; week < 3; ++week) {
        SCOPED_TRACE(week);
        tavern->OnNewWeek(WeekEvent());
        // Put back before the next pick, so last week's hero can be offered again and the draw is
        // of four heroes each week.
        pool.push_back(offered);
        offered = pick();
        EXPECT_EQ(tavern->GetHero()->Template()->index, offered);
        EXPECT_EQ(tavern->Rumour(), ref.Draw(39));
        // Compared in order, not just by content, because later picks are positions in this pool.
        std::vector<int> left;
        for (Hero* h : db().heroPool.heroes) left.push_back(h->Template()->index);
        EXPECT_EQ(left, pool);
    }
    EXPECT_EQ(Seed().State(), ref.x);
}

// The week's draw d, the creature, then the spawned guards block by block.
TEST_F(DrawOrder, NewWeekAndNewMonthDrawTheirEventAndSpawnedGuards) {
    struct Case {
        const char* label;
        int day;
        int dLow, dHigh;  // the seed is the first from 1 whose first draw of 10 lies here
    } cases[] = {
        {"creature month", 29, 0, 1}, {"halving month", 29, 2, 3}, {"ordinary month", 57, 4, 9},
        {"creature week", 8, 0, 3},   {"ordinary week", 15, 4, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGame();
        MakeMap(32, 32);
        // Half the columns can't be entered, so some spawn attempts fail and the draws spent on
        // them are tested too.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; x += 2) world().SetTerrainCost(x, y, -1);  // even columns blocked
        u32 seed = 1;
        // The probe is a copy, so the search uses up nothing: ref starts from the same seed and
        // repeats the same first draw as d.
        for (;; ++seed) {
            Lcg probe{seed};
            const int d = probe.Draw(10);
            if (d >= c.dLow && d <= c.dHigh) break;
        }
        Lcg ref{seed};
        // Every fourth week starts a month: days 29 and 57 give weeks 4 and 8, while 8 and 15 give
        // 1 and 2.
        const bool month = (c.day / 7) % 4 == 0;
        const int d = ref.Draw(10);
        int kind = 0, creature = -1;
        struct Spawn {
            int x, y, roll, count;
        };
        std::vector<Spawn> spawns;
        if (month && d <= 1) {
            kind = 3;
            // The month's second draw is of 3, so only the first three creatures of each group of
            // six can come up; a = 2, b = 1 gives 13. The week's version below draws from all six.
            const int a = ref.Draw(6);
            const int b = ref.Draw(3);
            creature = 6 * a + b;
            std::vector<std::vector<bool>> taken(32, std::vector<bool>(32, false));
            // Four blocks of 16 by 16 cells, left to right and then down, with six attempts in
            // each.
            for (int by = 0; by < 32; by += 16)
                for (int bx = 0; bx < 32; bx += 16)
                    for (int t = 0; t < 6; ++t) {
                        const int x = bx + (ref.Next() & 15);
                        const int y = by + (ref.Next() & 15);
                        // A failed attempt has already used its two position draws but takes no
                        // roll and no count, and it isn't repeated.
                        if (x % 2 == 0 || taken[y][x]) continue;
                        const int roll = ref.Draw(100);
                        const int r = ref.Draw(50);
                        // Stronger creatures come in smaller numbers, cut to a whole: power 100
                        // with r = 20 gives 170 / 10 = 17. The growth below then makes (17 * 8 +
                        // 7) / 7 = 20.
                        const int count = static_cast<int>((150.0 + r) / std::sqrt(double(kCreatures[creature].power)));
                        taken[y][x] = true;
                        spawns.push_back({x, y, roll, (count * 8 + 7) / 7});  // the new week grows it at once
                    }
        } else if (month && d <= 3) {
            kind = 1;
        } else if (!month && d <= 3) {
            kind = 2;
            const int a = ref.Draw(6);
            const int b = ref.Draw(6);
            creature = 6 * a + b;
        }
        world().SetDay(c.day);
        Seed().SetState(seed);
        world().NewWeek();
        EXPECT_EQ(world().GetWeekEvent().monthStart, month ? 1 : 0);
        EXPECT_EQ(world().GetWeekEvent().kind, kind);
        EXPECT_EQ(world().GetWeekEvent().creature, creature);
        std::vector<MapGuard*> guards;
        for (MapGuard* g : world().MapGuards()) guards.push_back(g);
        // In the cases without a creature month spawns is empty, so this also checks that no guard
        // appeared.
        ASSERT_EQ(guards.size(), spawns.size());
        // Without this, a seed whose attempts all failed would let the loop below pass without
        // comparing a single guard.
        if (kind == 3) {
            EXPECT_FALSE(spawns.empty()) << "the case should show spawned guards";
        }
        for (size_t i = 0; i < spawns.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Point(guards[i]->x, guards[i]->y), Point(spawns[i].x, spawns[i].y));
            EXPECT_EQ(guards[i]->stack.creature, creature);
            EXPECT_EQ(guards[i]->joinRoll, spawns[i].roll);
            EXPECT_EQ(guards[i]->stack.count, spawns[i].count);
            EXPECT_EQ(guards[i]->disposition, 1);
            EXPECT_EQ(guards[i]->fixedCount, 0);
        }
        EXPECT_EQ(Seed().State(), ref.x);
    }
}

// Experience, then the first stack's count, then the second's.
TEST_F(DrawOrder, HeroConstructorDrawsExperienceThenItsStartingArmy) {
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        const u16 type = AddHeroTemplate(c);
        for (u32 seed : {5u, 77u, 4242u}) {
            Lcg ref{seed};
            const int experience = 50 + ref.Draw(100);
            // Two groups of three: creature, lowest count, and a limit that the count doesn't
            // reach. Limits 10 and 20 would give 10 to 19.
            const int* row = kStartingArmies[c];
            const int first = row[1] + ref.Draw(row[2] - row[1]);
            const int second = row[4] + ref.Draw(row[5] - row[4]);
            Seed().SetState(seed);
            Hero hero(world(), db().heroPool.TemplateAt(type));
            EXPECT_EQ(hero.experience, experience);
            EXPECT_EQ(hero.level, 1);
            EXPECT_EQ(hero.GetArmy()[0].creature, row[0]);
            EXPECT_EQ(hero.GetArmy()[0].count, first);
            // A second count of 0 leaves the slot empty with creature -1, though its draw has
            // still been made.
            EXPECT_EQ(hero.GetArmy()[1].creature, second ? row[3] : -1);
            EXPECT_EQ(hero.GetArmy()[1].count, second);
            EXPECT_EQ(Seed().State(), ref.x);
        }
    }
}

// The primary stat by the class's weights, then choice A (a held skill to raise first), then
// choice B (a new skill first).
TEST_F(DrawOrder, LevelUpChoicesFollowTheirWeightsInOrder) {
    struct Case {
        int heroClass;
        std::vector<std::pair<int, int>> held;
    } cases[] = {
        {0, {}},
        {1, {{17, 1}}},
        {2, {{8, 3}, {10, 0}}},
        {3, {{1, 3}, {6, 2}, {13, 0}, {21, 3}}},  // skill 21 has weight 0 for class 3: raised at 1
        {4, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}},  // nothing to offer
        {5, {{0, 3}, {1, 1}, {2, 3}, {3, 0}, {4, 3}, {5, 3}, {6, 2}, {7, 3}}},  // raises only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroClass);
        const u16 type = AddHeroTemplate(c.heroClass);
        Hero hero(world(), db().heroPool.TemplateAt(type));
        // The hero must hold exactly the listed skills, whatever the constructor gave it, since
        // the reference works from c.held.
        hero.Skills().Clear();
        for (auto& s : c.held) hero.Skills().Add(s.first, s.second);
        // The same hero serves all three seeds while the reference starts again from c.held, so
        // ChooseLevelUp may only propose and must not change the skills.
        for (u32 seed : {3u, 1000u, 65537u}) {
            Lcg ref{seed};
            int primaryWeights[4], fresh[22], upgrade[22] = {};
            for (int i = 0; i < 4; ++i) primaryWeights[i] = kPrimaryWeights[c.heroClass][i];
            for (int i = 0; i < 22; ++i) fresh[i] = kSkillWeights[c.heroClass][i];
            const int primary = ref.Weighted(primaryWeights, 4);
            int upgradable = 0;
            const int free = 8 - static_cast<int>(c.held.size());
            for (auto& s : c.held) {
                if (s.second < 3) {
                    // A held skill below level 3 can be raised even if its class weight is 0,
                    // because it then counts as 1.
                    upgrade[s.first] = fresh[s.first] > 0 ? fresh[s.first] : 1;
                    ++upgradable;
                }
                // Cleared at any level, so a held skill can't be offered as new.
                fresh[s.first] = 0;
            }
            int a = -1, b = -1;
            bool none = false;
            if (upgradable > 0) {
                a = ref.Weighted(upgrade, 22);
                // Taken out so that choice B can't name the same skill. With a single skill to
                // raise the result is certain, but the draw is still spent.
                if (a >= 0) upgrade[a] = 0;
                --upgradable;
            } else if (free > 0) {
                a = ref.Weighted(fresh, 22);
                if (a >= 0) fresh[a] = 0;
            } else {
                none = true;
            }
            if (!none) {
                // B turns to raising only when all eight places are full. In the last case skills
                // 1, 3 and 6 can be raised: A takes one and B one of the other two.
                if (free > 0) {
                    b = ref.Weighted(fresh, 22);
                } else if (upgradable > 0) {
                    b = ref.Weighted(upgrade, 22);
                }
            }
            Seed().SetState(seed);
            const LevelUpChoice got = hero.ChooseLevelUp();
            EXPECT_EQ(got.primary, primary) << "seed " << seed;
            EXPECT_EQ(got.skillA, a) << "seed " << seed;
            EXPECT_EQ(got.skillB, b) << "seed " << seed;
            EXPECT_EQ(Seed().State(), ref.x) << "seed " << seed;
        }
    }
}

}  // namespace
