/*
 * Runs the battle pathfinder on single units without a battle. A unit carries its own grid of cell
 * codes and its reach table; a flood reads the grid, the unit's cell, facing and speed, then fills
 * the table and leaves marks in the grid. The fast flood is held against the plain one by giving
 * twin units the same input and comparing both results byte for byte. The remaining tests read
 * step counts from the table or go on from a finished flood to build a path, clip a target or
 * update the reach.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "combat/battle_actions.h"
#include "combat/hex_pathfinder.h"
#include "support/combat/battle_harness.h"
#include "support/world/test_core.h"

namespace {

// One unit of a single creature, set down by hand. The unit keeps a bare pointer to its side, so
// the side is declared first: members are destroyed in reverse order and the unit goes before it.
struct Scene {
    std::unique_ptr<PlainBattleSide> side;
    std::unique_ptr<BattleUnit> unit;
    Scene(int creature, int facing, Point cell) {
        side.reset(new PlainBattleSide(TheTestCore, 0, Army(), StatBlock()));
        unit.reset(new BattleUnit(CreatureStack(creature, 1), 0, side.get(), nullptr, WorldRandom()));
        unit->facing = facing;
        unit->cell = cell;
    }
};

// Fills every cell from one draw of 0 to 99 against rising limits: 12 % blocked, 6 % own units, 6
// % enemies and, with a moat, 8 % moat and 2 % gates. The rest is free. The unit's own cells are
// overwritten as well, so callers must free them afterwards.
void RandomField(RandomSeed& rng, BattleGrid& grid, bool moat) {
    for (i32 y = 0; y < kBattleRows; ++y) {
        for (i32 x = 0; x < kBattleColumns; ++x) {
            const int r = rng.Random(100);
            u8 code = CellFree;
            if (r < 12)
                code = CellBlocked;
            else if (r < 18)
                code = CellOwnUnit;
            else if (r < 24)
                code = CellEnemyUnit;
            else if (moat && r < 32)
                code = CellMoat;
            else if (moat && r < 34)
                code = CellGate;
            grid.At(x, y) = code;
        }
    }
}

TEST(HexPathfinder, FastFloodMatchesThePlainFlood) {
    // One- and two-cell walkers and flyers: 0 (speed 2), 3 (7), 24 (flies, 6), 4 (two cells, 11),
    // 15 (two cells, flies, 11), 22 (two cells, 3).
    const int creatures[] = {0, 3, 24, 4, 15, 22};
    // A fixed seed makes the scenes repeat from run to run, so the scene number in a failure
    // message is enough to find the case again.
    RandomSeed rng(4242);
    for (int scene = 0; scene < 120; ++scene) {
        const int creature = creatures[rng.Random(6)];
        const bool moat = rng.Random(3) == 0;
        const bool unlimited = rng.Random(2) == 0;
        const int facing = rng.Random(2);
        // Columns 1 to 11 leave room for the second cell of a wide unit, which lies one column to
        // the left at facing 0 and one to the right at facing 1.
        Scene a(creature, facing, Point(1 + rng.Random(11), rng.Random(11)));
        Scene b(creature, facing, a.unit->cell);
        RandomField(rng, a.unit->grid, moat);
        // The unit stands here, so whatever the random field put under it is cleared. This comes
        // before the copy to the twin, which must start from the same cells.
        a.unit->grid.At(a.unit->cell.x, a.unit->cell.y) = CellFree;
        if (a.unit->size == 2) a.unit->grid.At(a.unit->SecondCell().x, a.unit->SecondCell().y) = CellFree;
        std::memcpy(b.unit->grid.Cells(), a.unit->grid.Cells(), kBattleColumns * kBattleRows);
        a.unit->stats[Stat::SpeedBonus] = rng.Random(5);
        b.unit->stats[Stat::SpeedBonus] = a.unit->stats[Stat::SpeedBonus];

        // Each flood needs a unit of its own: it writes into the reach table and the grid, and a
        // second flood on the same unit would start from the marks of the first.
        HexPathfinder(a.unit.get()).ComputeReach(unlimited);
        HexPathfinder(b.unit.get()).ComputeReachPlain(unlimited);
        ASSERT_EQ(
            std::memcmp(a.unit->reach.Cells(), b.unit->reach.Cells(), sizeof(ReachCell) * kBattleColumns * kBattleRows),
            0)
            << "scene " << scene << " creature " << creature << " unlimited " << unlimited;
        ASSERT_EQ(std::memcmp(a.unit->grid.Cells(), b.unit->grid.Cells(), kBattleColumns * kBattleRows), 0)
            << "scene " << scene << " creature " << creature << " unlimited " << unlimited;
    }
}

// Every unit kind, limit and facing on open, crowded and moated fields: the breadth-first and
// bucketed counts and the single-visit walk must give the plain flood's counts, codes and marks.
TEST(HexPathfinder, FastFloodMatchesThePlainFloodOnEveryKindOfField) {
    // The three shares are stacked in one draw: with {8, 12, 10}, 0 to 7 is blocked, 8 to 19 a
    // unit, 20 to 29 moat or gate, and the remaining 70 % free. Their sum must not pass 100.
    struct Field {
        int blocked, units, moat;  // percentages of the cells
    };
    const Field fields[] = {{0, 0, 0}, {5, 10, 0}, {15, 25, 0}, {30, 30, 0}, {8, 12, 10}, {5, 5, 40}};
    const int creatures[] = {0, 3, 24, 4, 15, 22};
    RandomSeed rng(90210);
    // Counts on across all the loops, 6 fields x 6 creatures x 2 limits x 4 repeats = 288 scenes,
    // so a number names one combination.
    int scene = 0;
    for (const Field& field : fields)
        for (int creature : creatures)
            for (int unlimited = 0; unlimited < 2; ++unlimited)
                for (int repeat = 0; repeat < 4; ++repeat, ++scene) {
                    const int facing = rng.Random(2);
                    Scene a(creature, facing, Point(1 + rng.Random(11), rng.Random(11)));
                    Scene b(creature, facing, a.unit->cell);
                    for (i32 y = 0; y < kBattleRows; ++y)
                        for (i32 x = 0; x < kBattleColumns; ++x) {
                            const int r = rng.Random(100);
                            u8 code = CellFree;
                            if (r < field.blocked)
                                code = CellBlocked;
                            else if (r < field.blocked + field.units)
                                code = rng.Random(2) ? CellOwnUnit : CellEnemyUnit;
                            else if (r < field.blocked + field.units + field.moat)
                                code = rng.Random(8) ? CellMoat : CellGate;
                            a.unit->grid.At(x, y) = code;
                        }
                    // Start in the moat now and then.
                    a.unit->grid.At(a.unit->cell.x, a.unit->cell.y) = field.moat && repeat == 3 ? CellMoat : CellFree;
                    // Only the leading cell may start in the moat; the second one is freed in
                    // every repeat.
                    if (a.unit->size == 2) a.unit->grid.At(a.unit->SecondCell().x, a.unit->SecondCell().y) = CellFree;
                    std::memcpy(b.unit->grid.Cells(), a.unit->grid.Cells(), kBattleColumns * kBattleRows);
                    a.unit->stats[Stat::SpeedBonus] = b.unit->stats[Stat::SpeedBonus] = rng.Random(6);

                    HexPathfinder(a.unit.get()).ComputeReach(unlimited != 0);
                    HexPathfinder(b.unit.get()).ComputeReachPlain(unlimited != 0);
                    ASSERT_EQ(std::memcmp(a.unit->reach.Cells(), b.unit->reach.Cells(),
                                          sizeof(ReachCell) * kBattleColumns * kBattleRows),
                              0)
                        << "scene " << scene << " creature " << creature << " unlimited " << unlimited;
                    ASSERT_EQ(std::memcmp(a.unit->grid.Cells(), b.unit->grid.Cells(), kBattleColumns * kBattleRows), 0)
                        << "scene " << scene << " creature " << creature << " unlimited " << unlimited;
                }
}

// Entering a moat cell costs one step like any other, but a limited flood does not go on from it.
// So (4, 5), two steps away in a straight line, takes three around the moat.
TEST(HexPathfinder, MoatStopsAWalkerAndCostsTwentyWithoutLimit) {
    Scene s(3, 0, Point(2, 5));  // speed 7
    s.unit->grid.At(3, 5) = CellMoat;
    HexPathfinder(s.unit.get()).ComputeReach(false);
    EXPECT_TRUE(s.unit->CanReach(3, 5));
    EXPECT_EQ(s.unit->reach.Count(Point(3, 5), 0), 1);
    EXPECT_EQ(s.unit->reach.Count(Point(4, 5), 0), 3);  // around the moat, not through it
    Scene open(3, 0, Point(2, 5));
    HexPathfinder(open.unit.get()).ComputeReach(false);
    EXPECT_EQ(open.unit->reach.Code(Point(4, 5), 0), open.unit->reach.Code(Point(4, 5), 1));

    // Walled in by the moat on the right: the unlimited flood goes on at 20 more.
    Scene walled(0, 0, Point(0, 5));  // speed 2
    // The moat fills all of column 1 and the two blocked cells close the ways up and down, which
    // leaves (1, 5) as the only exit. Without them the unit could slip along column 0.
    for (int y = 0; y < kBattleRows; ++y) walled.unit->grid.At(1, y) = CellMoat;
    walled.unit->grid.At(0, 4) = CellBlocked;
    walled.unit->grid.At(0, 6) = CellBlocked;
    HexPathfinder(walled.unit.get()).ComputeReach(true);
    EXPECT_EQ(walled.unit->reach.Count(Point(1, 5), 0), 1);
    // 1 step into the moat and 20 for the step out of it. This is far above the unit's speed of 2,
    // so only the unlimited flood records it.
    EXPECT_EQ(walled.unit->reach.Count(Point(2, 5), 0), 21);

    // Starting in the moat does not stop the unit.
    Scene swimmer(3, 0, Point(3, 5));
    swimmer.unit->grid.At(3, 5) = CellMoat;
    HexPathfinder(swimmer.unit.get()).ComputeReach(false);
    // Two plain steps: the start cell brings neither the stop nor the charge of 20.
    EXPECT_EQ(swimmer.unit->reach.Count(Point(5, 5), 0), 2);
}

TEST(HexPathfinder, TwoCellTurnAroundAndRoutes) {
    Scene wide(4, 0, Point(1, 5));  // covers (0, 5) and (1, 5)
    HexPathfinder(wide.unit.get()).ComputeReach(false);
    // At facing 1 the leading cell is the left one, so the unit covers the same two cells as
    // before. Turning on the spot therefore costs no step, and the count is kept for each facing
    // separately.
    EXPECT_EQ(wide.unit->reach.Count(Point(0, 5), 1), 0);  // turning round only

    Scene one(3, 0, Point(6, 5));
    HexPathfinder(one.unit.get()).ComputeReach(false);
    ActionQueue q;
    ASSERT_EQ(HexPathfinder(one.unit.get()).BuildPath(Point(4, 5), 1, true, &q), 1);
    // One turn from facing 0 to 1 and two steps to the left.
    ASSERT_EQ(q.Count(), 3u);
    EXPECT_NE(ObjectAs<RotateAction>(q.First()), nullptr);                            // it turns first, then steps
    // The way to (0, 0) is five steps up, which also bring the unit to column 3, and three to the
    // left: 8 steps against a speed of 7. A failed build leaves the queue as it was, here with its
    // three actions.
    EXPECT_EQ(HexPathfinder(one.unit.get()).BuildPath(Point(0, 0), 1, true, &q), 0);  // too far
    EXPECT_EQ(q.Count(), 3u);
}

TEST(HexPathfinder, ClipMoveTargetStaysInReach) {
    RandomSeed rng(99);
    for (int scene = 0; scene < 200; ++scene) {
        const int creature = (int[]){0, 3, 24, 4, 15, 22}[rng.Random(6)];
        Scene s(creature, rng.Random(2), Point(1 + rng.Random(11), rng.Random(11)));
        RandomField(rng, s.unit->grid, false);
        s.unit->grid.At(s.unit->cell.x, s.unit->cell.y) = CellFree;
        if (s.unit->size == 2) s.unit->grid.At(s.unit->SecondCell().x, s.unit->SecondCell().y) = CellFree;
        // The unlimited flood also records cells beyond one turn's move, so the clip has to pull
        // such targets back to within the unit's speed.
        HexPathfinder(s.unit.get()).ComputeReach(true);
        Point target(rng.Random(kBattleColumns), rng.Random(kBattleRows));
        int facing = rng.Random(2);
        // Asked before the clip, because that rewrites both the target and the facing.
        const bool reachable = s.unit->CanReach(target);
        s.unit->ClipMoveTarget(&target, &facing);
        ASSERT_TRUE(InBattleField(target));
        // A walker whose target cannot be reached at all is only promised a cell on the field. A
        // flyer gets a reachable one even then.
        if (reachable || s.unit->Flies()) {
            ASSERT_TRUE(s.unit->CanReach(target)) << scene;
            ASSERT_LE(s.unit->reach.Count(target, facing), s.unit->Speed()) << scene;
        }
    }
}

// A turn that starts from the unit's last field, cell, facing, speed and limit keeps its reach;
// a change of any of them floods again. Each case changes one input of a unit that has just
// flooded and puts its grid copy back as a new turn would, then compares with a new flood.
TEST(HexPathfinder, UpdateReachFloodsAgainWhenAnInputChanged) {
    enum Change { None, Field, Cell, Facing, Speed, Limit };
    const int creatures[] = {3, 24, 4, 15};  // one and two cells, walking and flying
    RandomSeed rng(777);
    for (int creature : creatures)
        for (Change change : {None, Field, Cell, Facing, Speed, Limit}) {
            Scene a(creature, 0, Point(5, 5));
            Scene b(creature, 0, Point(5, 5));
            RandomField(rng, a.unit->grid, false);
            // These cells hold the unit in every variant: columns 4 and 5 at the start, 5 and 6
            // once it has moved or turned.
            for (const Point& p : {Point(4, 5), Point(5, 5), Point(6, 5), Point(7, 5)})
                a.unit->grid.At(p.x, p.y) = CellFree;
            // Taken before the first flood, while the grid is still without marks.
            std::vector<u8> field(a.unit->grid.Cells(), a.unit->grid.Cells() + kBattleColumns * kBattleRows);
            HexPathfinder(a.unit.get()).UpdateReach(false);
            bool unlimited = false;
            switch (change) {
                case None: break;
                case Field: field[static_cast<size_t>(5 * kBattleColumns + 9)] = CellBlocked; break;
                case Cell: a.unit->cell = Point(6, 5); break;
                case Facing: a.unit->facing = 1; break;
                case Speed: a.unit->stats[Stat::SpeedBonus] = 2; break;
                case Limit: unlimited = true; break;
            }
            // The restored grid has lost the marks of the first flood. When nothing changed and
            // the reach is kept, UpdateReach must still put them back, or the grid comparison
            // below fails.
            std::memcpy(a.unit->grid.Cells(), field.data(), field.size());
            std::memcpy(b.unit->grid.Cells(), field.data(), field.size());
            b.unit->cell = a.unit->cell;
            b.unit->facing = a.unit->facing;
            b.unit->stats[Stat::SpeedBonus] = a.unit->stats[Stat::SpeedBonus];
            HexPathfinder(a.unit.get()).UpdateReach(unlimited);
            // The twin has not flooded before, so its result cannot lean on anything kept from an
            // earlier turn.
            HexPathfinder(b.unit.get()).ComputeReach(unlimited);
            EXPECT_EQ(std::memcmp(a.unit->reach.Cells(), b.unit->reach.Cells(),
                                  sizeof(ReachCell) * kBattleColumns * kBattleRows),
                      0)
                << "creature " << creature << " change " << change;
            EXPECT_EQ(std::memcmp(a.unit->grid.Cells(), b.unit->grid.Cells(), kBattleColumns * kBattleRows), 0)
                << "creature " << creature << " change " << change;
        }
}

}  // namespace
