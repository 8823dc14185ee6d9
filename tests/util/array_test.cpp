#include "engine/util/array.h"

#include <gtest/gtest.h>

#include "engine/util/grid.h"
#include "engine/util/string.h"

namespace {

TEST(Array, GrowthGoesOneTwoFourEight) {
    Array<u16> a;
    EXPECT_EQ(a.Items(), nullptr);
    const u32 want[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (u32 i = 0; i < 9; ++i) {
        ASSERT_EQ(a.Append(static_cast<u16>(i)), 1);
        EXPECT_EQ(a.Capacity(), want[i]) << i;
    }
    a.Clear();
    EXPECT_EQ(a.Items(), nullptr);
    EXPECT_EQ(a.Count(), 0u);
    EXPECT_EQ(a.Capacity(), 0u);
    a.Append(7);
    EXPECT_EQ(a.Capacity(), 1u);
}

TEST(Array, SortedInsertGoesAfterEqualKeys) {
    SortedArray<int*> a;
    int v[8];
    struct Step {
        i32 key;
        int* value;
    } steps[] = {{5, &v[0]}, {3, &v[1]}, {5, &v[2]}, {-2, &v[3]}, {5, &v[4]}, {9, &v[5]}, {3, &v[6]}, {4, &v[7]}};
    for (const Step& s : steps) EXPECT_EQ(a.InsertSorted(s.value, s.key), 1);
    const int* order[] = {&v[3], &v[1], &v[6], &v[7], &v[0], &v[2], &v[4], &v[5]};
    ASSERT_EQ(a.Count(), 8u);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(a[i].value, order[i]) << i;
}

TEST(Array, StringsAreCopiedAndFreed) {
    Array<String> a;
    a.Append(String(u"first"));
    a.Append(String());
    for (int i = 0; i < 5; ++i) a.Append(a[0]);  // own element across growth
    EXPECT_EQ(a.Count(), 7u);
    for (u32 i = 2; i < 7; ++i) EXPECT_TRUE(a[i] == u"first");
    EXPECT_TRUE(a[1].UsesSharedEmpty());
}

TEST(Grid, ResizeAllocates) {
    Grid<u8> g;
    EXPECT_EQ(g.Cells(), nullptr);
    ASSERT_TRUE(g.Resize(3, 2));
    EXPECT_EQ(g.Width(), 3);
    g.Fill(1);
    g.At(2, 1) = 9;
    EXPECT_EQ(g.Cells()[5], 9);
}

}  // namespace
