/*
 * Checks how the text of a settings file ends up in a Settings object. The text goes either
 * through a vrk.cfg written to a temporary folder and read by Settings::Load, or as a single line
 * straight into ConfigFile::ParseLine. File results are compared with fresh settings altered by
 * hand, so a field that changes without cause fails just like one that stays put. No object is
 * shared between the tests.
 */
#include "engine/platform/settings.h"

#include "engine/platform/input_event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/engine/temp_folder.h"

namespace {

// The length is passed on, so a zero unit inside the text takes part in the comparison instead of
// ending it.
std::u16string S(const String& s) { return std::u16string(s.Chars(), s.Length()); }

// EXPECT rather than ASSERT lets one run report every field that differs, and the label tells
// which case it was. A field added to Settings needs a line here too, or a case that wrongly
// changes it still passes.
void ExpectSame(const Settings& got, const Settings& want, const std::string& label) {
    EXPECT_EQ(got.helpButton, want.helpButton) << label;
    EXPECT_EQ(got.handButton, want.handButton) << label;
    EXPECT_EQ(got.surveyButton, want.surveyButton) << label;
    EXPECT_EQ(got.minimizeButton, want.minimizeButton) << label;
    EXPECT_EQ(got.screenshotButton, want.screenshotButton) << label;
    EXPECT_EQ(got.confirmEndTurn, want.confirmEndTurn) << label;
    EXPECT_EQ(got.overlandGrid, want.overlandGrid) << label;
    EXPECT_EQ(got.combatGrid, want.combatGrid) << label;
    EXPECT_EQ(got.surveyFiltering, want.surveyFiltering) << label;
    EXPECT_EQ(got.surveyScale, want.surveyScale) << label;
    EXPECT_EQ(got.pathLength, want.pathLength) << label;
    EXPECT_EQ(got.leftHander, want.leftHander) << label;
    EXPECT_EQ(S(got.languageFile), S(want.languageFile)) << label;
}

// The values are spelled out because other tests compare with a fresh Settings, which would move
// along with a changed default. -1 lies outside the button values, which start at 0.
TEST(Settings, Defaults) {
    Settings s;
    EXPECT_EQ(s.helpButton, -1);
    EXPECT_EQ(s.handButton, -1);
    EXPECT_EQ(s.surveyButton, -1);
    EXPECT_EQ(s.minimizeButton, -1);
    EXPECT_EQ(s.screenshotButton, -1);
    EXPECT_TRUE(s.confirmEndTurn);
    EXPECT_FALSE(s.overlandGrid);
    EXPECT_TRUE(s.combatGrid);
    EXPECT_TRUE(s.surveyFiltering);
    EXPECT_EQ(s.surveyScale, 1);
    EXPECT_FALSE(s.pathLength);
    EXPECT_FALSE(s.leftHander);
    EXPECT_TRUE(s.languageFile.IsEmpty());
}

// Each file is read into fresh settings; the result must equal the defaults changed only as
// the case says.
TEST(Settings, FileCases) {
    struct Case {
        const char* label;
        std::string text;
        // Applied to fresh settings to build the expected result; an empty function means the text
        // must have no effect at all.
        std::function<void(Settings&)> change;
    };
    // Several cases depend on the defaults. The combat grid starts on, so the value "OFF // hide
    // it" must not count as OFF. In the repeated-key case the overland grid goes on, then off, and
    // "maybe" leaves it off, which is its default again; BTN_NONE is no button name, so BTN_UP
    // stays and handButton is the one difference.
    const Case cases[] = {
        {"blanks around key, '=' and value; value in lower case", " \t SHOW_OVERLAND_GRID \t=  on \t\n",
         [](Settings& s) { s.overlandGrid = true; }},
        {"key in lower case is ignored", "show_overland_grid=ON\n", [](Settings&) {}},
        {"button name in lower case is ignored", "HELP_MODE=btn_enter\n", [](Settings&) {}},
        {"no trailing comments: the note is part of the value", "SHOW_COMBAT_GRID=OFF // hide it\n", [](Settings&) {}},
        {"line beginning with '='", "=ON\n", [](Settings&) {}},
        {"'=' as the last character (K=)", "SHOW_OVERLAND_GRID=\nK=\n", [](Settings&) {}},
        {"only blanks after '='", "SHOW_OVERLAND_GRID=   \n", [](Settings&) {}},
        {"only blanks before '='", "   =ON\n", [](Settings&) {}},
        {"no '='", "SHOW_OVERLAND_GRID ON\n", [](Settings&) {}},
        {"comment after blanks", "   // SHOW_OVERLAND_GRID=ON\n", [](Settings&) {}},
        {"comment", "//LEFTHANDER_MODE=ON\n", [](Settings&) {}},
        {"value containing '='", "LANGUAGE_FILE = texts=en.lng\n",
         [](Settings& s) { s.languageFile = String(u"texts=en.lng"); }},
        {"UTF-8 file name", "LANGUAGE_FILE=d\xC3\xA4nisch.lng\n",
         [](Settings& s) { s.languageFile = String(u"d\u00E4nisch.lng"); }},
        {"unknown key", "SOUND=ON\n", [](Settings&) {}},
        {"switch value neither ON nor OFF", "ENDTURN_CONFIRM=no\n", [](Settings&) {}},
        {"a key given twice takes its last valid value",
         "SHOW_OVERLAND_GRID=ON\nSHOW_OVERLAND_GRID=OFF\nSHOW_OVERLAND_GRID=maybe\nHAND_MODE=BTN_UP\nHAND_MODE=BTN_"
         "NONE\n",
         [](Settings& s) { s.handButton = BTN_UP; }},
        {"CRLF line ends", "SHOW_OVERLAND_GRID=ON\r\nTP_PATH_LENGTH=on\r\nMINIMIZE_APP=BTN_PROG2\r\n",
         [](Settings& s) {
             // The carriage return has to be dropped for switches and button names alike: "ON\r"
             // is neither ON nor OFF, and "BTN_PROG2\r" names no button.
             s.overlandGrid = true;
             s.pathLength = true;
             s.minimizeButton = BTN_PROG2;
         }},
        {"last line without line break", "LEFTHANDER_MODE=ON", [](Settings& s) { s.leftHander = true; }},
        {"empty file", "", [](Settings&) {}},
        {"every key",
         "LANGUAGE_FILE=en.lng\nSHOW_OVERLAND_GRID=ON\nSHOW_COMBAT_GRID=OFF\nENDTURN_CONFIRM=OFF\n"
         "LEFTHANDER_MODE=ON\nSURVEY_MAP_FILTRATION=OFF\nSURVEY_MAP_SCALE=5\nTP_PATH_LENGTH=ON\n"
         "HELP_MODE=BTN_PROG1\nHAND_MODE=BTN_PROG2\nSURVEY_MODE=BTN_PROG3\nMINIMIZE_APP=BTN_ENTER\n"
         "MAKE_SCREENSHOT=BTN_PROG6\n",
         [](Settings& s) {
             // Each value differs from its default, so a key that is not recognised shows up as a
             // difference.
             s.languageFile = String(u"en.lng");
             s.overlandGrid = true;
             s.combatGrid = false;
             s.confirmEndTurn = false;
             s.leftHander = true;
             s.surveyFiltering = false;
             // The file says 5, which lies between 4 and 7, both of which give scale 2 in the
             // SurveyMapScale test.
             s.surveyScale = 2;
             s.pathLength = true;
             s.helpButton = BTN_PROG1;
             s.handButton = BTN_PROG2;
             s.surveyButton = BTN_PROG3;
             s.minimizeButton = BTN_ENTER;
             s.screenshotButton = BTN_PROG6;
         }},
        // A line longer than the 1023-byte buffer is read in pieces, each a line of its own.
        {"long line read in pieces", std::string(1023, ' ') + "SHOW_OVERLAND_GRID=ON\n",
         [](Settings& s) { s.overlandGrid = true; }},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the file of one case from being read by the next.
        TempFolder folder;
        ASSERT_TRUE(folder.Write("vrk.cfg", c.text));
        Settings got;
        // Load succeeds even when no line is usable or the file is empty; it is the missing file
        // that makes it return false.
        EXPECT_TRUE(got.Load(folder.Folder())) << c.label;
        Settings want;
        c.change(want);
        ExpectSame(got, want, c.label);
    }
}

// Numbers below 4 give scale 1, 4 to 7 give 2 and 8 upwards give 3. The odd inputs fall into the
// same three: "12x" gives 3 as 12 would, "abc" gives 1 as 0 does, and both -1 and a number too
// long for an integer end at 3.
TEST(Settings, SurveyMapScale) {
    struct Case {
        const char* value;
        i32 scale;
    } cases[] = {{"3", 1}, {"4", 2},   {"7", 2},
                 {"8", 3}, {"-1", 3},  {"abc", 1},
                 {"0", 1}, {"12x", 3}, {"99999999999999999999999", 3},
                 {"+4", 2}};
    for (const Case& c : cases) {
        Settings s;
        s.surveyScale = 2;  // every value replaces the scale, digits or not
        ConfigFile::ParseLine((std::string("SURVEY_MAP_SCALE=") + c.value).c_str(), s);
        EXPECT_EQ(s.surveyScale, c.scale) << c.value;
    }
}

TEST(Settings, ButtonNames) {
    // The order matters: the position of a name is the value expected for it, from BTN_ENTER at 0
    // to BTN_PROG6 at 10.
    const char* names[] = {"BTN_ENTER", "BTN_UP",    "BTN_DOWN",  "BTN_LEFT",  "BTN_RIGHT", "BTN_PROG1",
                           "BTN_PROG2", "BTN_PROG3", "BTN_PROG4", "BTN_PROG5", "BTN_PROG6"};
    // The bound is the number of names above and has to grow with them, or a new name goes
    // untested.
    for (i32 i = 0; i < 11; ++i) {
        Settings s;
        ConfigFile::ParseLine((std::string("SURVEY_MODE=") + names[i]).c_str(), s);
        EXPECT_EQ(s.surveyButton, i) << names[i];
    }
    Settings s;
    // Starting from a real button instead of -1 shows that an unknown name leaves the old choice
    // alone rather than clearing it.
    s.surveyButton = BTN_PROG4;
    ConfigFile::ParseLine("SURVEY_MODE=BTN_PROG7", s);
    EXPECT_EQ(s.surveyButton, BTN_PROG4);
}

TEST(Settings, MissingFileKeepsDefaults) {
    TempFolder folder;
    Settings s;
    EXPECT_FALSE(s.Load(folder.Folder()));
    ExpectSame(s, Settings(), "no file");
}

TEST(Settings, OnOffIgnoresCase) {
    // The ON and OFF rows start from the opposite of their result, so handing back the old value
    // cannot pass. "ONE" begins with ON but is not it, and is tried with both old values to show
    // that the old one comes back.
    struct Case {
        const char* value;
        bool old;
        bool result;
    } cases[] = {{"ON", false, true},   {"oN", false, true}, {"OFF", true, false}, {"off", true, false},
                 {"ONE", false, false}, {"ONE", true, true}, {"0", true, true}};
    for (const Case& c : cases) {
        AnsiString value(c.value);
        EXPECT_EQ(ParseOnOff(value, c.old), c.result) << c.value << " " << c.old;
    }
}

TEST(Settings, LongLanguageFileName) {
    // More than the conversion's 128-unit buffer.
    const std::string name(300, 'n');
    Settings s;
    ConfigFile::ParseLine(("LANGUAGE_FILE=" + name).c_str(), s);
    // 300 units fill that buffer twice (256) with 44 left over, so a name cut at either boundary
    // would come out too short.
    EXPECT_EQ(S(s.languageFile), std::u16string(300, u'n'));
}

}  // namespace
