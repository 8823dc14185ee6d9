#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/util/grid.h"
#include "world/path.h"
#include "world/path_finder.h"

namespace {

// A cost grid filled with one cost, the hero's own cell blocked as the planner blocks it.
struct CostGrid {
    Grid<i8> grid;
    PathFinderCaches caches;
    CostGrid(int w, int h, i8 cost, Point start) {
        grid.Resize(w, h);
        grid.Fill(cost);
        grid.At(start.x, start.y) = -1;
    }
};

std::vector<Point> Cells(const Path& path) {
    std::vector<Point> cells;
    path.ForEachStep([&](const PathStep& s) { cells.push_back(Point(s.x, s.y)); });
    return cells;
}

int Find(CostGrid& g, Point start, Point target, Path& path, u8 exit_mask = 0xFF, u8 entry_mask = 0xFF) {
    path.Reset(start);
    PathFinder finder(g.grid, g.caches);
    return finder.FindPath(start, target, path, exit_mask, entry_mask);
}

}  // namespace

TEST(PathFinder, StraightAndDiagonalStepCosts) {
    struct Case {
        i8 cost;
        Point target;
        i32 expected;
    } cases[] = {
        {8, {1, 0}, 8}, {8, {1, 1}, 12}, {5, {0, 1}, 5}, {5, {1, 1}, 7}, {1, {1, 1}, 1}, {0, {1, 1}, 0},
    };
    for (const Case& c : cases) {
        CostGrid g(3, 3, c.cost, {0, 0});
        Path path;
        ASSERT_EQ(Find(g, {0, 0}, c.target, path), 1);
        ASSERT_EQ(path.StepCount(), 1);
        EXPECT_EQ(path.FirstStep().cost, c.expected) << int(c.cost);
        EXPECT_EQ(path.FirstStep().kind, PathStepKind::Move);
    }
}

TEST(PathFinder, Heuristic) {
    EXPECT_EQ(PathFinder::Heuristic({0, 0}, {3, 1}), 17);
    EXPECT_EQ(PathFinder::Heuristic({4, 4}, {0, 2}), 24);
    EXPECT_EQ(PathFinder::Heuristic({2, 2}, {2, 2}), 0);
}

TEST(PathFinder, RouteCostsAddUpAlongTheWay) {
    CostGrid g(6, 3, 8, {0, 1});
    g.grid.At(3, 1) = 20;
    Path path;
    ASSERT_EQ(Find(g, {0, 1}, {5, 1}, path), 1);
    EXPECT_TRUE(path.EndsAt({5, 1}));
    // Straight through the costly cell (8+8+20+8+8 = 52) loses to going around it.
    EXPECT_EQ(path.TotalCost(), 8 + 8 + 12 + 12 + 8);
    EXPECT_FALSE(path.ContainsCell({3, 1}));
}

TEST(PathFinder, RefusesRoutesAtOrAboveTheCostLimit) {
    // A corridor of cost 100: 20 steps cost 2000 and are found, 21 steps would cost 2100.
    CostGrid g(30, 1, 100, {0, 0});
    Path path;
    EXPECT_EQ(Find(g, {0, 0}, {20, 0}, path), 1);
    EXPECT_EQ(path.TotalCost(), 2000);
    EXPECT_EQ(Find(g, {0, 0}, {21, 0}, path), -1);
    EXPECT_TRUE(path.IsEmpty());
}

TEST(PathFinder, EntryMaskAllowsOnlyUpAndLeftSteps) {
    CostGrid g(5, 5, 8, {0, 0});
    Path path;
    ASSERT_EQ(Find(g, {0, 0}, {2, 2}, path, 0xFF, 130), 1);
    std::vector<Point> cells = Cells(path);
    ASSERT_GE(cells.size(), 2u);
    const Point before = cells[cells.size() - 2];
    const Point last = cells.back();
    const Point d = last - before;
    EXPECT_TRUE((d == Point(0, -1)) || (d == Point(-1, 0))) << d.x << "," << d.y;
}

TEST(PathFinder, ExitMaskAllowsOnlyRightAndDownFirstSteps) {
    CostGrid g(5, 5, 8, {2, 2});
    Path path;
    ASSERT_EQ(Find(g, {2, 2}, {0, 0}, path, 40, 0xFF), 1);
    const int facing = path.FirstStepFacing();
    EXPECT_TRUE(facing == 3 || facing == 5) << facing;
    // Without the mask the route goes straight up-left.
    ASSERT_EQ(Find(g, {2, 2}, {0, 0}, path), 1);
    EXPECT_EQ(path.FirstStepFacing(), 0);
    EXPECT_EQ(path.TotalCost(), 24);
}

TEST(PathFinder, EqualRoutesGoToTheOneOpenedFirst) {
    CostGrid g(3, 3, 8, {0, 1});
    g.grid.At(1, 1) = -1;
    Path path;
    ASSERT_EQ(Find(g, {0, 1}, {2, 1}, path), 1);
    std::vector<Point> cells = Cells(path);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0], Point(1, 0));  // direction 2 is tried before direction 4
    EXPECT_EQ(cells[1], Point(2, 1));
}

TEST(PathFinder, UnreachableAndBlockedTargets) {
    CostGrid g(4, 4, 8, {0, 0});
    g.grid.At(3, 3) = -1;
    Path path;
    EXPECT_EQ(Find(g, {0, 0}, {3, 3}, path), -1);
    EXPECT_TRUE(path.IsEmpty());

    CostGrid wall(5, 3, 8, {0, 1});
    for (int y = 0; y < 3; ++y) wall.grid.At(2, y) = -1;
    EXPECT_EQ(Find(wall, {0, 1}, {4, 1}, path), -1);

    EXPECT_EQ(Find(g, {0, 0}, {9, 9}, path), -1);  // outside the grid
    EXPECT_EQ(Find(g, {0, 0}, {0, 0}, path), 1);   // already there
    EXPECT_TRUE(path.IsEmpty());
}

TEST(Path, ChunksOfThirteenStepsLinkAndFree) {
    Path path(Point(0, 0));
    for (int i = 13; i >= 1; --i) path.PushFront(i, 0, 8, 1);
    EXPECT_EQ(path.Head()->next, path.Head());  // one chunk holds 13
    path.PushFront(0, 1, 12, 1);                // the 14th links a second chunk in front
    PathChunk* head = path.Head();
    EXPECT_NE(head->next, head);
    EXPECT_EQ(head->count, 1);
    EXPECT_EQ(path.StepCount(), 14);
    EXPECT_EQ(path.LastStep()->x, 13);
    EXPECT_EQ(path.TotalCost(), 13 * 8 + 12);

    PathStep first = path.PopFront();
    EXPECT_EQ(first.y, 1);
    EXPECT_EQ(path.start, Point(0, 1));
    EXPECT_EQ(path.Head()->next, path.Head());  // the emptied chunk is gone
    EXPECT_EQ(path.StepCount(), 13);
    EXPECT_EQ(path.FirstCell(), Point(1, 0));
}

TEST(Path, EraseAndCopies) {
    Path path(Point(5, 5));
    for (int i = 20; i >= 1; --i) path.PushFront(i, i, i, 1);
    // Erase the last step of the head chunk: the following step is the next chunk's first.
    PathChunk* head = path.Head();
    PathStep* last_of_head = &head->steps[head->count - 1];
    const i32 after = last_of_head->x + 1;
    PathStep* next = path.EraseStep(last_of_head);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->x, after);
    EXPECT_EQ(path.EraseStep(path.LastStep()), nullptr);
    EXPECT_EQ(path.StepCount(), 18);
    EXPECT_TRUE(path.EndsAt({19, 19}));

    Path copy;
    copy.Assign(path);
    copy.AppendSteps(path);
    EXPECT_EQ(copy.StepCount(), 36);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(copy.StepAt(i).x, path.StepAt(i).x);
        EXPECT_EQ(copy.StepAt(18 + i).x, path.StepAt(i).x);
    }
    while (!path.IsEmpty()) path.PopFront();
    EXPECT_EQ(path.LastStep(), nullptr);
    EXPECT_EQ(path.start, Point(19, 19));
}

TEST(Path, FirstStepFacing) {
    struct Case {
        Point step;
        int facing;
    } cases[] = {{{-1, -1}, 0}, {{0, -1}, 1}, {{1, -1}, 2}, {{1, 0}, 3},
                 {{1, 1}, 4},   {{0, 1}, 5},  {{-1, 1}, 6}, {{-1, 0}, 7}};
    for (const Case& c : cases) {
        Path path(Point(10, 10));
        path.PushFront(10 + c.step.x, 10 + c.step.y, 8, 1);
        EXPECT_EQ(path.FirstStepFacing(), c.facing);
    }
    EXPECT_EQ(Path(Point(1, 1)).FirstStepFacing(), 0);
}

// Finders hand their grid on to the next: a search after others, long and cut short, finds the
// route a finder with a new grid finds (one kept alive holds the handed-on grid).
TEST(PathFinder, ASearchAfterOthersFindsWhatAFreshOneFinds) {
    CostGrid g(40, 30, 8, {0, 0});
    for (int y = 3; y < 27; ++y) g.grid.At(20, y) = -1;
    g.grid.At(0, 0) = 8;
    const Point starts[] = {{0, 0}, {39, 29}, {5, 25}, {30, 2}};
    const Point targets[] = {{39, 15}, {1, 1}, {38, 28}, {2, 27}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            Path before;
            Find(g, starts[j], targets[(j + i) % 4], before);
        }
        Path reused, fresh;
        const int found = Find(g, starts[i], targets[i], reused);
        PathFinder holder(g.grid, g.caches);  // takes the handed-on grid: the next finder makes its own
        EXPECT_EQ(Find(g, starts[i], targets[i], fresh), found);
        EXPECT_EQ(Cells(reused), Cells(fresh)) << "search " << i;
    }
}

// The buckets of open nodes give them up in the order of the sorted list: the same routes
// after the same number of nodes, on fields full of equal costs (many ties), with walls, masks,
// an open start cell (walked onto again) and routes long enough to reach the cost limit.
TEST(PathFinder, OpenBucketsMatchTheStraightforwardSortedList) {
    std::mt19937 rng(31);
    const i8 costs[] = {8, 8, 8, 10, 12, 16, 25, 100, -1, -1};
    PathFinderCaches caches;
    for (int field = 0; field < 60; ++field) {
        const int w = 8 + static_cast<int>(rng() % 40), h = 8 + static_cast<int>(rng() % 30);
        Grid<i8> grid;
        grid.Resize(w, h);
        const int spread = 3 + field % 8;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) grid.At(x, y) = costs[rng() % spread];
        for (int search = 0; search < 8; ++search) {
            const Point start(static_cast<int>(rng() % w), static_cast<int>(rng() % h));
            const Point target(static_cast<int>(rng() % w), static_cast<int>(rng() % h));
            if (search % 2) grid.At(start.x, start.y) = -1;
            const u8 exitMask = search % 3 ? 0xFF : static_cast<u8>(rng());
            const u8 entryMask = search % 4 ? 0xFF : static_cast<u8>(rng());
            int found[2] = {};
            int iterations[2] = {};
            std::vector<Point> cells[2];
            i32 total[2] = {};
            for (int reference = 0; reference < 2; ++reference) {
                caches.reference = reference == 1;
                Path path(start);
                PathFinder finder(grid, caches);
                found[reference] = finder.FindPath(start, target, path, exitMask, entryMask);
                iterations[reference] = finder.Iterations();
                cells[reference] = Cells(path);
                total[reference] = path.TotalCost();
            }
            SCOPED_TRACE(testing::Message() << "field " << field << " search " << search);
            EXPECT_EQ(found[0], found[1]);
            EXPECT_EQ(iterations[0], iterations[1]);
            EXPECT_EQ(cells[0], cells[1]);
            EXPECT_EQ(total[0], total[1]);
        }
    }
}
