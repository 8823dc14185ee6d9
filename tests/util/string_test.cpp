/*
 * Fixes the contract of the UTF-16 string: how buffers are sized and released, how edits cope with
 * text taken from the string itself, and what the formatter prints. Several tests compare the
 * pointer from Chars() as well as the text, because keeping or giving up a buffer is part of the
 * behaviour. Formatting is checked for ordinary conversions, for arguments that do not fit them
 * and for the length cap.
 */
#include "engine/util/string.h"

#include <gtest/gtest.h>

#include <string>

#include "support/engine/printers.h"

namespace {

std::u16string S(const String& s) { return std::u16string(s.Chars(), s.Length()); }

TEST(String, EmptyStringsShareTheStaticBuffer) {
    String a, b;
    EXPECT_EQ(a.Chars(), b.Chars());
    EXPECT_TRUE(a.UsesSharedEmpty());
    EXPECT_EQ(a.Capacity(), 0u);
    // A copy of an empty string, like one built from empty text, takes the shared buffer and none
    // of its own.
    String c(a);
    EXPECT_TRUE(c.UsesSharedEmpty());
    String d(u"");
    EXPECT_TRUE(d.UsesSharedEmpty());
}

// The rows all fit n + 2 rounded up to a multiple of 16: 14 gives 16, 15 needs 17 and so gets 32,
// 31 needs 33 and gets 48. Asking for capacity leaves the length at 0 with a terminator in place.
TEST(String, CapacityRule) {
    struct Case {
        u32 n, capacity;
    } cases[] = {{1, 16}, {14, 16}, {15, 32}, {30, 32}, {31, 48}, {100, 112}};
    for (const Case& c : cases) {
        String s;
        s.SetCapacity(c.n);
        EXPECT_EQ(s.Capacity(), c.capacity) << c.n;
        EXPECT_EQ(s.Length(), 0u);
        EXPECT_EQ(s.Chars()[0], 0);
    }
    String one(u"x");
    EXPECT_EQ(one.Capacity(), 16u);
    String fifteen(u"123456789012345");
    EXPECT_EQ(fifteen.Capacity(), 32u);
}

TEST(String, SetCapacityKeepsPrefixAndSkipsSameRoundedCapacity) {
    String s(u"abcdefghij");  // capacity 16
    const char16_t* before = s.Chars();
    s.SetCapacity(12);  // still 16: nothing changes, not even the length
    EXPECT_EQ(s.Chars(), before);
    EXPECT_EQ(S(s), u"abcdefghij");
    s.SetCapacity(40);
    EXPECT_EQ(s.Capacity(), 48u);
    EXPECT_EQ(S(s), u"abcdefghij");
    // Here the rounded capacity drops from 48 to 16, so the text is cut to 3 units. The same call
    // on a string already at 16 would change nothing, so SetCapacity cannot stand in for a
    // truncation.
    s.SetCapacity(3);
    EXPECT_EQ(s.Capacity(), 16u);
    EXPECT_EQ(S(s), u"abc");
    s.SetCapacity(0);
    EXPECT_TRUE(s.UsesSharedEmpty());
    EXPECT_EQ(s.Capacity(), 0u);
}

TEST(String, AssignZeroFreesTheBuffer) {
    String s(u"hello");
    s.Assign(u"x", 0);
    EXPECT_TRUE(s.UsesSharedEmpty());
    EXPECT_EQ(s.Capacity(), 0u);
    EXPECT_EQ(s.Length(), 0u);
}

TEST(String, AssignAndInsertFromOwnText) {
    String s(u"abcdefghijklmnopqrstuvwxyz");
    const String& same = s;
    s = same;  // self-assignment
    EXPECT_EQ(S(s), u"abcdefghijklmnopqrstuvwxyz");
    s.Assign(s.Chars() + 20, 3);  // shrinks the buffer: the text must be copied first
    EXPECT_EQ(S(s), u"uvw");
    String t(u"0123456789abcde");  // 15 units, capacity 32
    // Source and target overlap: units 0 to 14 are read while 5 to 19 are written. A plain forward
    // copy would keep repeating 01234.
    t.Insert(t.Chars(), 5);        // grows to 30 units: the source must survive the move
    EXPECT_EQ(S(t), u"012340123456789abcde56789abcde");
    String u(u"abc");
    // Assigning from a pointer one unit into the same text shifts it left, so the old buffer must
    // stay readable until the copy is done.
    u = u.Chars() + 1;
    EXPECT_EQ(S(u), u"bc");
}

TEST(String, Insert) {
    String s(u"world");
    s.Insert(u"hello ", 0);
    EXPECT_EQ(S(s), u"hello world");
    s.Insert(u"!", 999);  // beyond the length appends
    EXPECT_EQ(S(s), u"hello world!");
    const char16_t* before = s.Chars();
    // Inserting nothing keeps even the buffer, so pointers obtained earlier stay valid.
    s.Insert(u"", 3);
    EXPECT_EQ(s.Chars(), before);
    EXPECT_EQ(S(s), u"hello world!");
    String e;
    e.Insert(u"", 0);
    EXPECT_TRUE(e.UsesSharedEmpty());
}

TEST(String, ConcatLeftMidFindLast) {
    String a(u"C:\\Game\\"), b(u"game.gfx");
    EXPECT_EQ(S(String::Concat(a, b)), u"C:\\Game\\game.gfx");
    EXPECT_EQ(S(String::ConcatText(a, u"vrk.cfg")), u"C:\\Game\\vrk.cfg");
    // The separators are at 2 and 7, and the later one counts. A miss, including in an empty
    // string, gives -1.
    EXPECT_EQ(a.FindLast(u'\\'), 7);
    EXPECT_EQ(b.FindLast(u'\\'), -1);
    EXPECT_EQ(String().FindLast(u'a'), -1);

    String s(u"abcdef");
    EXPECT_EQ(S(s.Left(3)), u"abc");
    EXPECT_EQ(S(s.Left(100)), u"abcdef");
    EXPECT_TRUE(String().Left(5).UsesSharedEmpty());

    struct Case {
        u32 start, count;
        const char16_t* want;
    } cases[] = {
        {2, 3, u"cde"},
        {2, 0, u"cdef"},
        {0, 0, u"abcdef"},
        {6, 0, u""},
        {9, 2, u""},
        {4, 100, u"ef"},             // count clamped to the string
        {1, 0xFFFFFFFFu, u"bcdef"},  // start + count would wrap
    };
    // A count of 0 means everything from start on, so {2, 0} gives cdef and not an empty string. A
    // start at or past the length gives empty text. In the wrapping row 1 + 0xFFFFFFFF is 0 in 32
    // bits, so the count has to be limited against the 5 units remaining rather than through the
    // sum.
    for (const Case& c : cases) EXPECT_EQ(S(s.Mid(c.start, c.count)), c.want) << c.start << "," << c.count;
    EXPECT_TRUE(String().Mid(0, 3).UsesSharedEmpty());
}

// The conversions follow printf, including a width taken from an argument: %*d with 4 and 9 pads
// to four places. An unknown letter such as %y is copied out and uses up no argument, so the
// following %d still receives the 5.
TEST(String, FormatConversions) {
    String name(u"Tarn");
    struct Case {
        String got;
        const char16_t* want;
    } cases[] = {
        {String::Format(u"%d %s", 3, name), u"3 Tarn"},
        {String::Format(u"%s", u"lit"), u"lit"},
        {String::Format(u"%02d : %02d", 7, 5), u"07 : 05"},
        {String::Format(u"#I%04X", 0x12a), u"#I012A"},
        {String::Format(u"#A%02X", 255), u"#AFF"},
        {String::Format(u"%08X", 0xDEADBEEFu), u"DEADBEEF"},
        {String::Format(u"%x", -1), u"ffffffff"},
        {String::Format(u"%.2f", 3.14159), u"3.14"},
        {String::Format(u"%d%%", 40), u"40%"},
        {String::Format(u"%5d|%-5d|%+d|% d", 42, 42, 42, 42), u"   42|42   |+42| 42"},
        {String::Format(u"%05d", -42), u"-0042"},
        {String::Format(u"%.3d", 7), u"007"},
        {String::Format(u"%6s|%-6s|%.2s", u"ab", u"ab", u"abcd"), u"    ab|ab    |ab"},
        {String::Format(u"%*d", 4, 9), u"   9"},
        {String::Format(u"%c%c", u'O', 75), u"OK"},
        {String::Format(u"%u", 4000000000u), u"4000000000"},
        {String::Format(u"%d", -2147483647 - 1), u"-2147483648"},
        {String::Format(u"%lld", 1234567890123LL), u"1234567890123"},
        {String::Format(u"%#x %#o", 255, 8), u"0xff 010"},
        {String::Format(u"%08.3f", -1.5), u"-001.500"},
        {String::Format(u"%e", 12345.0), u"1.234500e+04"},
        {String::Format(u"%y%d", 5), u"%y5"},  // not a conversion: stands as written
        {String::Format(u"100%"), u"100%"},
        {String::Format(u"\u0416%s", u"\u0436"), u"\u0416\u0436"},
    };
    for (const Case& c : cases) EXPECT_EQ(S(c.got), c.want);
}

// A conversion checks the kind of its argument and prints nothing on a mismatch, not even the
// padding: %5d with 1.5 leaves the brackets empty. The mismatched argument is still used up. In
// the swapped case %s takes the 1 and %d takes the text, so just the space between them remains.
TEST(String, FormatPrintsNothingForArgumentsOfTheWrongKind) {
    struct Case {
        String got;
        const char16_t* want;
    } cases[] = {
        {String::Format(u"[%s]", 42), u"[]"},
        {String::Format(u"[%d]", u"text"), u"[]"},
        {String::Format(u"[%5d]", 1.5), u"[]"},
        {String::Format(u"[%f]", 3), u"[]"},
        {String::Format(u"[%d][%s]"), u"[][]"},        // no arguments at all
        {String::Format(u"%d %d %d", 1, 2), u"1 2 "},  // too few
        {String::Format(u"%s %d", 1, u"x"), u" "},     // swapped
        {String::Format(u"%d", 5, 6, 7), u"5"},        // extra ones are ignored
        {String::Format(u"[%s]", static_cast<const char16_t*>(nullptr)), u"[]"},
    };
    for (const Case& c : cases) EXPECT_EQ(S(c.got), c.want);
}

// The cap applies to the whole output, whether the units come from an argument, from padding as in
// %9000d or from the format's own text.
TEST(String, FormatIsCappedAt8911Units) {
    std::u16string big(10000, u'x');
    String s = String::Format(u"%s", big.c_str());
    EXPECT_EQ(s.Length(), String::kFormatMax);
    EXPECT_EQ(s.Chars()[s.Length()], 0);
    EXPECT_EQ(String::Format(u"%9000d", 1).Length(), String::kFormatMax);
    std::u16string fmt(8911, u'y');
    // The 8911 literal units fill the output, so none of the digits of 12345 fit.
    EXPECT_EQ(String::Format((fmt + u"%d").c_str(), 12345).Length(), 8911u);
    EXPECT_EQ(String::Format(fmt.c_str()).Length(), 8911u);
}

TEST(String, FormatToEmptyFreesAndAppendFormat) {
    String s(u"old text");
    s.SetFormat(u"%s", u"");
    EXPECT_TRUE(s.UsesSharedEmpty());
    EXPECT_EQ(s.Capacity(), 0u);

    String line(u"Gold: ");
    // The result is the new total length, 6 + 4 = 10, not the number of units added.
    EXPECT_EQ(line.AppendFormat(u"%d", 1500), 10u);
    EXPECT_EQ(S(line), u"Gold: 1500");
    // The target is also both arguments, so the output must be complete before the old text is
    // replaced. It comes to 10 + 5 + 10 = 25 units.
    line.SetFormat(u"%s and %s", line, line);  // its own text as argument
    EXPECT_EQ(S(line), u"Gold: 1500 and Gold: 1500");
    String fmt(u"%d-%d");
    EXPECT_EQ(S(String::Format(fmt, 1, 2)), u"1-2");
}

}  // namespace
