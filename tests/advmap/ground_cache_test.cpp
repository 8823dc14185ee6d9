// The ground cache kept while scrolling: shifting it and composing only the uncovered strips
// must give exactly the pixels of composing it all again.
#include <gtest/gtest.h>

#include <vector>

#include "advmap/map_view.h"
#include "map_scene.h"

namespace {

const Rect kView(0, 18, 320, 204);

struct Step {
    int dx, dy;
};

// A walk of scroll steps from small nudges to jumps longer than the cache, in every direction,
// seeded so that each map gets its own.
std::vector<Step> ScrollWalk(u32 seed, int count) {
    static const int kLengths[] = {1, 3, 7, 20, 33, 40, 41, 64, 100, 383, 384, 500};
    std::vector<Step> steps;
    u32 h = seed * 2654435761u + 1;
    for (int i = 0; i < count; ++i) {
        h = h * 1664525u + 1013904223u;
        const int length = kLengths[(h >> 8) % (sizeof kLengths / sizeof kLengths[0])];
        const int direction = static_cast<int>((h >> 20) % 8);
        static const int kDx[] = {1, -1, 0, 0, 1, -1, 1, -1}, kDy[] = {0, 0, 1, -1, 1, 1, -1, -1};
        steps.push_back({kDx[direction] * length, kDy[direction] * (length / (1 + static_cast<int>((h >> 4) % 3)))});
    }
    return steps;
}

}  // namespace

class GroundCacheTest : public MapScene {};

TEST_F(GroundCacheTest, ShiftedCacheHoldsWhatAFullCompositionHolds) {
    struct Scene {
        int size;
        bool full;  // the whole scene, else only patched ground
        u32 seed;
        bool grid;
        Point start;
    } scenes[] = {
        {36, true, 11, false, {18, 18}}, {36, true, 11, true, {0, 0}},      {72, false, 3, false, {71, 0}},
        {72, false, 5, true, {10, 60}},  {144, false, 29, false, {72, 72}}, {144, true, 11, false, {143, 143}},
    };
    for (const Scene& scene : scenes) {
        if (scene.full)
            Build(scene.size);
        else
            PaintGround(scene.size, scene.seed);
        MapView shifting(kView, &owner), composing(kView, &owner);
        composing.SetCacheShifting(false);
        for (MapView* view : {&shifting, &composing}) {
            view->SetShowGrid(scene.grid);
            view->CenterOn(scene.start);
        }
        Image16 a(Size(320, 240)), b(Size(320, 240));
        int step = 0;
        for (const Step& s : ScrollWalk(scene.seed + static_cast<u32>(scene.size), 50)) {
            for (MapView* view : {&shifting, &composing}) {
                view->SetScrollX(view->ScrollX() + s.dx);
                view->SetScrollY(view->ScrollY() + s.dy);
            }
            shifting.Draw(a);
            composing.Draw(b);
            ASSERT_EQ(shifting.CacheOrigin(), composing.CacheOrigin());
            ASSERT_TRUE(SameImage(shifting.GroundCache(), composing.GroundCache()))
                << "map " << scene.size << " step " << step << " by " << s.dx << "," << s.dy;
            ASSERT_TRUE(SameImage(a, b)) << "map " << scene.size << " step " << step;
            ++step;
        }
        EXPECT_EQ(shifting.CacheCompositions(), composing.CacheCompositions());
        EXPECT_GT(shifting.CacheShifts(), 5u) << "the walk shifts the cache often";
        EXPECT_LT(shifting.CacheShifts(), shifting.CacheCompositions()) << "and jumps compose it all";
        EXPECT_EQ(composing.CacheShifts(), 0u);
        ResetGame();
        mineTemplate.reset();
    }
}

TEST_F(GroundCacheTest, TurningTheGridOnOrOffComposesTheGroundAgain) {
    Build(36);
    MapView view(kView, &owner);
    view.CenterOn(Point(18, 18));
    Image16 frame(Size(320, 240));
    view.Draw(frame);
    for (bool grid : {true, false}) {
        owner.dirty = 0;
        view.SetShowGrid(grid);
        EXPECT_EQ(owner.dirty, 1) << grid;
        view.Draw(frame);
        MapView fresh(kView, &owner);
        fresh.SetShowGrid(grid);
        fresh.SetScrollX(view.ScrollX());
        fresh.SetScrollY(view.ScrollY());
        Image16 expected(Size(320, 240));
        fresh.Draw(expected);
        EXPECT_TRUE(SameImage(frame, expected)) << "grid " << grid;
    }
}
