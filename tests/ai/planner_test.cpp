// The hero planner's flood and route, the target evaluation and the exploration ring.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ai/castle_planner.h"
#include "ai_world.h"
#include "world/path.h"

namespace {

constexpr PlannerForms kReferenceForms{true, false};

class PlannerTest : public AiWorld {
protected:
    // A castle-form planner for the computer player: origin and strength as given.
    std::unique_ptr<HeroPlanner> Planner(Hero* hero, Point origin, u32 strength) {
        return std::make_unique<HeroPlanner>(TheTestCore, hero, &ai->GetDangerMap(), ai, origin, strength);
    }
};

// The marks of a danger map on the 32 x 32 map as floods of their own give them: on each cell
// the strongest of its enemy heroes that reaches it.
std::vector<u8> MarksOfFreshFloods(const DangerMap& map) {
    std::vector<u8> expected(32 * 32, DangerMap::kNone);
    for (u32 e = 0; e < map.Enemies().Count(); ++e) {
        Hero* h = map.Enemies()[e];
        const u32 power = static_cast<u32>(h->GetArmy().Power());
        PlannerGrids fresh(TheTestCore.GetWorld());
        fresh.Flood(h->Cell(), power, h->GetPathfinding(), h->Owner()->ColourId(), h->MaxMovement());
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (fresh.WalkAt(x, y) == FloodCell::kUnreached && fresh.InteractionAt(x, y) == FloodCell::kUnreached)
                    continue;
                u8& m = expected[static_cast<size_t>(y * 32 + x)];
                if (m == DangerMap::kNone || map.Enemies()[m]->GetArmy().Power() < static_cast<i32>(power))
                    m = static_cast<u8>(e);
            }
    }
    return expected;
}

TEST_F(PlannerTest, FloodStepCosts) {
    Hero* hero = AddHero(ai, Point(10, 10));
    world().SetTerrainCost(11, 11, 3);  // diagonal: 3 + 3 / 2
    world().SetTerrainCost(9, 10, 20);  // straight, reduced by pathfinding below
    MapItem* item = AddPile(Point(11, 10), 0, 100);
    (void)item;
    HeroPlanner p(TheTestCore, hero, &ai->GetDangerMap());
    p.Flood(hero->Cell(), 1000, 0, 0, 300);
    EXPECT_EQ(p.WalkAt(11, 11), 4u);
    EXPECT_EQ(p.WalkAt(11, 10), 13u);        // terrain 8 + 5 to walk through a target
    EXPECT_EQ(p.InteractionAt(11, 10), 5u);  // acting on it from the hero's cell
    EXPECT_EQ(p.WalkAt(9, 10), 20u);
    EXPECT_EQ(p.WalkAt(10, 10), 0u);

    const struct {
        int pf;
        int terrain;
        u32 walk;
    } reduced[] = {{50, 20, 14}, {50, 8, 8}, {50, 6, 6}, {100, 20, 8}, {0, 20, 20}, {250, 20, 8}, {-40, 20, 20}};
    for (const auto& r : reduced) {
        world().SetTerrainCost(9, 10, static_cast<i8>(r.terrain));
        p.Flood(hero->Cell(), 1000, r.pf, 0, 300);
        EXPECT_EQ(p.WalkAt(9, 10), r.walk) << "pathfinding " << r.pf << ", terrain " << r.terrain;
    }
}

TEST_F(PlannerTest, WhatBlocksTheFlood) {
    Hero* hero = AddHero(ai, Point(10, 10));
    Castle* strong = AddCastle(Point(14, 10), 1);
    strong->Garrison().SetSlot(0, 5, 100);
    Castle* own = AddCastle(Point(14, 14), 0);
    own->Garrison().SetSlot(0, 5, 100);
    Hero* friendHero = AddHero(ai, Point(8, 10));
    Hero* weakEnemy = AddHero(enemy, Point(10, 13), 0, 1);
    Hero* strongEnemy = AddHero(enemy, Point(6, 6), 5, 500);
    HeroPlanner p(TheTestCore, hero, &ai->GetDangerMap());
    p.Flood(hero->Cell(), 1000, 0, 0, 400);
    EXPECT_EQ(p.WalkAt(strong->x, strong->y), FloodCell::kUnreached);
    EXPECT_NE(p.WalkAt(own->x, own->y), FloodCell::kUnreached);
    EXPECT_EQ(p.WalkAt(friendHero->x, friendHero->y), FloodCell::kUnreached);
    EXPECT_NE(p.InteractionAt(weakEnemy->x, weakEnemy->y), FloodCell::kUnreached);
    EXPECT_EQ(p.InteractionAt(strongEnemy->x, strongEnemy->y), FloodCell::kUnreached);
    // A castle is entered from its east or south neighbour only.
    EXPECT_EQ(p.WalkBack(Point(own->x, own->y)) == 3 || p.WalkBack(Point(own->x, own->y)) == 5, true);
}

TEST_F(PlannerTest, RouteStopsAtTheFirstThingOnTheWay) {
    // A corridor along row 5: the guard far away lies beyond a pile.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (y != 5) world().SetTerrainCost(x, y, -1);
    Hero* hero = AddHero(ai, Point(2, 5));
    AddPile(Point(5, 5), 1, 5);
    AddGuard(Point(9, 5), 0, 1);
    HeroPlanner p(TheTestCore, hero, &ai->GetDangerMap());
    p.Flood(hero->Cell(), 1000, 0, 0, 300);
    Path path(hero->Cell());
    const Point stop = p.BuildPathTo(Point(9, 5), path);
    EXPECT_EQ(stop, Point(5, 5));
    ASSERT_EQ(path.StepCount(), 3);
    EXPECT_EQ(path.StepAt(2).x, 5);
    i32 total = 0;
    path.ForEachStep([&](const PathStep& s) {
        EXPECT_GE(s.cost, 0);
        total += s.cost;
    });
    EXPECT_EQ(total, 8 + 8 + 8 + 5);  // walking onto the pile: its terrain and 5
}

TEST_F(PlannerTest, FastFloodMatchesTheStraightforwardOne) {
    Hero* hero = AddHero(ai, Point(10, 10));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            world().SetTerrainCost(x, y, static_cast<i8>((x * 7 + y * 13) % 9 == 0 ? -1 : 6 + (x + y) % 6));
    AddCastle(Point(20, 20), 1)->Garrison().SetSlot(0, 0, 5);
    AddOwnCnst(Point(4, 22), -1);
    AddGuard(Point(12, 12), 0, 3);
    AddPile(Point(15, 4), 2, 3);
    AddHero(enemy, Point(25, 8), 0, 2);
    for (int limit : {0, 40, 150, 700, 100000}) {
        HeroPlanner fast(TheTestCore, hero, &ai->GetDangerMap()), reference(TheTestCore, hero, &ai->GetDangerMap());
        fast.Flood(hero->Cell(), 500, 30, 0, limit);
        {
            PlannerFormsGuard forms(reference.Forms(), kReferenceForms);
            reference.Flood(hero->Cell(), 500, 30, 0, limit);
        }
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(fast.flood.At(x, y), reference.flood.At(x, y)) << x << "," << y << " limit " << limit;
                ASSERT_EQ(fast.WalkBack(Point(x, y)), reference.WalkBack(Point(x, y)));
                ASSERT_EQ(fast.ActBack(Point(x, y)), reference.ActBack(Point(x, y)));
            }
    }
}

// Fields of random costs from free steps to the dearest a cell can have, with walls, targets and
// constructions: the distance-ordered flood gives the grids of the straightforward one, taking
// the neighbours of a cell eight at once or one at a time.
TEST_F(PlannerTest, FastFloodMatchesTheStraightforwardOneOnRandomFields) {
    Hero* hero = AddHero(ai, Point(16, 16));
    AddCastle(Point(22, 9), 1)->Garrison().SetSlot(0, 0, 5);
    AddOwnCnst(Point(6, 24), -1);
    AddGuard(Point(18, 18), 0, 3);
    AddPile(Point(13, 15), 2, 3);
    // Cheap fields with free steps, mixed ones, and dear ones whose steps span most of the
    // distances a flood keeps apart; with and without pathfinding.
    const std::vector<std::vector<i8>> fields = {
        {-1, 0, 0, 1}, {-1, 0, 0, 1}, {-1, 0, 1, 5, 8, 12, 40, 100, 127}, {-1, 60, 100, 127}, {-1, 60, 100, 127}};
    u32 h = 99;
    for (int field = 0; field < static_cast<int>(fields.size()); ++field) {
        const std::vector<i8>& kinds = fields[static_cast<size_t>(field)];
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                h = h * 1103515245u + 12345u;
                world().SetTerrainCost(x, y, kinds[(h >> 16) % kinds.size()]);
            }
        world().SetTerrainCost(16, 16, 8);
        for (int limit : {0, 7, 190, 600, 2500}) {
            HeroPlanner fast(TheTestCore, hero, &ai->GetDangerMap()), narrow(TheTestCore, hero, &ai->GetDangerMap()),
                reference(TheTestCore, hero, &ai->GetDangerMap());
            fast.Flood(hero->Cell(), 500, (field % 2) * 40, 0, limit);
            {
                PlannerFormsGuard forms(narrow.Forms(), PlannerForms{false, true});
                narrow.Flood(hero->Cell(), 500, (field % 2) * 40, 0, limit);
            }
            {
                PlannerFormsGuard forms(reference.Forms(), kReferenceForms);
                reference.Flood(hero->Cell(), 500, (field % 2) * 40, 0, limit);
            }
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    ASSERT_EQ(fast.flood.At(x, y), reference.flood.At(x, y))
                        << x << "," << y << " field " << field << " limit " << limit;
                    ASSERT_EQ(narrow.flood.At(x, y), reference.flood.At(x, y))
                        << x << "," << y << " field " << field << " limit " << limit;
                }
            // The fast flood builds only the steps words, around what it reached; read back, they
            // are the straightforward flood's cells.
            i32 x0 = 0, y0 = 0, x1 = -1, y1 = -1;
            fast.ReachBox(&x0, &y0, &x1, &y1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    ASSERT_EQ(fast.CostAt(x, y), reference.cost.At(x, y)) << x << "," << y << " field " << field;
                    ASSERT_EQ(fast.MaskAt(x, y), reference.masks.At(x, y)) << x << "," << y << " field " << field;
                    ASSERT_EQ(fast.TargetAt(x, y), reference.targets.At(x, y)) << x << "," << y << " field " << field;
                }
        }
    }
}

// A map on which the fast flood grows its built box many times, one or two sides at a time,
// over cells that a flood of the same grids on far cheaper ground built before: the cells it
// expands eight neighbours at once must have them all built for this flood.
class PlannerLargeMapTest : public PlannerTest {
protected:
    Point MapSize() const override { return Point(72, 60); }
};

TEST_F(PlannerLargeMapTest, FastFloodMatchesTheStraightforwardOneAsItsBoxGrows) {
    Hero* hero = AddHero(ai, Point(36, 30));
    AddGuard(Point(40, 31), 0, 3);
    AddPile(Point(30, 26), 2, 3);
    AddOwnCnst(Point(15, 45), -1);
    const i8 kinds[] = {-1, 1, 4, 6, 10, 10, 10, 25, 60};
    u32 h = 31;
    std::vector<i8> ground(72 * 60);
    for (int field = 0; field < 3; ++field) {
        for (i8& c : ground) {
            h = h * 1103515245u + 12345u;
            c = kinds[(h >> 16) % sizeof(kinds)];
        }
        ground[30 * 72 + 36] = 8;
        for (const Point origin : {Point(36, 30), Point(35, 30), Point(5, 52), Point(68, 3), Point(50, 16)}) {
            for (int limit : {90, 250}) {
                HeroPlanner fast(TheTestCore, hero, &ai->GetDangerMap()),
                    reference(TheTestCore, hero, &ai->GetDangerMap());
                world().FillTerrainCosts(1);
                fast.Flood(origin, 500, field * 30, 0, 2000);
                world().SetTerrainCosts(ground.data());
                fast.Flood(origin, 500, field * 30, 0, limit);
                {
                    PlannerFormsGuard forms(reference.Forms(), kReferenceForms);
                    reference.Flood(origin, 500, field * 30, 0, limit);
                }
                for (int y = 0; y < 60; ++y)
                    for (int x = 0; x < 72; ++x)
                        ASSERT_EQ(fast.flood.At(x, y), reference.flood.At(x, y))
                            << x << "," << y << " field " << field << " from " << origin.x << "," << origin.y
                            << " limit " << limit;
            }
        }
    }
}

// Planners made one after another take on the grids and bucket queue of those gone, and one
// planner floods again and again: each flood matches a straightforward one of its own whatever
// the floods before it left behind. Free steps put a whole field into one bucket; steps of 1
// put a ring of cells, longer at every distance, into each of the buckets in turn while the
// next fills; dear even ground leaves most buckets empty; a flood ended early leaves cells
// waiting.
TEST_F(PlannerLargeMapTest, FloodsAfterOthersMatchTheStraightforwardOne) {
    Hero* hero = AddHero(ai, Point(36, 30));
    AddGuard(Point(40, 31), 0, 3);
    AddPile(Point(30, 26), 2, 3);
    std::vector<i8> random(72 * 60);
    u32 h = 5;
    for (i8& c : random) {
        h = h * 1103515245u + 12345u;
        c = static_cast<i8>((h >> 16) % 11 == 0 ? -1 : (h >> 16) % 40);
    }
    struct Ends : FloodWatch {
        i32 at;
        explicit Ends(i32 distance) : at(distance) {}
        bool Settled(i32 distance) override { return distance >= at; }
    };
    enum Ground { kFree, kOne, kDear, kRandom };
    const struct {
        Ground ground;
        Point origin;
        int limit;
        int endsAt;  // the distance a watch ends the flood at; -1 none
        bool samePlanner;
    } floods[] = {
        {kFree, Point(36, 30), 2000, -1, false}, {kOne, Point(36, 30), 2000, -1, false},
        {kDear, Point(36, 30), 3000, -1, false}, {kRandom, Point(5, 52), 900, -1, false},
        {kOne, Point(68, 3), 3000, 40, false},   {kRandom, Point(36, 30), 900, -1, false},
        {kFree, Point(50, 16), 50, 0, true},     {kDear, Point(50, 16), 3000, -1, true},
        {kRandom, Point(35, 30), 600, 90, true}, {kRandom, Point(35, 30), 600, -1, true},
        {kOne, Point(10, 40), 30, -1, true},     {kFree, Point(1, 1), 0, -1, false},
        {kOne, Point(71, 59), 2500, -1, false},
    };
    std::unique_ptr<HeroPlanner> fast;
    for (size_t i = 0; i < sizeof(floods) / sizeof(floods[0]); ++i) {
        const auto& f = floods[i];
        if (f.ground == kRandom)
            world().SetTerrainCosts(random.data());
        else
            world().FillTerrainCosts(f.ground == kFree ? 0 : f.ground == kOne ? 1 : 100);
        if (!f.samePlanner) {
            fast.reset();
            fast = std::make_unique<HeroPlanner>(TheTestCore, hero, &ai->GetDangerMap());
        }
        Ends ends(f.endsAt);
        fast->Flood(f.origin, 500, 0, 0, f.limit, f.endsAt >= 0 ? &ends : nullptr);
        if (f.endsAt >= 0) continue;
        HeroPlanner reference(TheTestCore, hero, &ai->GetDangerMap());
        {
            PlannerFormsGuard forms(reference.Forms(), kReferenceForms);
            reference.Flood(f.origin, 500, 0, 0, f.limit);
        }
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 72; ++x)
                ASSERT_EQ(fast->flood.At(x, y), reference.flood.At(x, y)) << x << "," << y << " flood " << i;
    }
}

// The cost, mask and target cells the fast form builds are those of the straightforward one:
// every cost byte under every pathfinding, objects alone, in runs and at the row ends.
TEST_F(PlannerTest, FastCostCellsMatchTheStraightforwardOnes) {
    Hero* hero = AddHero(ai, Point(16, 16));
    u32 h = 7;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            h = h * 1103515245u + 12345u;
            world().SetTerrainCost(x, y, static_cast<i8>(h >> 16));
        }
    for (int x = 0; x < 32; x += 3) AddPile(Point(x, 2), 1, 5);
    for (int x = 10; x < 16; ++x) AddGuard(Point(x, 5), 0, x % 3 == 0 ? 400 : 1);
    for (int y = 0; y < 32; y += 5) AddPile(Point(31, y), 0, 3), AddPile(Point(0, y + 1), 0, 3);
    AddCastle(Point(22, 9), 1)->Garrison().SetSlot(0, 0, 5);
    AddOwnCnst(Point(6, 24), -1);
    AddVisCnst(Point(26, 20));
    AddHero(enemy, Point(4, 12), 0, 2);
    AddHero(ai, Point(5, 12));
    for (int pf = 0; pf <= 100; ++pf) {
        HeroPlanner fast(TheTestCore, hero, &ai->GetDangerMap()), reference(TheTestCore, hero, &ai->GetDangerMap());
        fast.BuildCostGrid(hero->Cell(), 500, pf, 0);
        {
            PlannerFormsGuard forms(reference.Forms(), kReferenceForms);
            reference.BuildCostGrid(hero->Cell(), 500, pf, 0);
        }
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(fast.cost.At(x, y), reference.cost.At(x, y)) << x << "," << y << " pathfinding " << pf;
                ASSERT_EQ(fast.masks.At(x, y), reference.masks.At(x, y)) << x << "," << y;
                ASSERT_EQ(fast.targets.At(x, y), reference.targets.At(x, y)) << x << "," << y;
                // The steps words hold the same cells, blocked ones too.
                for (const PlannerGrids* grids :
                     {static_cast<const PlannerGrids*>(&fast), static_cast<const PlannerGrids*>(&reference)}) {
                    ASSERT_EQ(grids->CostAt(x, y), reference.cost.At(x, y)) << x << "," << y << " pathfinding " << pf;
                    ASSERT_EQ(grids->MaskAt(x, y), reference.masks.At(x, y)) << x << "," << y;
                    ASSERT_EQ(grids->TargetAt(x, y), reference.targets.At(x, y)) << x << "," << y;
                }
            }
    }
}

// A flood and the box of what it read, which a kept flood's checks cover: after every kind of
// change near the flood and far from it, the flood is a new one's, and the box holds every cell
// it wrote and every cell a route goes on from with the neighbours it read from there.
TEST_F(PlannerTest, FloodReadBoxHoldsWhatItRead) {
    Hero* hero = AddHero(ai, Point(10, 10));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) world().SetTerrainCost(x, y, static_cast<i8>(6 + (x * 3 + y) % 7));
    MapGuard* guard = AddGuard(Point(13, 11), 0, 3);
    u32 strength = 500;
    i32 limit = 60;
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { world().SetTerrainCost(30, 30, -1); },  // far beyond the flood
        [&] { world().SetTerrainCost(11, 11, 14); },
        [&] { guard->stack.count = 400; },  // now too strong to pass
        [&] { AddPile(Point(9, 12), 1, 5); },
        // A cell east of the flood's eastmost column, beyond its reach, made cheap enough to
        // be reached.
        [&] {
            HeroPlanner probe(TheTestCore, hero, &ai->GetDangerMap());
            probe.Flood(hero->Cell(), strength, 20, 0, limit);
            int east = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (probe.WalkAt(x, y) != FloodCell::kUnreached) east = std::max(east, x);
            ASSERT_LT(east, 31);
            for (int y = 0; y < 32; ++y)
                if (probe.WalkAt(east, y) < static_cast<u32>(limit)) {
                    world().SetTerrainCost(east + 1, y, 1);
                    return;
                }
        },
        [&] { strength = 10; },
        [&] { limit = 200; },
        [&] { world().MoveHero(hero->Cell(), Point(8, 8)); },
        [] {},
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        HeroPlanner read(TheTestCore, hero, &ai->GetDangerMap()), fresh(TheTestCore, hero, &ai->GetDangerMap());
        i32 x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        read.FloodReading(hero->Cell(), strength, 20, 0, limit, &x0, &y0, &x1, &y1);
        fresh.Flood(hero->Cell(), strength, 20, 0, limit);
        auto inside = [&](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
        ASSERT_TRUE(inside(hero->Cell().x, hero->Cell().y)) << "change " << i;
        i32 rx0 = 0, ry0 = 0, rx1 = -1, ry1 = -1;
        read.ReachBox(&rx0, &ry0, &rx1, &ry1);
        ASSERT_TRUE(rx0 == x0 && ry0 == y0 && rx1 == x1 && ry1 == y1) << "change " << i;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(read.flood.At(x, y), fresh.flood.At(x, y)) << x << "," << y << " change " << i;
                if (!inside(x, y)) {
                    ASSERT_EQ(read.flood.At(x, y), FloodCell::kFresh) << x << "," << y << " change " << i;
                }
                if (fresh.WalkAt(x, y) == FloodCell::kUnreached || (fresh.TargetAt(x, y) & kEntryOnly)) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (x + dx >= 0 && x + dx < 32 && y + dy >= 0 && y + dy < 32) {
                            ASSERT_TRUE(inside(x + dx, y + dy)) << x + dx << "," << y + dy << " change " << i;
                        }
            }
    }
}

// The danger map keeps each enemy's reached cells while nothing its flood read has changed:
// after every kind of change near the enemies' floods (and none), its marks are those of new
// floods of every enemy, the strongest marked, ties to the first.
TEST_F(PlannerTest, KeptDangerFloodsMatchNewOnes) {
    u32 seed = 7;
    auto random = [&seed](u32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            world().SetTerrainCost(x, y, random(9) == 0 ? i8{-1} : static_cast<i8>(6 + random(20)));
    Hero* a = AddHero(enemy, Point(6, 6), 0, 20);
    Hero* b = AddHero(enemy, Point(20, 9), 0, 20);
    Hero* c = AddHero(enemy, Point(12, 22), 0, 40);
    Hero* own = AddHero(ai, Point(9, 8), 0, 10);
    MapGuard* guard = AddGuard(Point(8, 7), 0, 5);
    ResourceItem* pile = AddPile(Point(19, 11), 0, 100);
    Castle* castle = AddCastle(Point(14, 20), -1);
    OwnCnst* mine = AddOwnCnst(Point(22, 8), -1);
    VisCnst* site = AddVisCnst(Point(10, 24));
    const std::vector<std::function<void()>> changes = {
        [] {},
        [] {},
        [&] { guard->stack.count = 400; },
        [&] { guard->stack.count = 1; },
        [&] { pile->guards = ArmyOfPower(100000); },
        [&] { castle->Garrison() = ArmyOfPower(100000); },
        [&] { castle->SetOwner(1); },
        [&] { mine->Guards() = ArmyOfPower(100000); },
        [&] { mine->SetOwner(1); },
        [&] { site->Guards() = ArmyOfPower(100000); },
        [&] { own->GetArmy().SetSlot(0, 0, 1000); },
        [&] { world().MoveHero(own->Cell(), Point(18, 10)); },
        [&] { a->GetArmy().SetSlot(0, 0, 1000); },
        [&] { world().SetTerrainCost(7, 7, -1); },
        [&] { world().SetTerrainCost(30, 1, 50); },
        [&] { world().MoveHero(b->Cell(), Point(21, 9)); },
        [&] { AddPile(Point(13, 21), 1, 5); },
        [&] { world().RemoveMapGuard(guard); },
        [&] {
            world().MoveHero(c->Cell(), Point(mine->x, mine->y));
            c->objectUnder = mine;
        },
        [&] { c->objectUnder = nullptr; },
        [] {},
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        ai->UpdateDangerMap();
        const DangerMap& map = ai->GetDangerMap();
        const std::vector<u8> expected = MarksOfFreshFloods(map);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(map.Cells().At(x, y), expected[static_cast<size_t>(y * 32 + x)])
                    << x << "," << y << " change " << i;
    }
}

// The computer players of a world share their caches from their making, before either plans;
// the players of the next world start with caches of their own, the old ones gone with theirs.
TEST_F(PlannerTest, TheComputerPlayersOfAWorldShareCachesFromTheirMaking) {
    AIPlayer* other = ObjectAs<AIPlayer>(enemy);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->SharedPlanning(), ai->SharedPlanning());
    const std::weak_ptr<PlannerCaches> before = ai->SharedPlanning();
    world().Clear();
    MakeMap(32, 32);
    AIPlayer* next = ObjectAs<AIPlayer>(AddPlayer(0, PlayerKind::Computer));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(before.expired());
    AIPlayer* second = ObjectAs<AIPlayer>(AddPlayer(1, PlayerKind::Computer));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->SharedPlanning(), next->SharedPlanning());
    ai = next;
    enemy = second;
}

// Two computer players of one world share their planner caches: each map, made from floods the
// other player's map may have kept, marks what floods with caches of their own mark, as the
// heroes move and fight around each other.
TEST_F(PlannerTest, PlayersSharingCachesMapAsFloodsOfTheirOwn) {
    AIPlayer* other = ObjectAs<AIPlayer>(enemy);
    ASSERT_NE(other, nullptr);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) world().SetTerrainCost(x, y, static_cast<i8>(5 + (x * 7 + y * 3) % 11));
    Hero* a = AddHero(enemy, Point(6, 6), 0, 20);
    Hero* b = AddHero(enemy, Point(20, 9), 0, 40);
    Hero* c = AddHero(ai, Point(9, 8), 0, 10);
    Hero* d = AddHero(ai, Point(25, 25), 0, 30);
    a->Base()[Stat::PathfindingPercent] = 40;
    AddGuard(Point(8, 7), 0, 5);
    AddPile(Point(19, 11), 0, 100);
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { world().MoveHero(c->Cell(), Point(18, 10)); },
        [&] { b->GetArmy().SetSlot(0, 0, 1000); },
        [&] { world().MoveHero(a->Cell(), Point(24, 22)); },
        [&] { world().SetTerrainCost(23, 22, -1); },
        [&] { d->GetArmy().SetSlot(0, 0, 5); },
        [] {},
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        for (AIPlayer* player : {other, ai, other}) {
            player->UpdateDangerMap();
            const DangerMap& map = player->GetDangerMap();
            // Floods of planner grids with caches of their own.
            const std::vector<u8> expected = MarksOfFreshFloods(map);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    ASSERT_EQ(map.Cells().At(x, y), expected[static_cast<size_t>(y * 32 + x)])
                        << x << "," << y << " change " << i << " player " << player->ColourId();
        }
        EXPECT_EQ(other->SharedPlanning(), ai->SharedPlanning());
    }
}

// Planners hand their grids on to the next: one made after floods of every reach, fast and
// straightforward, starts with every flood cell fresh, as a planner with new grids does.
TEST_F(PlannerTest, APlannerMadeAfterOthersStartsFresh) {
    Hero* hero = AddHero(ai, Point(10, 10));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) world().SetTerrainCost(x, y, static_cast<i8>(4 + (x * y) % 5));
    for (int limit : {30, 100000}) {
        for (bool reference : {false, true}) {
            {
                HeroPlanner used(TheTestCore, hero, &ai->GetDangerMap());
                PlannerFormsGuard forms(used.Forms(), PlannerForms{reference, false});
                used.Flood(Point(3 + limit % 7, 20), 500, 0, 0, limit);
            }
            HeroPlanner next(TheTestCore, hero, &ai->GetDangerMap());
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    ASSERT_EQ(next.flood.At(x, y), FloodCell::kFresh) << x << "," << y << " limit " << limit;
        }
    }
}

// The least ground cost is the cheapest open cell's after pathfinding takes pf % of what a cost
// has above 8; 127 when every cell is blocked. One set of caches answers for ground after
// ground, then for a larger map, whose cost cells are the straightforward ones.
TEST_F(PlannerTest, LeastGroundCostIsTheCheapestCellsAfterPathfinding) {
    const struct {
        i8 fill;
        Point cell;  // of the other cost
        i8 other;
        int pf;
        i32 least;
    } cases[] = {
        {8, Point(4, 4), 8, 0, 8},        {-1, Point(4, 4), -1, 0, 127},  {-1, Point(3, 3), 127, 50, 68},
        {-1, Point(31, 31), 127, 0, 127}, {20, Point(0, 0), 5, 100, 5},   {20, Point(31, 0), 12, 100, 8},
        {30, Point(5, 9), 0, 70, 0},      {60, Point(0, 31), -1, 25, 47}, {60, Point(0, 31), -1, 0, 60},
    };
    PlannerCaches caches;
    for (const auto& c : cases) {
        world().FillTerrainCosts(c.fill);
        world().SetTerrainCost(c.cell.x, c.cell.y, c.other);
        EXPECT_EQ(caches.LeastGroundCost(world(), c.pf), c.least) << int{c.fill} << " " << int{c.other} << " " << c.pf;
    }
    world().Clear();
    MakeMap(48, 40);
    ai = ObjectAs<AIPlayer>(AddPlayer(0, PlayerKind::Computer));
    enemy = AddPlayer(1, PlayerKind::Computer);
    ASSERT_NE(ai, nullptr);
    Hero* hero = AddHero(ai, Point(20, 20));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) world().SetTerrainCost(x, y, static_cast<i8>((x * 5 + y * 3) % 17 - 1));
    EXPECT_EQ(caches.LeastGroundCost(world(), 40), 0);
    PlannerGrids fast(world(), &caches), reference(world());
    fast.BuildCostGrid(hero->Cell(), 500, 40, 0);
    {
        PlannerFormsGuard forms(reference.Forms(), kReferenceForms);
        reference.BuildCostGrid(hero->Cell(), 500, 40, 0);
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            ASSERT_EQ(fast.cost.At(x, y), reference.cost.At(x, y)) << x << "," << y;
            ASSERT_EQ(fast.CostAt(x, y), reference.cost.At(x, y)) << x << "," << y;
            ASSERT_EQ(fast.MaskAt(x, y), reference.masks.At(x, y)) << x << "," << y;
        }
}

// What each kind of object makes of its cell for a flooding party of strength S, owner 0: a
// guard, a guarded pile or an enemy hero no stronger than S is a target on open ground, else it
// blocks; the party's own heroes and the hero at the flood's origin block; a castle (entered
// from the east or south), a mine or a site (from the east, south-east or south) costs 5 to
// enter, one whose guards are stronger than S blocks unless it is the party's; an enemy hero on
// a mine is a target entered as the mine is.
TEST_F(PlannerTest, WhatEachKindOfObjectMakesOfItsCell) {
    MapGuard* guard = AddGuard(Point(5, 5), 0, 3);
    const u32 guardPower = 3 * kCreatureInfo[0].power;
    ResourceItem* pile = AddPile(Point(7, 5), 0, 100);
    pile->guards = ArmyOfPower(400);
    ASSERT_EQ(pile->guards.Power(), 400);
    Hero* enemyHero = AddHero(enemy, Point(9, 5), 0, 4);
    const u32 enemyPower = static_cast<u32>(enemyHero->GetArmy().Power());
    Hero* ownHero = AddHero(ai, Point(11, 5), 0, 1);
    Castle* enemyCastle = AddCastle(Point(13, 10), 1);
    enemyCastle->Garrison() = ArmyOfPower(600);
    ASSERT_EQ(enemyCastle->Garrison().Power(), 600);
    Castle* ownCastle = AddCastle(Point(17, 10), 0);
    ownCastle->Garrison() = ArmyOfPower(600);
    OwnCnst* mine = AddOwnCnst(Point(21, 10), -1);
    mine->Guards() = ArmyOfPower(300);
    ASSERT_EQ(mine->Guards().Power(), 300);
    VisCnst* site = AddVisCnst(Point(25, 10));
    site->Guards() = ArmyOfPower(200);
    ASSERT_EQ(site->Guards().Power(), 200);
    OwnCnst* heldMine = AddOwnCnst(Point(21, 20), -1);
    Hero* onMine = AddHero(enemy, Point(20, 20), 0, 2);
    world().MoveHero(onMine->Cell(), Point(heldMine->x, heldMine->y));
    onMine->objectUnder = heldMine;
    const u32 onMinePower = static_cast<u32>(onMine->GetArmy().Power());
    const Point away(2, 28);
    const struct {
        const char* what;
        MapObject* object;
        u32 strength;
        bool atOrigin;
        i8 cost;
        u8 mask;
        u8 target;
    } cases[] = {
        {"guard", guard, guardPower, false, 8, 255, kTargetCell},
        {"stronger guard", guard, guardPower - 1, false, -1, 255, 0},
        {"pile", pile, 400, false, 8, 255, kTargetCell},
        {"better guarded pile", pile, 399, false, -1, 255, 0},
        {"enemy hero", enemyHero, enemyPower, false, 8, 255, kTargetCell},
        {"stronger enemy hero", enemyHero, enemyPower - 1, false, -1, 255, 0},
        {"the hero at the origin", enemyHero, 100000, true, -1, 255, 0},
        {"own hero", ownHero, 100000, false, -1, 255, 0},
        {"enemy castle", enemyCastle, 600, false, 5, 40, kEntryOnly},
        {"better garrisoned enemy castle", enemyCastle, 599, false, -1, 40, kEntryOnly},
        {"own castle", ownCastle, 0, false, 5, 40, kEntryOnly},
        {"mine", mine, 300, false, 5, 56, kEntryOnly},
        {"better guarded mine", mine, 299, false, -1, 56, kEntryOnly},
        {"site", site, 200, false, 5, 56, kEntryOnly},
        {"better guarded site", site, 199, false, -1, 56, kEntryOnly},
        {"enemy hero on a mine", onMine, onMinePower, false, 5, 56, kTargetCell},
        {"stronger enemy hero on a mine", onMine, onMinePower - 1, false, -1, 255, 0},
    };
    for (const auto& c : cases) {
        const Point origin = c.atOrigin ? Point(c.object->x, c.object->y) : away;
        const StepsWord word(PlannerGrids::ObjectStepsAt(world(), c.object, origin, c.strength, 0, 0));
        EXPECT_EQ(word.Cost(), c.cost) << c.what;
        EXPECT_EQ(word.Mask(), c.mask) << c.what;
        EXPECT_EQ(word.Target(), c.target) << c.what;
    }
}

// With S = 1000 the threshold is 750: a guard of exactly 750 is accepted, 751 is too strong.
TEST_F(PlannerTest, GuardThresholds) {
    Hero* hero = AddHero(ai, Point(10, 10));
    for (u32 power : {750u, 751u}) {
        OwnCnst* mine = AddOwnCnst(Point(13, 12), -1);
        mine->Guards() = ArmyOfPower(power);
        ASSERT_EQ(static_cast<u32>(mine->Guards().Power()), power);
        auto p = Planner(hero, hero->Cell(), 1000);
        p->Flood(hero->Cell(), 1000, 0, 0, 300);
        u32 index = 0;
        int result = 0;
        const std::string text = Traced([&] { result = p->EvaluateTarget(mine, &index, 0); });
        if (power == 750) {
            EXPECT_EQ(result, 0);
            EXPECT_NE(text.find("Accepted"), std::string::npos) << text;
        } else {
            EXPECT_EQ(result, 2);
            EXPECT_NE(text.find("Declined (guard is too strong)"), std::string::npos) << text;
        }
    }
}

TEST_F(PlannerTest, IndexesOfTargets) {
    Hero* hero = AddHero(ai, Point(10, 10));
    OwnCnst* owned = AddOwnCnst(Point(13, 10), 0);
    Castle* enemyCastle = AddCastle(Point(20, 10), 1);
    enemyCastle->Garrison().SetSlot(0, 0, 1);
    Castle* ownCastle = AddCastle(Point(10, 20), 0);
    Hero* inOpen = AddHero(enemy, Point(10, 14), 0, 1);
    Hero* inCastle = AddHero(enemy, Point(enemyCastle->x, enemyCastle->y), 0, 1);
    ResourceItem* gold = AddPile(Point(6, 10), 0, 500);
    ai->buildNeed[0] = 3000;

    auto p = Planner(hero, hero->Cell(), 1000);
    p->Flood(hero->Cell(), 1000, 0, 0, 300);
    u32 k = 0;
    std::string text = Traced([&] { EXPECT_EQ(p->EvaluateTarget(owned, &k, 0), 2); });
    EXPECT_NE(text.find("Declined (already captured)"), std::string::npos);
    text = Traced([&] { EXPECT_EQ(p->EvaluateTarget(ownCastle, &k, 0), 2); });
    EXPECT_NE(text.find("Declined (nothing to do)"), std::string::npos) << text;

    ASSERT_EQ(p->EvaluateTarget(gold, &k, 0), 0);
    EXPECT_EQ(k, p->InteractionAt(gold->x, gold->y) / 6);

    ASSERT_EQ(p->EvaluateTarget(inOpen, &k, 0), 0);
    EXPECT_EQ(k, p->InteractionAt(inOpen->x, inOpen->y) / 10);
    ASSERT_EQ(p->EvaluateTarget(inCastle, &k, 0), 0);
    EXPECT_EQ(k, p->InteractionAt(inCastle->x, inCastle->y) / 10 / 2);

    // Every reached distance counts as 100: an enemy castle anywhere in reach has Index 10.
    world().RemoveHero(inCastle, false);
    p->Flood(hero->Cell(), 1000, 0, 0, 300);
    ASSERT_EQ(p->EvaluateTarget(enemyCastle, &k, kFlatDistance), 0);
    EXPECT_EQ(k, 10u);
    text = Traced([&] { EXPECT_EQ(p->EvaluateTarget(hero, &k, kSkipOrigin), 2); });
    EXPECT_NE(text.find("Ignoring current location at (10,10)"), std::string::npos);
}

TEST_F(PlannerTest, OwnCastleUnderThreatIsDefendedWhateverItsDistance) {
    Hero* hero = AddHero(ai, Point(10, 10));
    Castle* own = AddCastle(Point(10, 16), 0);
    Hero* raider = AddHero(enemy, Point(10, 19), 5, 30);
    ai->UpdateDangerMap();
    ASSERT_EQ(ai->GetDangerMap().ThreatHeroAt(own->x, own->y), raider);
    auto p = Planner(hero, hero->Cell(), static_cast<u32>(raider->GetArmy().Power()) * 2);
    p->Flood(hero->Cell(), p->Strength(), 0, 0, 300);
    u32 k = 0;
    ASSERT_EQ(p->EvaluateTarget(own, &k, 0), 0);
    EXPECT_EQ(k, 1u);
    // The raider reaches the castle, so he is a danger actor: Index 0 when in the hero's reach.
    ASSERT_TRUE(ai->GetDangerMap().IsDangerActor(raider));
    ASSERT_EQ(p->EvaluateTarget(raider, &k, 0), 0);
    EXPECT_EQ(k, 0u);
}

TEST_F(PlannerTest, ExplorationRingOrder) {
    Hero* hero = AddHero(ai, Point(5, 5));
    Grid<i8> costs;
    costs.Resize(32, 32);
    costs.Fill(8);
    FogMap fog;
    ASSERT_TRUE(fog.Init(32, 32));
    ExploreSearch search(hero);
    search.fog = &fog;
    Array<Point> ring;
    ASSERT_TRUE(CollectRingCells(search, 1, ring, costs));
    const Point around[] = {{4, 4}, {4, 5}, {4, 6}, {5, 4}, {6, 4}, {6, 5}, {6, 6}, {5, 6}};
    ASSERT_EQ(ring.Count(), 8u);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ring[i], around[i]) << i;

    search.cell = Point(0, 0);
    ASSERT_TRUE(CollectRingCells(search, 1, ring, costs));
    const Point corner[] = {{1, 0}, {1, 1}, {0, 1}};
    ASSERT_EQ(ring.Count(), 3u);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ring[i], corner[i]) << i;

    // Objects (cost -2) and unexplored cells (-1) are no candidates.
    costs.At(1, 0) = -2;
    costs.At(1, 1) = -1;
    ASSERT_TRUE(CollectRingCells(search, 1, ring, costs));
    ASSERT_EQ(ring.Count(), 1u);
    EXPECT_EQ(ring[0], Point(0, 1));
}

TEST_F(PlannerTest, PathDumpListsTheStartTheEndAndEveryStep) {
    Path path(Point(2, 3));
    path.PushFront(5, 6, 14, PathStepKind::PickUp);
    path.PushFront(4, 5, 10, PathStepKind::Move);
    EXPECT_EQ(Traced([&] { path.DebugDump(); }),
              "\n\nDumping path (2, 3) -> (5, 6):\n"
              "\tStep to (4, 5) : cost:10\n"
              "\tStep to (5, 6) : cost:14\n"
              "-------------------------------\n\n");
    EXPECT_EQ(Traced([] { Path(Point(7, 8)).DebugDump(); }),
              "\n\nDumping path (7, 8) -> (7, 8):\n-------------------------------\n\n");
}

TEST_F(PlannerTest, DecisionTraceShowsTheRouteAndEndsOnlyWhereTheDecisionGoesOn) {
    // A pile in reach: the route to it is dumped, then the block ends.
    Hero* hero = AddHero(ai, Point(10, 10));
    AddPile(Point(13, 10), 1, 5);
    hero->Base()[Stat::Vision] = 8;
    ai->RecomputeVisibility();
    Array<MapObject*> known;
    PlanningOrder(ai->KnownObjects(), known);
    std::string text = Traced([&] { HeroPlanner(TheTestCore, hero, &ai->GetDangerMap()).DecideHero(known); });
    EXPECT_NE(text.find(">>> "), std::string::npos) << text;
    EXPECT_NE(text.find("\tSelect object at (13,10)\n\n\nDumping path (10, 10) -> (13, 10):\n"
                        "\tStep to (11, 10) : cost:8\n\tStep to (12, 10) : cost:8\n\tStep to (13, 10) : cost:"),
              std::string::npos)
        << text;
    const std::string end = "-------------------------------\n\n<<<\n";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
}

TEST_F(PlannerTest, AHeroWaitingInHisCastleShowsHisArmyAndNoEndLine) {
    // In an own castle under a threat as strong as his army with the garrison's, the hero waits:
    // his pooled army is dumped, and the block has no end line.
    Castle* own = AddCastle(Point(8, 8), 0);
    Hero* keeper = AddHero(ai, Point(own->x, own->y), 0, 0);
    keeper->GetArmy() = ArmyOfPower(600);
    own->Garrison() = ArmyOfPower(600);
    Hero* raider = AddHero(enemy, Point(8, 11), 0, 0);
    raider->GetArmy() = ArmyOfPower(1000);
    ai->UpdateDangerMap();
    ASSERT_EQ(ai->GetDangerMap().ThreatAt(own->x, own->y), 1000u);
    Array<MapObject*> known;
    PlanningOrder(ai->KnownObjects(), known);
    const std::string text =
        Traced([&] { EXPECT_EQ(HeroPlanner(TheTestCore, keeper, &ai->GetDangerMap()).DecideHero(known), 0); });
    EXPECT_NE(text.find("(In danger) : "), std::string::npos) << text;
    EXPECT_NE(text.find("\nArmy of "), std::string::npos) << text;
    EXPECT_NE(text.find("\n----------------------\n\tSlot 1: "), std::string::npos) << text;
    EXPECT_NE(text.find("Danger hero has army similar to ours, so, lets wait\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("<<<"), std::string::npos) << text;
}

TEST_F(PlannerTest, CastleValueSumsReachableTargets) {
    Hero* hero = AddHero(ai, Point(10, 10));
    AddPile(Point(14, 10), 1, 5);   // I / (0 + 3) with distance 100: Index 33
    AddOwnCnst(Point(10, 14), -1);  // W / 5: Index 20
    hero->Base()[Stat::Vision] = 8;
    ai->RecomputeVisibility();
    Array<MapObject*> known;
    PlanningOrder(ai->KnownObjects(), known);
    auto p = Planner(hero, Point(20, 20), 1000);
    Array<ScoredTarget> list;
    const i32 value = p->CastleValue(known, &list);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[0].key, 20);
    EXPECT_EQ(list[1].key, 33);
    EXPECT_EQ(value, 65536 / 20 + 65536 / 33);
}

// Seeded scenes of every kind of target, some guarded too strongly, some in danger, some out of
// reach: the scan that stops flooding once nothing farther can win chooses the target, Index and
// route the full scan chooses, at every limit.
class TargetScanTest : public AiWorld, public ::testing::WithParamInterface<u32> {
protected:
    u32 Next() {
        seed_ = seed_ * 1103515245u + 12345u;
        return seed_ >> 16;
    }
    Point FreeCell() {
        for (;;) {
            const Point c(static_cast<i32>(Next() % 32), static_cast<i32>(Next() % 32));
            if (world().TerrainCosts().At(c.x, c.y) >= 0 && !world().ObjectGrid().At(c.x, c.y)) return c;
        }
    }
    // Walls, two castles, the planned hero and every kind of target; the hero is returned.
    Hero* BuildScene(Array<MapObject*>& objects) {
        seed_ = GetParam();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                world().SetTerrainCost(x, y, static_cast<i8>(Next() % 10 == 0 ? -1 : 6 + Next() % 9));
        for (int i = 0; i < 2; ++i) {
            Castle* castle = AddCastle(Point(6 + 16 * i, 8 + 12 * i), static_cast<int>(Next() % 2));
            if (Next() % 2) castle->Garrison().SetSlot(0, 0, static_cast<i32>(1 + Next() % 8));
            objects.Append(castle);
        }
        Hero* hero = AddHero(ai, FreeCell(), 0, static_cast<int>(3 + Next() % 10));
        hero->movementPoints = static_cast<i32>(Next() % 4 * 90);
        for (int r = 0; r < Resources::kCount; ++r) ai->buildNeed[r] = static_cast<i32>(Next() % 4 * 1500);
        for (int i = 0; i < 14; ++i) objects.Append(AddPile(FreeCell(), static_cast<int>(Next() % 7), 5));
        for (int i = 0; i < 6; ++i)
            objects.Append(AddGuard(FreeCell(), static_cast<int>(Next() % 3), static_cast<int>(1 + Next() % 12)));
        for (int i = 0; i < 4; ++i) {
            const int owner = static_cast<int>(Next() % 3) - 1;
            objects.Append(AddOwnCnst(FreeCell(), owner, Next() % 2 ? static_cast<int>(Next() % 7) : -1));
        }
        for (int i = 0; i < 3; ++i) objects.Append(AddVisCnst(FreeCell(), Next() % 2 ? 3 : 2));
        for (int i = 0; i < 2; ++i)
            objects.Append(AddHero(enemy, FreeCell(), static_cast<int>(Next() % 3), static_cast<int>(1 + Next() % 20)));
        ai->UpdateDangerMap();
        return hero;
    }

    u32 seed_ = 0;
};

TEST_P(TargetScanTest, StoppedScanChoosesAsTheFullOne) {
    Array<MapObject*> objects;
    Hero* hero = BuildScene(objects);
    Array<MapObject*> known;
    PlanningOrder(objects, known);

    for (int limit : {0, 25, 120, 400, 5000}) {
        HeroPlanner fast(TheTestCore, hero, &ai->GetDangerMap()), reference(TheTestCore, hero, &ai->GetDangerMap());
        u32 fastIndex = 0, referenceIndex = 0;
        MapObject* fastChoice = fast.BestTarget(known, limit, 0, &fastIndex);
        MapObject* referenceChoice = nullptr;
        {
            PlannerFormsGuard forms(reference.Forms(), kReferenceForms);
            referenceChoice = reference.BestTarget(known, limit, 0, &referenceIndex);
        }
        ASSERT_EQ(fastChoice, referenceChoice) << "limit " << limit;
        ASSERT_EQ(fastIndex, referenceIndex) << "limit " << limit;
        if (!fastChoice) continue;
        Path a(hero->Cell()), b(hero->Cell());
        const Point target(fastChoice->x, fastChoice->y);
        EXPECT_EQ(fast.BuildPathTo(target, a), reference.BuildPathTo(target, b));
        ASSERT_EQ(a.StepCount(), b.StepCount()) << "limit " << limit;
        for (int i = 0; i < a.StepCount(); ++i) {
            EXPECT_EQ(a.StepAt(i).x, b.StepAt(i).x);
            EXPECT_EQ(a.StepAt(i).y, b.StepAt(i).y);
            EXPECT_EQ(a.StepAt(i).cost, b.StepAt(i).cost);
        }
    }
}

// A scan told that targets above an Index are of no use: the full scan's choice when its
// Index is at most that, nothing otherwise.
TEST_P(TargetScanTest, ScanWithACapChoosesAsTheFullOneUpToTheCap) {
    Array<MapObject*> objects;
    Hero* hero = BuildScene(objects);
    Array<MapObject*> known;
    PlanningOrder(objects, known);
    int compared = 0;
    for (int limit : {25, 120, 400, 5000}) {
        u32 referenceIndex = 0;
        MapObject* referenceChoice = nullptr;
        std::unique_ptr<HeroPlanner> reference;
        {
            PlannerFormsGuard forms(ai->Planning().forms, kReferenceForms);
            reference = std::make_unique<HeroPlanner>(TheTestCore, hero, &ai->GetDangerMap());
            referenceChoice = reference->BestTarget(known, limit, 0, &referenceIndex);
        }
        if (!referenceChoice) continue;
        ++compared;
        for (u32 cap : {0u, referenceIndex - 1, referenceIndex, referenceIndex + 1, 3 * referenceIndex + 7}) {
            if (cap > referenceIndex + 1000u) continue;  // one below an Index of 0
            HeroPlanner fast(TheTestCore, hero, &ai->GetDangerMap());
            u32 fastIndex = 0;
            MapObject* fastChoice = fast.BestTarget(known, limit, 0, &fastIndex, 0, cap);
            if (referenceIndex > cap) {
                EXPECT_EQ(fastChoice, nullptr) << "limit " << limit << " cap " << cap;
                EXPECT_EQ(fastIndex, 0xFFFFu);
                continue;
            }
            ASSERT_EQ(fastChoice, referenceChoice) << "limit " << limit << " cap " << cap;
            EXPECT_EQ(fastIndex, referenceIndex);
            Path a(hero->Cell()), b(hero->Cell());
            const Point target(fastChoice->x, fastChoice->y);
            EXPECT_EQ(fast.BuildPathTo(target, a), reference->BuildPathTo(target, b));
            EXPECT_EQ(a.TotalCost(), b.TotalCost());
            ASSERT_EQ(a.StepCount(), b.StepCount());
        }
    }
    EXPECT_GT(compared, 0);
}

// A one-day scan whose flood reaches on for the six-day scan, and the six-day scan going on
// from it, choose as two full scans do.
TEST_P(TargetScanTest, WiderScanGoingOnFromTheNarrowerOneChoosesAsAFullScan) {
    seed_ = GetParam() + 100;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            world().SetTerrainCost(x, y, static_cast<i8>(Next() % 8 == 0 ? -1 : 6 + Next() % 9));
    Hero* hero = AddHero(ai, FreeCell(), 0, static_cast<int>(3 + Next() % 10));
    hero->movementPoints = static_cast<i32>(Next() % 3 * 60);
    Array<MapObject*> objects;
    for (int i = 0; i < 10; ++i) objects.Append(AddPile(FreeCell(), static_cast<int>(Next() % 7), 5));
    for (int i = 0; i < 5; ++i)
        objects.Append(AddGuard(FreeCell(), static_cast<int>(Next() % 3), static_cast<int>(1 + Next() % 12)));
    for (int i = 0; i < 3; ++i) objects.Append(AddOwnCnst(FreeCell(), static_cast<int>(Next() % 3) - 1));
    Array<MapObject*> known;
    PlanningOrder(objects, known);
    const struct { int narrow, wide; } pairs[] = {{0, 60}, {20, 90}, {60, 400}, {150, 5000}};
    for (const auto& pair : pairs) {
        HeroPlanner fast(TheTestCore, hero, &ai->GetDangerMap());
        u32 fastNarrow = 0, fastWide = 0, referenceNarrow = 0, referenceWide = 0;
        MapObject* narrow = fast.BestTarget(known, pair.narrow, 0, &fastNarrow, pair.wide);
        MapObject* wide = fast.BestTarget(known, pair.wide, 0, &fastWide);
        Path a(hero->Cell());
        if (wide) fast.BuildPathTo(Point(wide->x, wide->y), a);
        Path b(hero->Cell());
        {
            PlannerFormsGuard forms(ai->Planning().forms, kReferenceForms);
            HeroPlanner reference(TheTestCore, hero, &ai->GetDangerMap());
            EXPECT_EQ(narrow, reference.BestTarget(known, pair.narrow, 0, &referenceNarrow)) << pair.narrow;
            EXPECT_EQ(fastNarrow, referenceNarrow) << pair.narrow;
            EXPECT_EQ(wide, reference.BestTarget(known, pair.wide, 0, &referenceWide)) << pair.wide;
            EXPECT_EQ(fastWide, referenceWide) << pair.wide;
            if (wide) reference.BuildPathTo(Point(wide->x, wide->y), b);
        }
        ASSERT_EQ(a.StepCount(), b.StepCount()) << pair.wide;
        for (int i = 0; i < a.StepCount(); ++i) {
            EXPECT_EQ(a.StepAt(i).x, b.StepAt(i).x);
            EXPECT_EQ(a.StepAt(i).y, b.StepAt(i).y);
        }
    }
}

// A castle's value for the hero, from his cell and from each castle: the flood that ends once
// every object that could count is reached sums the same targets in the same order.
TEST_P(TargetScanTest, CastleValueFromAShortFloodMatchesTheFullOne) {
    Array<MapObject*> objects;
    Hero* hero = BuildScene(objects);
    Array<MapObject*> known;
    PlanningOrder(objects, known);
    Array<Point> origins;
    origins.Append(hero->Cell());
    for (MapObject* object : objects)
        if (ObjectAs<Castle>(object)) origins.Append(Point(object->x, object->y));
    for (const Point& origin : origins) {
        for (u32 strength : {0u, 60u, 1000u, 100000u}) {
            auto fast = std::make_unique<HeroPlanner>(TheTestCore, hero, &ai->GetDangerMap(), ai, origin, strength);
            Array<ScoredTarget> fastList, referenceList;
            const i32 fastValue = fast->CastleValue(known, &fastList);
            i32 referenceValue = 0;
            {
                PlannerFormsGuard forms(ai->Planning().forms, kReferenceForms);
                auto reference =
                    std::make_unique<HeroPlanner>(TheTestCore, hero, &ai->GetDangerMap(), ai, origin, strength);
                referenceValue = reference->CastleValue(known, &referenceList);
            }
            EXPECT_EQ(fastValue, referenceValue) << origin.x << "," << origin.y << " strength " << strength;
            ASSERT_EQ(fastList.Count(), referenceList.Count());
            for (u32 i = 0; i < fastList.Count(); ++i) {
                EXPECT_EQ(fastList[i].key, referenceList[i].key);
                EXPECT_EQ(fastList[i].value, referenceList[i].value);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TargetScanTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

// A long map whose far objects lie beyond what a flood of the limit can reach on the cheapest
// ground: the scans that leave them out choose, value and route as the full ones, on dear
// ground first and then on ground far cheaper than a construction (the least ground cost
// follows the new ground).
class FarTargetTest : public AiWorld, public ::testing::WithParamInterface<u32> {
protected:
    Point MapSize() const override { return Point(120, 12); }
    u32 Next() {
        seed_ = seed_ * 1103515245u + 12345u;
        return seed_ >> 16;
    }
    Point FreeCell() {
        for (;;) {
            const Point c(static_cast<i32>(Next() % 120), static_cast<i32>(Next() % 12));
            if (world().TerrainCosts().At(c.x, c.y) >= 0 && !world().ObjectGrid().At(c.x, c.y)) return c;
        }
    }
    u32 seed_ = 0;
};

TEST_P(FarTargetTest, ScansLeavingOutTheUnreachableChooseAsTheFullOnes) {
    seed_ = GetParam();
    const struct { i8 low, spread; } grounds[] = {{6, 9}, {1, 3}};
    for (const auto& ground : grounds) {
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 120; ++x)
                world().SetTerrainCost(
                    x, y,
                    static_cast<i8>(Next() % 12 == 0 ? -1 : ground.low + static_cast<i8>(Next() % ground.spread)));
        // The first ground's objects stay where they stand on the second.
        Array<MapObject*> objects;
        Hero* hero = AddHero(ai, FreeCell(), 0, static_cast<int>(3 + Next() % 10));
        hero->movementPoints = static_cast<i32>(Next() % 3 * 60);
        for (int i = 0; i < 24; ++i) objects.Append(AddPile(FreeCell(), static_cast<int>(Next() % 7), 5));
        for (int i = 0; i < 6; ++i)
            objects.Append(AddGuard(FreeCell(), static_cast<int>(Next() % 3), static_cast<int>(1 + Next() % 12)));
        for (int i = 0; i < 4; ++i) objects.Append(AddOwnCnst(FreeCell(), static_cast<int>(Next() % 3) - 1));
        Array<MapObject*> known;
        PlanningOrder(objects, known);
        for (int limit : {20, 90, 300, 800}) {
            HeroPlanner fast(TheTestCore, hero, &ai->GetDangerMap()), reference(TheTestCore, hero, &ai->GetDangerMap());
            u32 fastIndex = 0, referenceIndex = 0;
            MapObject* fastChoice = fast.BestTarget(known, limit, 0, &fastIndex);
            MapObject* referenceChoice = nullptr;
            {
                PlannerFormsGuard forms(reference.Forms(), kReferenceForms);
                referenceChoice = reference.BestTarget(known, limit, 0, &referenceIndex);
            }
            ASSERT_EQ(fastChoice, referenceChoice) << "ground " << int(ground.low) << " limit " << limit;
            ASSERT_EQ(fastIndex, referenceIndex);
            if (fastChoice) {
                Path a(hero->Cell()), b(hero->Cell());
                const Point target(fastChoice->x, fastChoice->y);
                EXPECT_EQ(fast.BuildPathTo(target, a), reference.BuildPathTo(target, b));
                EXPECT_EQ(a.TotalCost(), b.TotalCost());
            }
        }
        for (const Point origin : {hero->Cell(), Point(2, 6), Point(60, 5), Point(117, 6)}) {
            auto fast = std::make_unique<HeroPlanner>(TheTestCore, hero, &ai->GetDangerMap(), ai, origin, 1000u);
            Array<ScoredTarget> fastList, referenceList;
            const i32 fastValue = fast->CastleValue(known, &fastList);
            i32 referenceValue = 0;
            {
                PlannerFormsGuard forms(ai->Planning().forms, kReferenceForms);
                auto reference =
                    std::make_unique<HeroPlanner>(TheTestCore, hero, &ai->GetDangerMap(), ai, origin, 1000u);
                referenceValue = reference->CastleValue(known, &referenceList);
            }
            EXPECT_EQ(fastValue, referenceValue) << origin.x << "," << origin.y;
            ASSERT_EQ(fastList.Count(), referenceList.Count());
            for (u32 i = 0; i < fastList.Count(); ++i) EXPECT_EQ(fastList[i].value, referenceList[i].value);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FarTargetTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// A construction reached along a corridor of the map's cheapest ground, straight or diagonal,
// from further and further away, against piles at many distances around it: the scan that
// leaves out what cannot be reached in time chooses as the full one (a bound only a little too
// high, straight or on diagonals, would pass the construction over).
TEST_F(PlannerTest, TargetAtItsLeastPossibleDistanceIsNotPassedOver) {
    // Entered from the east: the corridor ends at its east neighbour (5, 5).
    OwnCnst* site = AddOwnCnst(Point(4, 5), -1);
    Hero* hero = AddHero(ai, Point(6, 5));
    hero->movementPoints = 0;
    int compared = 0;
    for (const bool diagonal : {false, true}) {
        // The corridor from (5, 5) east or south-east; the ground beside it dearer.
        // Walls around the part of the map the test uses keep the full scan's flood small.
        auto onCorridor = [&](int x, int y) { return x >= 5 && (diagonal ? y - 5 == x - 5 : y == 5); };
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                world().SetTerrainCost(x, y, static_cast<i8>(x < 4 || y < 4 || x > 22 ? -1 : onCorridor(x, y) ? 6 : 7));
        for (int steps = 5; steps <= 13; steps += 4) {
            const Point from = hero->Cell();
            hero->x = 5 + steps;
            hero->y = diagonal ? 5 + steps : 5;
            world().MoveHero(from, hero->Cell());
            // Piles below the hero and to his right, at distances a step or two apart.
            for (int pileAt = 0; pileAt < 24; ++pileAt) {
                ResourceItem* pile = AddPile(Point(hero->x + pileAt % 3, hero->y + 2 + pileAt / 3), 0, 5);
                Array<MapObject*> objects, known;
                objects.Append(site);
                objects.Append(pile);
                PlanningOrder(objects, known);
                HeroPlanner fast(TheTestCore, hero, &ai->GetDangerMap()),
                    reference(TheTestCore, hero, &ai->GetDangerMap());
                u32 fastIndex = 0, referenceIndex = 0;
                MapObject* fastChoice = fast.BestTarget(known, 1000, 0, &fastIndex);
                MapObject* referenceChoice = nullptr;
                {
                    PlannerFormsGuard forms(reference.Forms(), kReferenceForms);
                    referenceChoice = reference.BestTarget(known, 1000, 0, &referenceIndex);
                }
                // Six a step along the corridor, nine a diagonal one, and five onto the site.
                ASSERT_EQ(reference.WalkAt(4, 5), static_cast<u32>(steps * (diagonal ? 9 : 6) + 5));
                EXPECT_EQ(fastChoice, referenceChoice)
                    << (diagonal ? "diagonal, " : "") << steps << " steps, pile " << pileAt;
                EXPECT_EQ(fastIndex, referenceIndex)
                    << (diagonal ? "diagonal, " : "") << steps << " steps, pile " << pileAt;
                compared += referenceChoice == site;
                world().RemoveMapItem(pile);
            }
        }
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
