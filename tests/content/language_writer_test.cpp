/*
 * Checks the path of the game's texts from a tab-separated source to the binary language file.
 * ParseTextSource adds numbered UTF-16 texts to a TextMap, EncodeLanguageFile lays that map out as
 * bytes, and LanguageFileEndsExactly walks the lengths to see whether they end where the file
 * does. The last test covers the UTF-8 conversion by itself, with a character that needs two
 * UTF-16 units.
 */
#include "tools/lib/language_writer.h"

#include <gtest/gtest.h>

#include "tools/lib/verify_texts.h"

namespace {

using tools::TextMap;

TEST(LanguageSource, ReadsNumbersEscapesCommentsAndCrlf) {
    TextMap texts;
    std::string error;
    // The first tab ends the number, so text 8 keeps its second tab. Text 7 is empty yet still
    // counts as an entry, which makes six.
    const std::string source =
        "# a comment line\n"
        "\n"
        "3\tOK\r\n"
        "5\tTwo\\nlines\n"
        "6\tback\\\\slash\n"
        "7\t\n"
        "8\tTab\tinside\n"
        "9\t\xD0\x90\xD0\xB1\n";  // Cyrillic capital A, small be
    ASSERT_TRUE(tools::ParseTextSource(source, "en.txt", &texts, &error)) << error;
    EXPECT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[3], u"OK");
    EXPECT_EQ(texts[5], u"Two\nlines");
    EXPECT_EQ(texts[6], u"back\\slash");
    EXPECT_EQ(texts[7], u"");
    EXPECT_EQ(texts[8], u"Tab\tinside");
    EXPECT_EQ(texts[9], std::u16string({char16_t(0x410), char16_t(0x431)}));
}

TEST(LanguageSource, RefusesBadLinesNamingTheLine) {
    struct Case {
        const char* source;
        const char* messagePart;
    };
    const Case cases[] = {
        {"1\tfine\nno tab here\n", "en.txt:2:"},
        {"x1\ttext\n", "not a text number"},
        {"-1\ttext\n", "not a text number"},
        {"\ttext\n", "not a text number"},
        {"32768\ttext\n", "above"},
        {"4\tA\\tB\n", "backslash"},
        {"4\tends in \\\n", "backslash"},
        {"4\t\xC3(\n", "UTF-8"},
        {"4\t\xC0\xAF\n", "UTF-8"},      // overlong '/'
        {"4\t\xED\xA0\x80\n", "UTF-8"},  // a surrogate
        {"4\tone\n4\ttwo\n", "defined twice"},
    };
    for (const auto& c : cases) {
        // A fresh map for each case, so "defined twice" can come from that case's own two lines
        // alone.
        TextMap texts;
        std::string error;
        EXPECT_FALSE(tools::ParseTextSource(c.source, "en.txt", &texts, &error)) << c.source;
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.source << " -> " << error;
    }
}

TEST(LanguageSource, NumberDefinedInTwoSourcesIsRefused) {
    TextMap texts;
    std::string error;
    ASSERT_TRUE(tools::ParseTextSource("1\tfirst\n1022\tworld\n", "en.txt", &texts, &error));
    EXPECT_FALSE(tools::ParseTextSource("1023\tmore\n1022\tagain\n", "en_world.txt", &texts, &error));
    EXPECT_NE(error.find("en_world.txt:2:"), std::string::npos) << error;
}

TEST(LanguageFile, NumbersFromZeroWithGapsWrittenEmpty) {
    TextMap texts;
    texts[1] = u"A";
    texts[3] = u"\u0411c";
    const std::vector<u8> bytes = tools::EncodeLanguageFile(texts);
    // The count is the highest number plus one, in two little-endian bytes. Each length takes four
    // bytes and counts UTF-16 units: the two characters of text 3 give 2, though they fill four
    // bytes.
    const std::vector<u8> expected = {
        4, 0,                           // count: numbers 0..3
        0, 0, 0, 0,                     // 0: empty
        1, 0, 0, 0, 'A',  0,            // 1
        0, 0, 0, 0,                     // 2: empty
        2, 0, 0, 0, 0x11, 0x04, 'c', 0  // 3
    };
    EXPECT_EQ(bytes, expected);
    std::string error;
    EXPECT_TRUE(tools::LanguageFileEndsExactly(std::vector<unsigned char>(bytes.begin(), bytes.end()), &error))
        << error;
    EXPECT_EQ(tools::EncodeLanguageFile(TextMap()), (std::vector<u8>{0, 0}));
}

TEST(LanguageFile, LayoutWalkFindsShortAndOverlongFiles) {
    TextMap texts;
    texts[0] = u"ab";
    const std::vector<u8> good = tools::EncodeLanguageFile(texts);
    std::string error;

    std::vector<unsigned char> longer(good.begin(), good.end());
    longer.push_back(0);
    EXPECT_FALSE(tools::LanguageFileEndsExactly(longer, &error));
    EXPECT_NE(error.find("1 bytes after"), std::string::npos) << error;

    // The good file has 2 + 4 + 4 = 10 bytes. With nine, the length still promises two units and
    // the second is cut in half.
    std::vector<unsigned char> shorter(good.begin(), good.end() - 1);
    EXPECT_FALSE(tools::LanguageFileEndsExactly(shorter, &error));
    EXPECT_NE(error.find("past the end"), std::string::npos) << error;

    // Here the two-byte count itself is incomplete.
    EXPECT_FALSE(tools::LanguageFileEndsExactly({1}, &error));
    EXPECT_FALSE(tools::LanguageFileEndsExactly({1, 0, 0, 0}, &error));  // length cut off
}

TEST(Utf8, RoundTripsOutsideTheBasicPlane) {
    std::u16string text;
    ASSERT_TRUE(tools::Utf8ToUtf16("a\xF0\x9F\x98\x80z", &text));
    // The four UTF-8 bytes in the middle become a surrogate pair, so the units are 1 + 2 + 1.
    EXPECT_EQ(text.size(), 4u);
    EXPECT_EQ(tools::Utf16ToUtf8(text), "a\xF0\x9F\x98\x80z");
}

}  // namespace
