/*
 * Tests the integer geometry and fixed-point arithmetic with tables of inputs and exact results. A
 * rect covers x to x + w - 1, and the clipping cases follow from that inclusive edge. The clip
 * functions work in place and return whether anything is left, so the loops pass copies and
 * compare the result only on success. The rounding cases matter as much as the plain ones, because
 * shifts and divisions treat negative numbers differently.
 */
#include <gtest/gtest.h>

#include "engine/util/fixed.h"
#include "engine/util/rect.h"
#include "support/engine/printers.h"

namespace {

TEST(Geometry, NoneValues) {
    EXPECT_TRUE(kNonePoint.IsNone());
    EXPECT_EQ(kNonePoint, Point(0x7FFF, 0x7FFF));
    EXPECT_EQ(kNoneSize, Size(0xFFFF, 0xFFFF));
    EXPECT_TRUE(kNoneSize.IsNone());
    EXPECT_EQ(kNoneRect, Rect(kNonePoint, kNoneSize));
    EXPECT_TRUE(kNoneRect.IsNone());
    EXPECT_FALSE(Rect(0, 0, 1, 1).IsNone());
    EXPECT_FALSE(Point(0, 0).IsNone());
}

// The right edge is 10 + 5 - 1 = 14, so column 14 is inside and 15 is not. Inflate(2) moves the
// corner by 2 and adds 4 to each dimension, giving 9 by 8; Shrink(2) undoes it exactly.
TEST(Rect, InflateShrinkContains) {
    Rect r(10, 20, 5, 4);
    EXPECT_EQ(r.Right(), 14);
    EXPECT_EQ(r.Bottom(), 23);
    r.Inflate(2);
    EXPECT_EQ(r, Rect(8, 18, 9, 8));
    r.Shrink(2);
    EXPECT_EQ(r, Rect(10, 20, 5, 4));
    struct Case {
        Point p;
        bool in;
    } cases[] = {{{10, 20}, true},  {{14, 23}, true}, {{15, 20}, false},
                 {{10, 24}, false}, {{9, 20}, false}, {{10, 19}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.in) << c.p.x << "," << c.p.y;
}

TEST(Rect, Intersects) {
    const Rect a(0, 0, 10, 10);
    struct Case {
        Rect b;
        bool hit;
    } cases[] = {
        {{10, 0, 5, 5}, false},  // touches the right edge only
        {{9, 9, 5, 5}, true},    // one shared pixel
        {{0, 10, 5, 5}, false},   {{-5, -5, 5, 5}, false}, {{2, 2, 2, 2}, true},
        {{-5, -5, 30, 30}, true}, {{2, 2, 0, 5}, false},  // empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.Intersects(c.b), c.hit) << c.b.x << "," << c.b.y;
        // The answer must not depend on which rect is asked.
        EXPECT_EQ(c.b.Intersects(a), c.hit);
    }
}

// Cutting the near side must shrink the size as well as move the corner: x = -5 with width 20
// becomes x = 0 with width 15. Zero or negative sizes count as empty and are refused even when the
// corner lies inside.
TEST(Rect, ClipTo) {
    const Rect bounds(0, 0, 320, 240);
    struct Case {
        Rect r;
        bool ok;
        Rect want;
    } cases[] = {
        {{10, 10, 20, 20}, true, {10, 10, 20, 20}},
        {{-5, -6, 20, 20}, true, {0, 0, 15, 14}},
        {{310, 230, 20, 20}, true, {310, 230, 10, 10}},
        {{-10, 0, 10, 5}, false, {}},  // cut to zero width
        {{400, 10, 5, 5}, false, {}},  // wholly outside
        {{10, 250, 5, 5}, false, {}},
        {{-20, -20, 400, 300}, true, bounds},
        {{10, 10, 0, 5}, false, {}},  // empty from the start
        {{10, 10, 5, -3}, false, {}},
    };
    for (const Case& c : cases) {
        Rect r = c.r;
        EXPECT_EQ(r.ClipTo(bounds), c.ok) << c.r.x << "," << c.r.y;
        // On failure the rect's contents are not compared, so this test gives callers no promise
        // about them.
        if (c.ok) {
            EXPECT_EQ(r, c.want) << c.r.x << "," << c.r.y;
        }
    }
}

// An axis without a flag is centred. When opposite flags are both set, top beats bottom and left
// beats right. The far edges come from box size minus item size: x = 100 + 21 - 10 = 111 and y =
// 50 + 31 - 6 = 75.
TEST(Rect, Align) {
    const Rect box(100, 50, 21, 31);
    const Size size(10, 6);
    struct Case {
        u32 flags;
        Rect want;
    } cases[] = {
        {ALIGN_CENTER, {105, 62, 10, 6}},  // x + 10 - 5, y + 15 - 3
        {ALIGN_TOP, {105, 50, 10, 6}},
        {ALIGN_BOTTOM, {105, 75, 10, 6}},
        {ALIGN_TOP | ALIGN_BOTTOM, {105, 50, 10, 6}},
        {ALIGN_LEFT, {100, 62, 10, 6}},
        {ALIGN_RIGHT, {111, 62, 10, 6}},
        {ALIGN_LEFT | ALIGN_RIGHT, {100, 62, 10, 6}},
        {ALIGN_RIGHT | ALIGN_BOTTOM, {111, 75, 10, 6}},
    };
    for (const Case& c : cases) EXPECT_EQ(Rect::Align(size, box, c.flags), c.want) << c.flags;
    // Halves are taken separately, with arithmetic shifts.
    EXPECT_EQ(Rect::Align(Size(3, 3), Rect(0, 0, 5, 5), 0), Rect(1, 1, 3, 3));
    // An arithmetic shift takes -3 to -2 and 7 to 3, so x = 0 - 2 - 3 = -5. Division toward zero
    // would give -1 - 3 = -4.
    EXPECT_EQ(Rect::Align(Size(7, 1), Rect(0, 0, -3, 1), 0), Rect(-5, 0, 7, 1));
}

// Both rects must stay the same size and in step, so a cut on one side is carried to the other. A
// destination at (-10, -5) loses 10 columns and 5 rows, and the source therefore starts at (10, 5)
// with 30 by 25 left.
TEST(ClipBlit, ClipsBothSides) {
    const Rect screen(0, 0, 320, 240);
    const Rect picture(0, 0, 40, 30);
    struct Case {
        Rect d, s;
        bool ok;
        Rect wantD, wantS;
    } cases[] = {
        {{50, 60, 40, 30}, {0, 0, 40, 30}, true, {50, 60, 40, 30}, {0, 0, 40, 30}},
        // Source starting at x = -3: destination moves right by 3, three columns fewer.
        {{50, 60, 40, 30}, {-3, 0, 40, 30}, true, {53, 60, 37, 30}, {0, 0, 37, 30}},
        {{-10, -5, 40, 30}, {0, 0, 40, 30}, true, {0, 0, 30, 25}, {10, 5, 30, 25}},
        {{300, 230, 40, 30}, {0, 0, 40, 30}, true, {300, 230, 20, 10}, {0, 0, 20, 10}},
        {{10, 10, 40, 30}, {20, 10, 40, 30}, true, {10, 10, 20, 20}, {20, 10, 20, 20}},  // past the picture
        {{400, 10, 40, 30}, {0, 0, 40, 30}, false, {}, {}},                              // destination outside
        {{10, 10, 40, 30}, {50, 0, 40, 30}, false, {}, {}},                              // source outside
        {{10, 10, 0, 30}, {0, 0, 0, 30}, false, {}, {}},                                 // nothing to copy
    };
    for (const Case& c : cases) {
        Rect d = c.d, s = c.s;
        EXPECT_EQ(ClipBlit(d, screen, s, picture), c.ok) << c.d.x << "," << c.s.x;
        if (c.ok) {
            EXPECT_EQ(d, c.wantD) << c.d.x << "," << c.s.x;
            EXPECT_EQ(s, c.wantS) << c.d.x << "," << c.s.x;
        }
    }
}

// The rect spans rows and columns 10 to 29. The point holds the start and end is an inclusive
// coordinate on the same axis, so a line from 0 to 100 becomes 10 to 29.
TEST(ClipLines, ClampToTheRect) {
    const Rect r(10, 10, 20, 20);
    Point p(15, 0);
    i32 end = 100;
    EXPECT_TRUE(ClipVLine(p, end, r));
    EXPECT_EQ(p.y, 10);
    EXPECT_EQ(end, 29);
    p = Point(15, 0);
    end = 5;
    EXPECT_FALSE(ClipVLine(p, end, r));  // both ends clamp to the same row
    p = Point(30, 12);
    end = 20;
    EXPECT_FALSE(ClipVLine(p, end, r));  // right of the rect
    p = Point(0, 15);
    end = 50;
    EXPECT_TRUE(ClipHLine(p, end, r));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(end, 29);
    p = Point(12, 9);
    end = 20;
    // Row 9 is just above the rect; a line is clamped along its length but refused when it lies
    // off to the side.
    EXPECT_FALSE(ClipHLine(p, end, r));
    p = Point(12, 12);
    end = 20;
    EXPECT_FALSE(ClipHLine(p, end, Rect(10, 10, 0, 20)));  // empty rect
}

// The distance is the larger of the two absolute differences: 3 and 7 give 7, not their sum.
TEST(Geometry, ChebyshevDistance) {
    EXPECT_EQ(ChebyshevDistance(Point(0, 0), Point(3, -7)), 7);
    EXPECT_EQ(ChebyshevDistance(Point(5, 5), Point(1, 3)), 4);
    EXPECT_EQ(ChebyshevDistance(Point(2, 2), Point(2, 2)), 0);
}

// Raw values hold 16 fraction bits, so 65536 is one and 32768 is a half. Half times half is 32768
// * 32768 >> 16 = 16384, a quarter.
TEST(Fixed, MulDivSub) {
    const Fixed half = Fixed::FromRaw(32768), one_and_half = Fixed::FromRaw(0x18000);
    const Fixed two = Fixed::FromInt(2), three = Fixed::FromInt(3);
    EXPECT_EQ(Fixed::Mul(one_and_half, two), three);
    EXPECT_EQ(Fixed::Mul(half, half).raw, 16384);
    // 2/3 = 43690.67 in raw units: truncated, one below the rounded value.
    EXPECT_EQ(Fixed::Div(two, three).raw, 43690);
    EXPECT_EQ(Fixed::Div(-two, three).raw, -43690);  // toward zero
    // A negative product shifts arithmetically: toward negative infinity.
    EXPECT_EQ(Fixed::Mul(Fixed::FromRaw(-1), half).raw, -1);
    // -3 * 32768 = -98304, which is -1.5 after scaling and goes down to -2. Mul and Div thus round
    // negative results in different directions.
    EXPECT_EQ(Fixed::Mul(Fixed::FromRaw(-3), half).raw, -2);
    // The product goes through 64 bits.
    EXPECT_EQ(Fixed::Mul(Fixed::FromInt(1000), Fixed::FromInt(20)), Fixed::FromInt(20000));
    // The raw dividend is 1310720000, which has no room in 32 bits for another 16-bit scale-up.
    EXPECT_EQ(Fixed::Div(Fixed::FromInt(20000), Fixed::FromInt(1000)), Fixed::FromInt(20));
    // A zero divisor yields zero instead of a trap.
    EXPECT_EQ(Fixed::Div(two, Fixed()).raw, 0);
    EXPECT_EQ(Fixed::Sub(half, two).raw, -0x18000);
    EXPECT_TRUE(Fixed::GreaterEqual(two, two));
    EXPECT_FALSE(Fixed::GreaterEqual(half, two));
    // The smallest negative fraction becomes -1, not 0: conversion to int rounds down.
    EXPECT_EQ(Fixed::FromRaw(-1).ToInt(), -1);
    EXPECT_EQ((two + half).raw, 0x28000);
}

}  // namespace
