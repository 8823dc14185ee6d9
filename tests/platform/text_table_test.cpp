/*
 * Checks how a language file becomes a TextTable and how its texts are looked up. Bytes builds the
 * file contents, and Load turns them back into plain strings together with the first text that was
 * cut off. The table holds as many texts as the file's count says, with empty ones where the data
 * runs out, so the numbers of the texts stay valid even for a damaged file.
 */
#include "engine/platform/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/settings.h"
#include "engine/platform/sys/debug.h"
#include "support/engine/temp_folder.h"

namespace {

std::u16string S(const String& s) { return std::u16string(s.Chars(), s.Length()); }

// Builds a language file: count, then per text its length and units.
struct Bytes {
    std::string data;
    // Shifting puts the low byte first whatever the byte order of the machine that runs the test.
    Bytes& U16(u16 v) {
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>(v >> 8);
        return *this;
    }
    Bytes& U32(u32 v) {
        for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    // Writes no length, which lets a case pair these units with a length that does not match them.
    Bytes& Units(const std::u16string& text) {
        for (char16_t c : text) U16(c);
        return *this;
    }
    // The length counts 16-bit units, not bytes: "Gold" is written as 4 followed by 8 bytes.
    Bytes& Text(const std::u16string& text) { return U32(static_cast<u32>(text.size())).Units(text); }
};

// The texts of the file, and (in cut) the number of the first text the file did not hold.
std::vector<std::u16string> Load(const std::string& bytes, i32* cut = nullptr) {
    TextTable table;
    table.LoadBytes(reinterpret_cast<const u8*>(bytes.data()), static_cast<u32>(bytes.size()));
    std::vector<std::u16string> out;
    for (u32 i = 0; i < table.Count(); ++i) out.push_back(S(table.Get(i)));
    if (cut) *cut = table.FirstCutText();
    return out;
}

using Texts = std::vector<std::u16string>;

// cut: the first text whose data the file does not hold (-1: every counted text is there), so
// that the start can tell a damaged file from one whose texts are merely empty.
TEST(TextTable, FileCases) {
    struct Case {
        const char* label;
        std::string bytes;
        Texts texts;
        i32 cut;
    };
    // A file too short for its count has no texts and so none cut. The wrapping length is chosen
    // with care: 0x80000001 doubled is 2 in 32 bits, just the size of the one unit that follows,
    // so a size worked out in 32 bits would accept it. In the last case one unit needs two bytes
    // and only one is there.
    const Case cases[] = {
        {"empty file", "", {}, -1},
        {"one byte", std::string(1, '\x03'), {}, -1},
        {"no texts", Bytes().U16(0).data, {}, -1},
        {"three texts",
         Bytes().U16(3).Text(u"Gold").Text(u"").Text(u"\u0416\u0438\u0442\u044c").data,
         {u"Gold", u"", u"\u0416\u0438\u0442\u044c"},
         -1},
        {"count 3, two complete texts", Bytes().U16(3).Text(u"a").Text(u"bc").data, {u"a", u"bc", u""}, 2},
        {"length 0 takes four bytes", Bytes().U16(2).Text(u"").Text(u"next").data, {u"", u"next"}, -1},
        {"last text of length 0", Bytes().U16(2).Text(u"a").Text(u"").data, {u"a", u""}, -1},
        // The cut text's units are then read as the next length, which does not fit either.
        {"length past the end", Bytes().U16(3).Text(u"ok").U32(100).Units(u"cd").data, {u"ok", u"", u""}, 1},
        {"length whose double wraps in 32 bits", Bytes().U16(2).U32(0x80000001u).Units(u"x").data, {u"", u""}, 0},
        {"largest length", Bytes().U16(1).U32(0xFFFFFFFFu).Units(u"xyz").data, {u""}, 0},
        {"half a length", Bytes().U16(2).Text(u"a").U16(5).data, {u"a", u""}, 1},
        {"odd trailing byte", Bytes().U16(1).U32(1).data + "x", {u""}, 0},
    };
    for (const Case& c : cases) {
        // -2 is not a result any case expects, so a value that was never set is noticed.
        i32 cut = -2;
        EXPECT_EQ(Load(c.bytes, &cut), c.texts) << c.label;
        EXPECT_EQ(cut, c.cut) << c.label;
    }
}

TEST(TextTable, CountBeyondTheDataGivesEmptyTexts) {
    i32 cut = -1;
    const Texts texts = Load(Bytes().U16(0xFFFF).Text(u"first").data, &cut);
    // Must stop the test on failure, since the last index read below needs the full size.
    ASSERT_EQ(texts.size(), 0xFFFFu);
    EXPECT_EQ(cut, 1);
    EXPECT_EQ(texts[0], u"first");
    EXPECT_EQ(texts[0xFFFE], u"");
}

// Collects what Listen receives; a test has to clear it first and take the hook off afterwards, or
// texts from elsewhere mix in.
std::u16string g_debug;
void Listen(const char16_t* text) { g_debug += text; }

TEST(TextTable, LookupOutsideTheTableIsEmpty) {
    const std::string bytes = Bytes().U16(2).Text(u"zero").Text(u"one").data;
    TextTable table;
    table.LoadBytes(reinterpret_cast<const u8*>(bytes.data()), static_cast<u32>(bytes.size()));
    g_debug.clear();
    sys::SetDebugHook(Listen);
    EXPECT_EQ(S(table[1]), u"one");
    EXPECT_TRUE(g_debug.empty());
    EXPECT_TRUE(table[2].IsEmpty());
    EXPECT_TRUE(table[0xFFFF].IsEmpty());
    // The largest index there is: a bounds check that added one to it would wrap to 0 and let it
    // through.
    EXPECT_TRUE(table.Get(static_cast<u32>(-1)).IsEmpty());
    sys::SetDebugHook(nullptr);
    EXPECT_NE(g_debug.find(u"2"), std::u16string::npos);
}

TEST(TextTable, LoadsTheLanguageFileOfTheSettings) {
    TempFolder folder;
    ASSERT_TRUE(folder.Write("en.lng", Bytes().U16(2).Text(u"Yes").Text(u"No").data));
    Settings settings;
    TextTable table;
    EXPECT_FALSE(table.Load(folder.Folder(), settings)) << "no LANGUAGE_FILE";
    settings.languageFile = String(u"missing.lng");
    EXPECT_FALSE(table.Load(folder.Folder(), settings));
    // A failed load leaves the table empty, and the same table can still be loaded afterwards.
    EXPECT_EQ(table.Count(), 0u);
    settings.languageFile = String(u"en.lng");
    ASSERT_TRUE(table.Load(folder.Folder(), settings));
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(S(table[0]), u"Yes");
    EXPECT_EQ(S(table[1]), u"No");

    ASSERT_TRUE(folder.Write("empty.lng", ""));
    TextTable empty;
    EXPECT_TRUE(empty.LoadFile(folder.Path("empty.lng"))) << "any file that opens loads";
    EXPECT_EQ(empty.Count(), 0u);
}

}  // namespace
