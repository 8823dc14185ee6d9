// The ground cache kept while scrolling: at every step of a view walking the map, whether it
// kept its cache or composed it again, it must draw exactly the pixels of a view made afresh at
// that place.
#include <gtest/gtest.h>

#include <vector>

#include "advmap/map_view.h"
#include "map_scene.h"
#include "world/fog_map.h"
#include "world/player.h"
#include "world/hero.h"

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

TEST_F(GroundCacheTest, KeptOrComposedCacheDrawsWhatAFreshViewDraws) {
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
        MapView keeping(kView, &owner, world(), db());
        keeping.SetShowGrid(scene.grid);
        keeping.CenterOn(scene.start);
        Image16 a(Size(320, 240)), b(Size(320, 240));
        int step = 0;
        for (const Step& s : ScrollWalk(scene.seed + static_cast<u32>(scene.size), 50)) {
            keeping.SetScrollX(keeping.ScrollX() + s.dx);
            keeping.SetScrollY(keeping.ScrollY() + s.dy);
            const u32 before = keeping.CacheCompositions();
            keeping.Draw(a);
            ++step;
            const bool composed = keeping.CacheCompositions() != before;
            MapView fresh(kView, &owner, world(), db());
            fresh.SetShowGrid(scene.grid);
            fresh.SetScrollX(keeping.ScrollX());
            fresh.SetScrollY(keeping.ScrollY());
            fresh.Draw(b);
            // What the player sees, kept cache or not. Outside the view a kept cache, placed by
            // the scroll since it was composed, may leave rows of the target as they were: the
            // screen's bars cover them.
            ASSERT_TRUE(SameArea(a, b, kView)) << "map " << scene.size << " step " << step << " by " << s.dx << ","
                                               << s.dy << (composed ? ", composed" : ", kept");
            if (!composed) continue;
            ASSERT_EQ(keeping.CacheOrigin(), fresh.CacheOrigin());
            ASSERT_TRUE(SameImage(keeping.GroundCache(), fresh.GroundCache()))
                << "map " << scene.size << " step " << step << " by " << s.dx << "," << s.dy;
            ASSERT_TRUE(SameImage(a, b)) << "map " << scene.size << " step " << step;
        }
        EXPECT_GT(keeping.CacheCompositions(), 5u) << "the walk leaves the cache often";
        ResetGame();
        mineTemplate.reset();
    }
}

// A view kept from frame to frame (its ground cache and the avatars' reach it keeps) through
// what a game changes between frames, against a straightforward view made afresh for each: the
// same pixels in the view after scrolls in every direction by small and large steps, heroes
// moving, fog lifting and every phase of a walking hero's step (which also scrolls the view).
TEST_F(GroundCacheTest, KeptViewFollowsScrollsMovesFogAndWalkingFrames) {
    Build(72);
    MapView keeping(kView, &owner, world(), db());
    keeping.CenterOn(walker->Cell() + Point(4, -4));
    enum Kind { Scroll, MoveStranger, Reveal, StartStep, Walk, EndStep };
    struct Change {
        Kind kind;
        int a, b;
    } changes[] = {
        {Scroll, 5, 0},  {Scroll, 0, 5},      {Scroll, -5, 0},   {Scroll, 0, -5},      {Scroll, 38, 0},
        {Scroll, -38, 0}, {Scroll, 0, 36},    {Scroll, 31, 17},
        {Scroll, -40, 3}, {Scroll, 3, -64},   {MoveStranger, 1, 0}, {Scroll, -7, -7},  {Reveal, 12, 6},
        {Scroll, 9, 9},  {MoveStranger, 0, 1}, {Reveal, -10, 8}, {Scroll, -2, 1},      {StartStep, 0, 0},
        {Walk, 1, 0},    {Walk, 2, 0},        {Walk, 3, 0},      {Walk, 4, 0},         {EndStep, 0, 0},
        {Scroll, 100, -33}, {Scroll, -1, 0},
    };
    const Point centre = walker->Cell();
    int step = 0;
    for (const Change& c : changes) {
        ++step;
        switch (c.kind) {
            case Scroll:
                keeping.SetScrollX(keeping.ScrollX() + c.a);
                keeping.SetScrollY(keeping.ScrollY() + c.b);
                break;
            case MoveStranger:
                stranger->x += c.a;
                stranger->y += c.b;
                break;
            case Reveal: local->Fog().Reveal(centre.x + c.a, centre.y + c.b, 3); break;
            case StartStep:
                walker->StartStep();
                keeping.SetAnimation(new HeroStepAnimation(&keeping, walker));
                break;
            case Walk:
                ASSERT_NE(keeping.Animation(), nullptr) << "the step ended early, at change " << step;
                keeping.Update(Fixed::FromRaw(c.a * Fixed::kOneRaw / 60));
                break;
            case EndStep:
                delete keeping.TakeAnimation();
                walker->StopWalk();
                break;
        }
        Image16 a(Size(320, 240)), b(Size(320, 240));
        keeping.Draw(a);
        MapView plain(kView, &owner, world(), db());
        plain.SetFullScan(true);
        plain.SetReachKeeping(false);
        plain.SetScrollX(keeping.ScrollX());
        plain.SetScrollY(keeping.ScrollY());
        plain.SetAnimation(keeping.Animation());  // shared for the drawing, owned by the kept view
        plain.Draw(b);
        plain.TakeAnimation();
        ASSERT_TRUE(SameArea(a, b, kView)) << "change " << step;
    }
}

TEST_F(GroundCacheTest, TurningTheGridOnOrOffComposesTheGroundAgain) {
    Build(36);
    MapView view(kView, &owner, world(), db());
    view.CenterOn(Point(18, 18));
    Image16 frame(Size(320, 240));
    view.Draw(frame);
    for (bool grid : {true, false}) {
        owner.dirty = 0;
        view.SetShowGrid(grid);
        EXPECT_EQ(owner.dirty, 1) << grid;
        view.Draw(frame);
        MapView fresh(kView, &owner, world(), db());
        fresh.SetShowGrid(grid);
        fresh.SetScrollX(view.ScrollX());
        fresh.SetScrollY(view.ScrollY());
        Image16 expected(Size(320, 240));
        fresh.Draw(expected);
        EXPECT_TRUE(SameImage(frame, expected)) << "grid " << grid;
    }
}
