/*
 * Pins down the buffer rules of the byte string: capacity comes in multiples of 16, a string of
 * length zero gives up its buffer for the shared empty one, and a zero byte follows the text after
 * a cut.
 */
#include "engine/util/ansi_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string S(const AnsiString& s) { return std::string(s.Chars(), s.Length()); }

TEST(AnsiString, AssignAndCapacity) {
    AnsiString s;
    EXPECT_TRUE(s.UsesSharedEmpty());
    s.Assign("BUTTON_MINIMIZE_APP", 19);
    EXPECT_EQ(S(s), "BUTTON_MINIMIZE_APP");
    EXPECT_EQ(s.Capacity(), 32u);
    s.Assign(s.Chars() + 16, 3);  // its own text, into a smaller buffer
    EXPECT_EQ(S(s), "APP");
    EXPECT_EQ(s.Capacity(), 16u);
    s.Assign("x", 0);
    EXPECT_TRUE(s.UsesSharedEmpty());
    EXPECT_EQ(s.Capacity(), 0u);
}

TEST(AnsiString, Truncate) {
    AnsiString s("abcdef");
    // A length beyond the text acts as a request for space: capacity becomes 112, the length stays
    // 6.
    s.Truncate(100);  // only room
    EXPECT_EQ(S(s), "abcdef");
    EXPECT_EQ(s.Capacity(), 112u);
    s.Truncate(3);
    EXPECT_EQ(S(s), "abc");
    EXPECT_EQ(s.Chars()[3], 0);
    s.Truncate(0);
    EXPECT_TRUE(s.UsesSharedEmpty());
    AnsiString e;
    e.Truncate(5);
    EXPECT_EQ(e.Length(), 0u);
    EXPECT_EQ(e.Chars()[0], 0);
}

TEST(AnsiString, Erase) {
    struct Case {
        u32 position, n;
        const char* want;
    } cases[] = {
        {0, 2, "cdef"}, {2, 2, "abef"}, {4, 10, "abcd"}, {0, 0, "abcdef"}, {6, 1, "abcdef"}, {9, 1, "abcdef"},
    };
    // {4, 10} runs past the end and removes just the last two characters; positions 6 and 9 have
    // nothing to remove.
    for (const Case& c : cases) {
        AnsiString s("abcdef");
        s.Erase(c.position, c.n);
        EXPECT_EQ(S(s), c.want) << c.position << "," << c.n;
        EXPECT_EQ(s.Chars()[s.Length()], 0);
    }
}

}  // namespace
