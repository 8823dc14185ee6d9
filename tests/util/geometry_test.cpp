#include <gtest/gtest.h>

#include "engine/util/fixed.h"
#include "engine/util/rect.h"

namespace {

TEST(Geometry, NoneValues) {
    EXPECT_TRUE(kNonePoint.IsNone());
    EXPECT_EQ(kNonePoint, Point(0x7FFF, 0x7FFF));
    EXPECT_EQ(kNoneSize, Size(0xFFFF, 0xFFFF));
    EXPECT_EQ(kNoneRect, Rect(kNonePoint, kNoneSize));
    EXPECT_TRUE(kNoneRect.IsNone());
    EXPECT_FALSE(Rect(0, 0, 1, 1).IsNone());
}

TEST(Fixed, MulAndDiv) {
    const Fixed one_and_half = Fixed::FromRaw(0x18000), two = Fixed::FromInt(2), three = Fixed::FromInt(3);
    EXPECT_EQ(Fixed::Mul(one_and_half, two), three);
    EXPECT_EQ(Fixed::Div(two, three).raw, 43690);  // 2/3 = 43690.67 truncated
}

}  // namespace
