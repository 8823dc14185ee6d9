/*
 * Checks the isometric mapping between cells and pixels, and the scrolling, floating texts and
 * reset of a map view. The geometry tests call free functions and need no world. Those on the
 * fixture make a map first, then a 320 x 204 view on it that marks its owner dirty when the scroll
 * changes. The expected scroll values follow from cells 40 pixels wide and 20 high, with a margin
 * of 40 round the map.
 */
#include <gtest/gtest.h>

#include "advmap/map_view.h"
#include "engine/ui/view.h"
#include "support/world/small_world.h"

// The first argument times 4 and times 2 gives half the width and half the height of a cell: 20
// and 10 for 5. So (7, 3) lies at ((7 - 3) * 20, (7 + 3) * 10).
TEST(IsoGeometry, CellToPixel) {
    EXPECT_EQ(IsoCellToPixel(5, Point(0, 0)), Point(0, 0));
    EXPECT_EQ(IsoCellToPixel(5, Point(1, 0)), Point(20, 10));
    EXPECT_EQ(IsoCellToPixel(5, Point(0, 1)), Point(-20, 10));
    EXPECT_EQ(IsoCellToPixel(5, Point(7, 3)), Point(80, 100));
    EXPECT_EQ(IsoCellToPixel(2, Point(7, 3)), Point(32, 40));
}

TEST(IsoGeometry, EveryCellRoundTrips) {
    for (int y = -16; y < 272; ++y)
        for (int x = -16; x < 272; ++x) {
            const Point c(x, y);
            // The reference point is the top tip of the diamond; ten pixels down is its middle,
            // clear of the edges.
            ASSERT_EQ(IsoPixelToCell(5, IsoCellToPixel(5, c) + Point(0, 10)), c);
        }
}

TEST(IsoGeometry, EveryPixelOfADiamondBelongsToItsCell) {
    // The diamond hung from the reference point: |dx| / 20 + |dy - 10| / 10 < 1, away from
    // the boundary where rounding decides.
    const Point c(9, 4);
    const Point r = IsoCellToPixel(5, c);
    for (int dy = 1; dy < 19; ++dy)
        for (int dx = -19; dx <= 19; ++dx) {
            const int ady = dy < 10 ? 10 - dy : dy - 10;
            const int adx = dx < 0 ? -dx : dx;
            // The condition above times 200, less a margin of 40: at dy 10 it tests dx up to 16.
            if (adx * 10 + ady * 20 > 200 - 40) continue;
            EXPECT_EQ(IsoPixelToCell(5, r + Point(dx, dy)), c) << dx << "," << dy;
        }
}

class MapViewTest : public SmallWorld {
protected:
    View owner{nullptr, Rect(0, 0, 320, 240), VIEW_PLAIN, 0, 0};
};

TEST_F(MapViewTest, CentringOnA36Map) {
    MakeMap(36, 36);
    MapView view(Rect(0, 18, 320, 204), &owner, world(), db());
    view.CenterOn(Point(0, 0));
    EXPECT_EQ(view.Scroll(), Point(600, 0));
    view.CenterOn(Point(10, 10));
    // Across, the cell is at 36 * 20 + 40 = 760, less half the view, 160. Down, 200 + 40 - 102 =
    // 138; for (0, 0) that sum is negative and stops at 0.
    EXPECT_EQ(view.Scroll(), Point(600, 138));
    EXPECT_EQ(view.GetCenterCell(), Point(10, 10));
    view.CenterOn(Point(20, 14), Point(3, -4));
    EXPECT_EQ(view.Scroll(), Point(600 + 120 + 3, 340 + 40 - 102 - 4));
}

TEST_F(MapViewTest, TheCentreCellIsTheCentredCell) {
    MakeMap(72, 72);
    MapView view(Rect(0, 18, 320, 204), &owner, world(), db());
    // These cells lie far enough inside the map for no scroll to be clamped, which could put
    // another cell in the centre.
    for (int y = 8; y < 60; y += 5)
        for (int x = 8; x < 60; x += 7) {
            view.CenterOn(Point(x, y));
            EXPECT_EQ(view.GetCenterCell(), Point(x, y)) << x << "," << y;
        }
}

TEST_F(MapViewTest, ScrollLimitsAndDirtyOwner) {
    MakeMap(36, 36);
    MapView view(Rect(0, 18, 320, 204), &owner, world(), db());
    const int limitX = 36 * 40 - 320 + 80, limitY = 36 * 20 - 204 + 80;
    struct Case {
        int in, x;
    } xs[] = {{-5, 0}, {0, 0}, {17, 17}, {limitX, limitX}, {limitX + 1, limitX}, {100000, limitX}};
    for (const Case& c : xs) {
        view.SetScrollX(c.in);
        EXPECT_EQ(view.ScrollX(), c.x) << c.in;
    }
    view.SetScrollY(100000);
    EXPECT_EQ(view.ScrollY(), limitY);
    view.SetScrollY(-1);
    EXPECT_EQ(view.ScrollY(), 0);

    owner.dirty = 0;
    view.SetScrollX(view.ScrollX());
    EXPECT_EQ(owner.dirty, 0) << "an unchanged scroll leaves the owner clean";
    view.SetScrollX(view.ScrollX() - 1);
    EXPECT_EQ(owner.dirty, 1);
}

TEST_F(MapViewTest, MapNarrowerThanTheViewPinsTheNegativeLimit) {
    MakeMap(4, 4);
    MapView view(Rect(0, 18, 320, 204), &owner, world(), db());
    // The limit is -80 here. 50 lies above it and becomes -80, yet -10 becomes 0, so a negative
    // value is settled first and does not meet the limit afterwards.
    view.SetScrollX(50);
    EXPECT_EQ(view.ScrollX(), 4 * 40 - 320 + 80);
    view.SetScrollX(-10);
    EXPECT_EQ(view.ScrollX(), 0);
}

TEST_F(MapViewTest, MapTextsFadeAndKeepTheWorldWaiting) {
    MakeMap(36, 36);
    MapView view(Rect(0, 18, 320, 204), &owner, world(), db());
    EXPECT_FALSE(view.Update(Fixed::FromRaw(1000)));
    view.AddMapText(String(u"+5"), Point(3, 4));
    ASSERT_EQ(view.MapTexts().Count(), 1u);
    EXPECT_EQ(view.MapTexts().First()->alpha, 0);
    EXPECT_TRUE(view.Update(Fixed()));
    EXPECT_EQ(view.MapTexts().First()->alpha, 255);
    // A text lasts two units of time: its alpha goes 255, 128, 0, and it leaves only when its time
    // falls below zero.
    EXPECT_TRUE(view.Update(Fixed::One()));
    EXPECT_EQ(view.MapTexts().First()->alpha, 128);
    EXPECT_TRUE(view.Update(Fixed::One()));  // exactly 0 left: still there
    EXPECT_EQ(view.MapTexts().Count(), 1u);
    EXPECT_EQ(view.MapTexts().First()->alpha, 0);
    EXPECT_TRUE(view.Update(Fixed::FromRaw(1)));  // below 0: gone, but this frame counted
    EXPECT_EQ(view.MapTexts().Count(), 0u);
    EXPECT_FALSE(view.Update(Fixed::FromRaw(1)));
}

TEST_F(MapViewTest, NewGameForgetsThePreviousOne) {
    MakeMap(36, 36);
    MapView view(Rect(0, 18, 320, 204), &owner, world(), db());
    view.CenterOn(Point(20, 20));
    view.AddMapText(String(u"x"), Point(1, 1));
    view.SetAnimation(new FadeAnimation(&view, 300, 2, 2));
    view.cursorCell = Point(4, 4);
    view.ResetForNewGame();
    EXPECT_EQ(view.Scroll(), Point(0, 0));
    EXPECT_EQ(view.MapTexts().Count(), 0u);
    EXPECT_EQ(view.Animation(), nullptr);
    EXPECT_TRUE(view.CacheOrigin().IsNone());
    EXPECT_TRUE(view.cursorCell.IsNone());
}

TEST(MapTexts, RiseAndAlpha) {
    // The heights fit y - 46 + alpha / 7 in whole numbers, so a text rises as it fades: 255 gives
    // 50 - 46 + 36 = 40.
    EXPECT_EQ(MapTextPoint(Point(100, 50), 255), Point(120, 40));
    EXPECT_EQ(MapTextPoint(Point(100, 50), 100), Point(120, 18));
    EXPECT_EQ(MapTextPoint(Point(100, 50), 0), Point(120, 4));
    // Double the value, capped at 255: a text stays opaque through the first half of its life.
    EXPECT_EQ(MapTextAlpha(255), 255);
    EXPECT_EQ(MapTextAlpha(128), 255);
    EXPECT_EQ(MapTextAlpha(127), 254);
    EXPECT_EQ(MapTextAlpha(100), 200);
    EXPECT_EQ(MapTextAlpha(0), 0);
}
