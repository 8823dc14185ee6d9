/*
 * Checks the rules that keep a game text usable where it is shown or formatted. ScanConversions
 * reduces a text to its printf conversions, CheckText compares these and the text's markup and
 * glyphs with a requirement, and ParseRequired reads such requirements from rows. The TextFolder
 * tests then run the same rules over a language file and a settings file on disk, and the last
 * test measures labels with the built fonts. Problems come back as words in a string or a report,
 * so the tests search for the telling part of the message.
 */
#include "tools/lib/verify_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/gfx/font_set.h"
#include "engine/util/string.h"
#include "tools/lib/language_writer.h"
#include "tools/lib/verify.h"

namespace {

TEST(ScanConversions, KindsInOrder) {
    struct Case {
        const char16_t* text;
        const char* conversions;
    };
    // Flags, width and precision are dropped and %i counts as %d, so "%04X and %-3d" gives "%X
    // %d". What remains is the kind and order of the arguments, which is what the caller's values
    // must match. An escaped %% takes no argument and is not listed.
    const Case cases[] = {
        {u"plain label", ""},        {u"%d gold", "%d"},     {u"%s meets %s", "%s %s"},     {u"Level %d %s", "%d %s"},
        {u"100%% sure of %s", "%s"}, {u"%i is %d", "%d %d"}, {u"#I%04X and %-3d", "%X %d"}, {u"%.5s %u", "%s %u"},
    };
    for (const auto& c : cases) {
        const tools::ConversionScan scan = tools::ScanConversions(c.text);
        EXPECT_TRUE(scan.ok) << scan.error;
        EXPECT_EQ(scan.conversions, c.conversions) << tools::Utf16ToUtf8(c.text);
    }
    // hasPercent is also true for a mere %%, although no conversion is listed. That tells such a
    // text apart from one without any percent sign, which matters for texts used as arguments.
    EXPECT_TRUE(tools::ScanConversions(u"100%% sure").hasPercent);
    EXPECT_FALSE(tools::ScanConversions(u"sure").hasPercent);
}

TEST(ScanConversions, RefusesWhatTheGameCannotFormatSafely) {
    // In "10% more" the blank is a valid printf flag, so the scan reads on and meets the m as the
    // conversion.
    const char16_t* bad[] = {
        u"50%",       // cut off
        u"10% more",  // would read a conversion
        u"%ld",       // 64-bit on this platform
        u"%ls",       // not a UTF-16 text
        u"%hd",
        u"%*d",  // width from an extra argument
        u"%.*s",
        u"%1$s",  // numbered arguments
        u"%f",       u"%n", u"%p",
    };
    for (const char16_t* text : bad) {
        EXPECT_FALSE(tools::ScanConversions(text).ok) << tools::Utf16ToUtf8(text);
    }
}

tools::TextRequirement Needs(const char* conversions) {
    tools::TextRequirement r;
    // "arg" marks a text that is itself inserted into another one, as in the rows of the required
    // list. Any other string is the exact list of conversions, and an empty one means none.
    if (std::string(conversions) == "arg") {
        r.argumentOnly = true;
    } else {
        r.conversions = conversions;
    }
    return r;
}

TEST(CheckText, MatchesTheUse) {
    struct Case {
        const char16_t* text;
        const char* needs;
        const char* problemPart;  // empty: the text fits
    };
    // Order counts as much as kind, since printf takes its arguments by position: "%s %d" given a
    // number first would read that number as a pointer. An argument text may not even hold %%,
    // because an inserted text is not formatted again and both signs would show. In the markup, #F
    // takes three hex digits, so "#FFC0Gold" is a colour followed by "Gold", while "#F1" ends too
    // early and "#FG00" has a wrong digit.
    const Case cases[] = {
        {u"OK", "", ""},
        {u"%s joins your army.", "%s", ""},
        {u"%d %s join you.", "%d %s", ""},
        {u"%s %d join you.", "%d %s", "conversions %s %d"},  // swapped order
        {u"Round %s", "%d", "conversions %s"},               // wrong kind
        {u"You won.", "%s %d", "conversions none"},          // missing
        {u"%d damage", "", "needs none"},                    // extra
        {u"Gold", "arg", ""},
        {u"100%% Gold", "arg", "no '%'"},
        {u"#FFC0Gold#FFFF", "", ""},
        {u"#S2Title\nbody", "", ""},
        {u"Top #1 hero", "", "markup"},
        {u"#S5big", "", "font"},
        {u"#FG00x", "", "digit"},
        {u"cut #F1", "", "cut off"},
        {u"tilde ~", "", "glyph"},
        {u"curly \u2019quote", "", "glyph"},
        {u"\u0414\u0430", "", ""},
    };
    for (const auto& c : cases) {
        const std::string problem = tools::CheckText(c.text, Needs(c.needs));
        // An empty expected part must be handled apart: find would match it in any message, and
        // the case would pass even with a problem reported.
        if (std::string(c.problemPart).empty()) {
            EXPECT_EQ(problem, "") << tools::Utf16ToUtf8(c.text);
        } else {
            EXPECT_NE(problem.find(c.problemPart), std::string::npos)
                << tools::Utf16ToUtf8(c.text) << " -> " << problem;
        }
    }
}

TEST(RequiredList, ReadsTextsAndSpritesAndRefusesBadRows) {
    tools::RequiredList list;
    std::string error;
    // Trailing columns may be left out, as in the rows of text 97 and sprite 1. The rows are kept
    // in their order within each kind, which the checks by position below rely on.
    ASSERT_TRUE(
        tools::ParseRequired("# comment\n"
                             "text\t3\t\t\t\n"
                             "text\t71\t%s %s\t\t\n"
                             "text\t97\targ\n"
                             "sprite\t166\t\tplain\t40x20\n"
                             "sprite\t785\t\trle\t\n"
                             "sprite\t1\t\tany\n",
                             &list, &error))
        << error;
    ASSERT_EQ(list.texts.size(), 3u);
    EXPECT_EQ(list.texts[1].conversions, "%s %s");
    EXPECT_TRUE(list.texts[2].argumentOnly);
    ASSERT_EQ(list.sprites.size(), 3u);
    EXPECT_EQ(list.sprites[0].coding, tools::SpriteCoding::Plain);
    EXPECT_EQ(list.sprites[0].width, 40);
    EXPECT_EQ(list.sprites[0].height, 20);
    EXPECT_EQ(list.sprites[1].coding, tools::SpriteCoding::RunLength);
    // A width of 0 means that no size is asked for.
    EXPECT_EQ(list.sprites[2].width, 0);

    // In order: an unknown kind, a number that is not one, an unknown coding, a size without its
    // height, a second row that starts with a blank, and a number given twice.
    const char* bad[] = {"texts\t3\n",       "text\tx\n",         "sprite\t1\t\tshiny\n", "sprite\t1\t\tany\t40\n",
                         "text\t3\n text\n", "text\t3\ntext\t3\n"};
    for (const char* row : bad) {
        tools::RequiredList ignored;
        EXPECT_FALSE(tools::ParseRequired(row, &ignored, &error)) << row;
    }
}

// A small program folder written by the real builders, with one text that goes wrong.
class TextFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("tw_verify_texts_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // Starts from the project's own settings file, so a test that needs a fault in the
        // settings has to add just that fault.
        std::filesystem::copy_file(std::string(TW_SOURCE_DIR) + "/content/vrk.cfg", dir_ / "vrk.cfg",
                                   std::filesystem::copy_options::overwrite_existing);
        std::string error;
        ASSERT_TRUE(
            tools::ParseRequired("text\t0\t\t\t\ntext\t3\t\t\t\ntext\t4\t%d %s\t\t\n"
                                 "text\t5\targ\t\t\n",
                                 &required_, &error))
            << error;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    tools::VerifyReport Verify(const tools::TextMap& texts) {
        std::string error;
        // Writes the language file anew but leaves vrk.cfg alone, so a test can edit the settings
        // first and then call this. Both checks add to one report.
        EXPECT_TRUE(tools::WriteLanguageFile((dir_ / tools::kLanguageFileName).string(), texts, &error));
        tools::VerifyReport report;
        tools::VerifySettingsFile(dir_.string(), required_, &report);
        tools::VerifyLanguageFile(dir_.string(), required_, &report);
        return report;
    }

    std::filesystem::path dir_;
    tools::RequiredList required_;
};

std::string Joined(const tools::VerifyReport& report) {
    std::string all;
    for (const auto& f : report.Failures()) all += f + "\n";
    return all;
}

TEST_F(TextFolder, PassesWhenEveryTextFits) {
    const tools::VerifyReport report = Verify({{0, u""}, {3, u"OK"}, {4, u"%d %s"}, {5, u"Gold"}});
    EXPECT_TRUE(report.Ok()) << Joined(report);
}

TEST_F(TextFolder, FailsOnWrongConversionMissingOrEmptyText) {
    struct Case {
        tools::TextMap texts;
        const char* failurePart;
    };
    // Each case departs from the passing set in one place: swapped conversions, a percent sign in
    // an argument, an empty text and an absent one. Text 5 has the highest number, so leaving it
    // out makes the file end at text 4 and is reported as missing, not as empty.
    const Case cases[] = {
        {{{0, u""}, {3, u"OK"}, {4, u"%s %d"}, {5, u"Gold"}}, "text 4"},
        {{{0, u""}, {3, u"OK"}, {4, u"%d %s"}, {5, u"50%% Gold"}}, "text 5"},
        {{{0, u""}, {3, u""}, {4, u"%d %s"}, {5, u"Gold"}}, "text 3 is empty"},
        {{{0, u""}, {3, u"OK"}, {4, u"%d %s"}}, "text 5 is missing"},
    };
    for (const auto& c : cases) {
        const tools::VerifyReport report = Verify(c.texts);
        EXPECT_FALSE(report.Ok());
        EXPECT_NE(Joined(report).find(c.failurePart), std::string::npos) << Joined(report);
    }
}

TEST_F(TextFolder, FailsOnBytesAfterTheLastText) {
    // Called for the file it writes; its report is not needed.
    Verify({{0, u""}, {3, u"OK"}, {4, u"%d %s"}, {5, u"Gold"}});
    {
        // The block closes the stream, so the added byte is on disk before the file is read again.
        std::ofstream append(dir_ / tools::kLanguageFileName, std::ios::binary | std::ios::app);
        append.put('\0');
    }
    tools::VerifyReport report;
    tools::VerifyLanguageFile(dir_.string(), required_, &report);
    EXPECT_NE(Joined(report).find("1 bytes after"), std::string::npos) << Joined(report);
}

TEST_F(TextFolder, FailsOnSettingsTheGameWouldIgnore) {
    {
        // Closed at the end of the block for the same reason: Verify must find these lines in the
        // file.
        std::ofstream cfg(dir_ / "vrk.cfg", std::ios::binary | std::ios::app);
        cfg << "SHOW_COMBAT_GRID = YES\nHELP_MODE = btn_prog1\nSURVEY_MAP_SCALE = big\n"
               "LANGUAGE_FILE = other.lng\n";
    }
    const std::string all = Joined(Verify({{0, u""}, {3, u"OK"}, {4, u"%d %s"}, {5, u"Gold"}}));
    // Four lines give five messages, because the language file line fails twice: it names another
    // file than the expected one, and that file is not in the folder.
    for (const char* part : {"SHOW_COMBAT_GRID = YES", "HELP_MODE = btn_prog1", "SURVEY_MAP_SCALE = big",
                             "LANGUAGE_FILE names 'other.lng'", "other.lng: the game cannot open"}) {
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
    }
}

TEST_F(TextFolder, FailsWhenAnOptionIsLeftOut) {
    std::filesystem::path cfg = dir_ / "vrk.cfg";
    std::ifstream in(cfg);
    std::string kept, line;
    while (std::getline(in, line)) {
        // rfind with position 0 can match at the start of the line alone, so this drops the lines
        // that begin with the option and keeps those that merely mention it.
        if (line.rfind("MAKE_SCREENSHOT", 0) != 0) kept += line + "\n";
    }
    in.close();
    // The file was read in full and closed before it is emptied here. The unnamed stream is
    // destroyed at the end of this statement, which flushes the text before Verify reads it.
    std::ofstream(cfg, std::ios::trunc) << kept;
    const std::string all = Joined(Verify({{0, u""}, {3, u"OK"}, {4, u"%d %s"}, {5, u"Gold"}}));
    EXPECT_NE(all.find("MAKE_SCREENSHOT is not set"), std::string::npos) << all;
}

}  // namespace

namespace {

TEST(TextWidths, LabelsMustFitTheirPlaceInTheBuiltFonts) {
    FontSet fonts;
    std::u16string folder;
    ASSERT_TRUE(tools::Utf8ToUtf16(std::string(TW_GAME_DIR) + "/", &folder));
    ASSERT_TRUE(fonts.Load(String(folder.c_str())));
    tools::RequiredList required;
    std::string error;
    // The fifth field holds a style and the room for the label, so "1:40" allows a width of 40 in
    // style 1. The three rows use the styles 1, 0 and 2.
    ASSERT_TRUE(tools::ParseRequired("text\t1\t\t\t1:40\ntext\t2\t\t\t0:40\ntext\t3\t\t\t2:40\n", &required, &error))
        << error;
    // A text's place in the table is its number, so the empty first entry stands for number 0,
    // which no row asks for.
    const std::vector<std::u16string> table = {u"", u"OK", u"OK", u"OK"};
    tools::VerifyReport report;
    tools::VerifyTextTable(table, required, &fonts, "test", &report);
    EXPECT_TRUE(report.Ok()) << Joined(report);

    // Texts 1 and 3 are now too wide while text 2 still fits, which shows that each label is
    // measured by itself and a fitting one is not blamed for its neighbours.
    const std::vector<std::u16string> wide = {u"", u"Far too long a label", u"OK", u"Surrender now"};
    tools::VerifyReport wide_report;
    tools::VerifyTextTable(wide, required, &fonts, "test", &wide_report);
    const std::string all = Joined(wide_report);
    EXPECT_NE(all.find("text 1 "), std::string::npos) << all;
    EXPECT_EQ(all.find("text 2 "), std::string::npos) << all;
    EXPECT_NE(all.find("text 3 "), std::string::npos) << all;

    EXPECT_FALSE(tools::ParseRequired("text\t1\t\t\t3:40\n", &required, &error));
    EXPECT_FALSE(tools::ParseRequired("text\t1\t\t\t40\n", &required, &error));
}

}  // namespace
