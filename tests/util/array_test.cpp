#include "engine/util/array.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/util/grid.h"
#include "engine/util/string.h"

namespace {

// Only types that survive a bitwise move may be elements: a type that points into itself is
// refused when an Array of it is named, unless it says otherwise.
struct PointsIntoItself {
    char buffer[8];
    char* cursor = buffer;
    PointsIntoItself() = default;
    PointsIntoItself(const PointsIntoItself& other) : cursor(buffer + (other.cursor - other.buffer)) {}
};
static_assert(!MovesBitwise<PointsIntoItself>::value);
static_assert(MovesBitwise<Point>::value && MovesBitwise<String>::value);

TEST(Array, GrowthGoesOneTwoFourEight) {
    Array<u16> a;
    EXPECT_EQ(a.Items(), nullptr);
    const u32 want[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (u32 i = 0; i < 9; ++i) {
        ASSERT_EQ(a.Append(static_cast<u16>(i)), 1);
        EXPECT_EQ(a.Capacity(), want[i]) << i;
    }
    for (u32 i = 0; i < 9; ++i) EXPECT_EQ(a[i], i);
    a.RemoveAt(0);
    EXPECT_EQ(a.Capacity(), 16u);  // removing never shrinks
    EXPECT_EQ(a[0], 1);
    a.Clear();
    EXPECT_EQ(a.Items(), nullptr);
    EXPECT_EQ(a.Count(), 0u);
    EXPECT_EQ(a.Capacity(), 0u);
    a.Append(7);
    EXPECT_EQ(a.Capacity(), 1u);
}

TEST(Array, ReallocKeepsTheSmallerOfBothSizes) {
    void* block = Array<u8>::Realloc(nullptr, 8);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abcdefgh", 8);
    block = Array<u8>::Realloc(block, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
    block = Array<u8>::Realloc(block, 64);
    EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
    EXPECT_EQ(Array<u8>::Realloc(block, 0), nullptr);  // freed
    EXPECT_EQ(MemSize(nullptr), 0u);
}

TEST(Array, InsertAtMovesTheRestUp) {
    Array<int> a;
    for (int v : {10, 20, 30}) a.Append(v);
    EXPECT_EQ(a.InsertAt(1, 15), 1);
    EXPECT_EQ(a.InsertAt(0, a[3]), 1);  // own element while growing and moving
    EXPECT_EQ(a.InsertAt(99, 40), 1);   // at or beyond the count appends
    const std::vector<int> got(a.begin(), a.end());
    EXPECT_EQ(got, (std::vector<int>{30, 10, 15, 20, 30, 40}));
}

TEST(Array, SortedInsertGoesAfterEqualKeys) {
    SortedArray<int*> a;
    int v[9];
    struct Step {
        i32 key;
        int* value;
    } steps[] = {
        {5, &v[0]},  {3, &v[1]}, {5, &v[2]},   // equal key after the earlier one
        {-2, &v[3]},                           // smaller than all: index 0 (signed compare)
        {5, &v[4]},  {9, &v[5]},               // not smaller than the last: appended
        {3, &v[6]},  {4, &v[7]}, {-2, &v[8]},  // middle, between runs, equal to the first
    };
    for (const Step& s : steps) EXPECT_EQ(a.InsertSorted(s.value, s.key), 1);
    const int* order[] = {&v[3], &v[8], &v[1], &v[6], &v[7], &v[0], &v[2], &v[4], &v[5]};
    ASSERT_EQ(a.Count(), 9u);
    for (u32 i = 0; i < 9; ++i) EXPECT_EQ(a[i].value, order[i]) << i;
    EXPECT_EQ(a.UpperBound(5), 8u);
    EXPECT_EQ(a.UpperBound(-3), 0u);
    EXPECT_EQ(sizeof(Keyed<int*>), 16u);  // i32 key + pointer on this machine
}

// Elements that begin with their own key sort through InsertSortedElement.
struct WeightedStack {
    i32 key;
    i32 type;
    i32 count;
};

TEST(Array, SortedInsertOfWholeElements) {
    Array<WeightedStack> a;
    a.InsertSortedElement({7, 1, 10});
    a.InsertSortedElement({2, 2, 20});
    a.InsertSortedElement({7, 3, 30});
    a.InsertSortedElement({5, 4, 40});
    ASSERT_EQ(a.Count(), 4u);
    EXPECT_EQ(a[0].type, 2);
    EXPECT_EQ(a[1].type, 4);
    EXPECT_EQ(a[2].type, 1);
    EXPECT_EQ(a[3].type, 3);
}

TEST(Array, StringsAreCopiedAndFreed) {
    // ASan's leak check fails the test if destruction misses a buffer.
    Array<String> a;
    a.Append(String(u"first"));
    a.Append(String());
    for (int i = 0; i < 5; ++i) a.Append(a[0]);  // own element across growth
    EXPECT_EQ(a.Count(), 7u);
    for (u32 i = 2; i < 7; ++i) EXPECT_TRUE(a[i] == u"first");
    EXPECT_NE(a[2].Chars(), a[0].Chars());  // copies, never shared
    EXPECT_TRUE(a[1].UsesSharedEmpty());
    a.InsertAt(1, a[0]);
    a.RemoveAt(0);
    EXPECT_TRUE(a[0] == u"first");
    Array<String> copy(a);
    EXPECT_EQ(copy.Count(), a.Count());
    a.Clear();
    EXPECT_TRUE(copy[6] == u"first");
}

TEST(PointStack, LastInFirstOut) {
    PointStack s;
    s.Push(Point(1, 2));
    s.Push(Point(3, 4));
    Point p;
    ASSERT_TRUE(s.Pop(&p));
    EXPECT_EQ(p, Point(3, 4));
    ASSERT_TRUE(s.Pop(&p));
    EXPECT_EQ(p, Point(1, 2));
    EXPECT_FALSE(s.Pop(&p));
    EXPECT_EQ(s.Capacity(), 2u);
}

TEST(Grid, ResizeAlwaysReallocates) {
    Grid<u8> g;
    EXPECT_EQ(g.Cells(), nullptr);
    ASSERT_TRUE(g.Resize(3, 2));
    EXPECT_EQ(g.Width(), 3);
    EXPECT_EQ(g.Height(), 2);
    g.Fill(1);
    g.At(2, 1) = 9;
    EXPECT_EQ(g.Cells()[5], 9);  // row by row
    EXPECT_TRUE(g.InBounds(2, 1));
    EXPECT_FALSE(g.InBounds(3, 0));
    EXPECT_FALSE(g.InBounds(0, -1));
    ASSERT_TRUE(g.Resize(3, 2));  // same size: a fresh block (ASan would flag a stale one)
    ASSERT_TRUE(g.Resize(0, 0));
    EXPECT_EQ(g.Cells(), nullptr);
    EXPECT_FALSE(g.Resize(-1, 4));
    EXPECT_EQ(g.Cells(), nullptr);
    EXPECT_EQ(g.Width(), 0);
}

// Derived grids are deleted through the base.
struct CountedGrid : Grid<i8> {
    explicit CountedGrid(int* deaths) : deaths_(deaths) {}
    ~CountedGrid() override { ++*deaths_; }
    int* deaths_;
};

TEST(Grid, VirtualDestructor) {
    int deaths = 0;
    Grid<i8>* g = new CountedGrid(&deaths);
    ASSERT_TRUE(g->Resize(4, 4));
    delete g;
    EXPECT_EQ(deaths, 1);
}

}  // namespace
