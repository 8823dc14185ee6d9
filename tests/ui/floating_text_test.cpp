/*
 * Checks the floating-text list as a ring closed by the list's own link, End(), so that an empty
 * list is that link pointing at itself both ways. Xs reads the order through First and Next, while
 * ExpectConsistent follows the raw links, so iteration and relinking are tested apart. Unlink
 * gives a node back to the test, which then deletes it; nodes still linked are left to Clear or
 * the destructor.
 */
#include "engine/ui/floating_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<i32> Xs(const FloatingTextList& list) {
    std::vector<i32> xs;
    for (FloatingText* t = list.First(); t != nullptr; t = list.Next(t)) xs.push_back(t->x);
    return xs;
}

// Walks the ring both ways from the list's own link and checks every link pair.
void ExpectConsistent(const FloatingTextList& list) {
    u32 n = 0;
    const FloatingTextLink* link = list.End()->next;
    // The bound on n stops the walk on a ring that never comes back to End(). With Count() at 4
    // such a walk stops at n = 5, so the count check fails instead of the test hanging.
    for (; link != list.End() && n <= list.Count(); link = link->next, ++n) EXPECT_EQ(link->next->prev, link);
    EXPECT_EQ(n, list.Count());
    EXPECT_EQ(list.End()->prev->next, list.End());
    EXPECT_EQ(list.End()->next->prev, list.End());
}

TEST(FloatingTextList, PushUnlinkClear) {
    FloatingTextList list;
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.End()->next, list.End());
    list.Clear();
    EXPECT_EQ(list.End()->next, list.End());
    EXPECT_EQ(list.End()->prev, list.End());

    auto* only = new FloatingText(Fixed::One(), String(u"#FF00+5"), Point(1, 2));
    EXPECT_EQ(only->alpha, 0);
    EXPECT_EQ(only->remaining, Fixed::One());
    list.PushBack(only);
    ExpectConsistent(list);
    list.Unlink(only);
    EXPECT_EQ(only->next, nullptr);
    EXPECT_EQ(only->prev, nullptr);
    EXPECT_TRUE(list.IsEmpty());
    ExpectConsistent(list);
    delete only;

    for (i32 i = 1; i <= 4; ++i) list.PushBack(new FloatingText(Fixed::One(), String(u"t"), Point(i, 0)));
    EXPECT_EQ(Xs(list), (std::vector<i32>{1, 2, 3, 4}));
    // The owner's walk: take the next node before unlinking the current one.
    for (FloatingText* t = list.First(); t != nullptr;) {
        FloatingText* next = list.Next(t);
        if (t->x % 2 == 1) {
            list.Unlink(t);
            delete t;
        }
        t = next;
    }
    EXPECT_EQ(Xs(list), (std::vector<i32>{2, 4}));
    EXPECT_EQ(list.Last()->x, 4);
    ExpectConsistent(list);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    ExpectConsistent(list);
    list.PushBack(new FloatingText(Fixed::One(), String(u"left for the destructor"), Point(0, 0)));
}

}  // namespace
