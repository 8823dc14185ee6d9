/*
 * Checks how map animations turn elapsed time into an alpha, a walking frame or a pixel offset,
 * and what follows when their time is up. Where exact rounding matters, a test sets the elapsed
 * field itself on both sides of a boundary instead of calling Advance. A map view given an
 * animation owns it until the animation ends or TakeAnimation hands it back.
 */
#include <gtest/gtest.h>

#include "advmap/map_animation.h"
#include "advmap/map_view.h"
#include "support/world/small_world.h"
#include "world/hero.h"
#include "world/path.h"

namespace {

struct CountingListener : AnimationListener {
    int calls = 0;
    MapAnimation* last = nullptr;
    void OnAnimationDone(MapAnimation* animation) override {
        ++calls;
        last = animation;
    }
};

}  // namespace

// An empty route gives zero. A straight step gives 0x8000 and a diagonal one 0xC000, a ratio of 2
// to 3 that the step durations below keep.
TEST(MapAnimation, FirstStepFactor) {
    Path path(Point(3, 3));
    EXPECT_EQ(path.FirstStepFactor(), Fixed());
    path.PushFront(4, 3, 100, PathStepKind::Move);
    EXPECT_EQ(path.FirstStepFactor().raw, 0x8000);
    path.Reset(Point(3, 3));
    path.PushFront(4, 4, 141, PathStepKind::Move);
    EXPECT_EQ(path.FirstStepFactor().raw, 0xC000);
    path.Reset(Point(3, 3));
    path.PushFront(3, 2, 100, PathStepKind::Move);
    EXPECT_EQ(path.FirstStepFactor().raw, 0x8000);
}

TEST(MapAnimation, AdvanceCallsTheListenerOnceAtTheEnd) {
    CountingListener listener;
    MapAnimation a(&listener, Fixed::FromRaw(1000), 1, 2);
    a.Advance(Fixed::FromRaw(600));
    EXPECT_EQ(listener.calls, 0);
    // 600 + 400 is exactly the duration of 1000, so reaching it already counts as the end.
    a.Advance(Fixed::FromRaw(400));
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.last, &a);
}

TEST(MapAnimation, ZeroDurationEndsAtTheFirstAdvance) {
    CountingListener listener;
    MapAnimation a(&listener, Fixed(), 0, 0);
    a.Advance(Fixed());
    EXPECT_EQ(listener.calls, 1);
}

TEST(FadeAnimation, DurationAndAlpha) {
    FadeAnimation fade(nullptr, 700, 5, 6);
    EXPECT_EQ(fade.duration.raw, 14563);
    // The values fit 64 minus elapsed * 64 / 14563 truncated, held to at most 63: 7281 gives 64 -
    // 31 = 33, and one raw unit more gives 64 - 32 = 32.
    struct Case {
        i32 elapsed;
        u8 alpha;
    } cases[] = {{0, 63}, {7281, 33}, {7282, 32}, {14562, 1}, {14563, 0}};
    for (const Case& c : cases) {
        fade.elapsed = Fixed::FromRaw(c.elapsed);
        SpriteId sprite = 0;
        u8 alpha = 99;
        fade.GetSpriteAndAlpha(&sprite, &alpha);
        EXPECT_EQ(sprite, 700u);
        EXPECT_EQ(alpha, c.alpha) << c.elapsed;
    }
    // Past the end (the last frame) it never comes back opaque.
    fade.elapsed = Fixed::FromRaw(20000);
    // Carried on to 20000 the same sum would be 64 - 87 = -23, which a u8 holds as 233; the bound
    // of 63 catches such a wrap.
    u8 alpha = 0;
    fade.GetSpriteAndAlpha(nullptr, &alpha);
    EXPECT_LE(alpha, 63);
}

class HeroStepTest : public SmallWorld {
protected:
    Hero* MakeHero(Point cell, Point next, u8 facing) {
        MakeMap(20, 20);
        Player* p = AddPlayer(0);
        const u16 type = AddHeroTemplate(2);
        db().BuildHeroPool();
        Hero* hero = PlaceHero(type, p, cell);
        EXPECT_NE(hero, nullptr);
        hero->facing = facing;
        hero->path.Reset(cell);
        hero->path.PushFront(next.x, next.y, 100, PathStepKind::Move);
        return hero;
    }
};

TEST_F(HeroStepTest, DurationsByStep) {
    Hero* hero = MakeHero(Point(5, 5), Point(6, 5), 3);
    EXPECT_EQ(HeroStepAnimation(nullptr, hero).duration.raw, 9102);
    // The cost stays 100, so the longer time, 13653 against 9102, comes from the step's direction
    // alone.
    hero->path.Reset(Point(5, 5));
    hero->path.PushFront(6, 6, 100, PathStepKind::Move);
    HeroStepAnimation diagonal(nullptr, hero);
    EXPECT_EQ(diagonal.duration.raw, 13653);
    EXPECT_EQ(diagonal.Cell(), Point(5, 5));
}

TEST_F(HeroStepTest, OffsetsTruncateTowardZero) {
    Hero* hero = MakeHero(Point(5, 5), Point(6, 4), 2);
    HeroStepAnimation step(nullptr, hero);
    ASSERT_EQ(step.duration.raw, 13653);
    // Half of 13653 is 6826.5, so 6826 falls just short of 20 of the full 40 pixels and 6827 just
    // passes it.
    step.elapsed = Fixed::FromRaw(6826);
    EXPECT_EQ(step.GetOffset(), Point(19, 0));
    step.elapsed = Fixed::FromRaw(6827);
    EXPECT_EQ(step.GetOffset(), Point(20, 0));
    hero->facing = 7;  // (-20, -9): negative parts truncate toward zero too
    step.elapsed = Fixed::FromRaw(6827);
    EXPECT_EQ(step.GetOffset(), Point(-10, -4));
    step.elapsed = step.duration;
    EXPECT_EQ(step.GetOffset(), FacingOffsets[7]);
}

TEST_F(HeroStepTest, EmptyRouteGivesTheWholeStepAtOnce) {
    Hero* hero = MakeHero(Point(5, 5), Point(6, 5), 5);
    // With no first step the duration is zero, so the offset cannot come from dividing by it.
    hero->path.Reset(Point(5, 5));
    HeroStepAnimation step(nullptr, hero);
    EXPECT_EQ(step.duration.raw, 0);
    EXPECT_EQ(step.GetOffset(), FacingOffsets[5]);
}

TEST_F(HeroStepTest, WalkingFrames) {
    Hero* hero = MakeHero(Point(5, 5), Point(6, 5), 3);
    HeroStepAnimation step(nullptr, hero);
    // Frames 1 to 8 change about every 1213.6 raw units. At 9710 all eight have passed and frame 1
    // returns, even though this step lasts only 9102.
    struct Case {
        i32 elapsed, frame;
    } cases[] = {{0, 1}, {6554, 6}, {1213, 1}, {1214, 2}, {8495, 7}, {8496, 8}, {9709, 8}, {9710, 1}};
    for (const Case& c : cases) {
        step.elapsed = Fixed::FromRaw(c.elapsed);
        i32 frame = 0;
        Point offset;
        step.GetFrame(&frame, &offset);
        EXPECT_EQ(frame, c.frame) << c.elapsed;
        EXPECT_EQ(offset, step.GetOffset());
    }
}

TEST_F(HeroStepTest, MapViewFollowsTheWalkAndEndsTheStep) {
    Hero* hero = MakeHero(Point(10, 10), Point(11, 10), 3);
    MapView view(Rect(0, 18, 320, 204), nullptr, world(), db());
    view.SetAnimation(new HeroStepAnimation(&view, hero));
    // 4551 is half of 9102, so the view must look at the hero's cell shifted by half a step, (10,
    // 4). The later 5000 carries the total past the end.
    EXPECT_TRUE(view.Update(Fixed::FromRaw(4551)));
    ASSERT_NE(view.Animation(), nullptr);
    MapView probe(Rect(0, 18, 320, 204), nullptr, world(), db());
    probe.CenterOn(Point(10, 10), Point(10, 4));
    EXPECT_EQ(view.Scroll(), probe.Scroll());
    EXPECT_TRUE(view.Update(Fixed::FromRaw(5000)));
    EXPECT_EQ(view.Animation(), nullptr) << "the finished step is taken and deleted";
}

TEST_F(HeroStepTest, TakeAnimationHandsItOver) {
    MakeMap(8, 8);
    MapView view(Rect(0, 18, 320, 204), nullptr, world(), db());
    FadeAnimation* fade = new FadeAnimation(&view, 700, 1, 1);
    view.SetAnimation(fade);
    EXPECT_EQ(view.TakeAnimation(), fade);
    EXPECT_EQ(view.Animation(), nullptr);
    // With its animation taken the view has nothing to advance, and deleting the fade falls to the
    // test.
    EXPECT_FALSE(view.Update(Fixed::One()));
    delete fade;
    view.SetAnimation(new FadeAnimation(&view, 700, 1, 1));
    EXPECT_TRUE(view.Update(Fixed::One()));
    EXPECT_EQ(view.Animation(), nullptr);
}
