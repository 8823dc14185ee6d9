// The program's options and the variables that stand in for them.
#include "engine/platform/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Action = LaunchOptions::Action;

// The variables come from the map and not from the process, so settings on the machine running the
// tests cannot change a result. By default no variable is set.
LaunchOptions Parse(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
    // Follows the getenv convention: null for a name that is not set. The pointer refers to a
    // string inside the map, which outlives the parse.
    return ParseCommandLine(args, [&env](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
}

TEST(CommandLine, OptionsAndTheirValues) {
    // Expected results for one command line. A scale of 0 is the default and means that no fixed
    // scale was chosen.
    struct Case {
        std::vector<std::string> args;
        Action action;
        i32 scale;
        PanelChoice panel;
        bool fullscreen;
        std::string dataDir;
        std::string userDir;
    };
    // Values may follow an option as the next argument or after an equals sign. Of two opposing
    // options the later one holds, so --window undoes --fullscreen. An unknown option, a bare file
    // name, a value given to --help or a value left out turns the action into Usage, even after a
    // valid --help.
    const Case cases[] = {
        {{}, Action::Play, 0, PanelChoice::Portrait, false, "", ""},
        {{"--help"}, Action::Help, 0, PanelChoice::Portrait, false, "", ""},
        {{"--version"}, Action::Version, 0, PanelChoice::Portrait, false, "", ""},
        {{"--scale", "2", "--panel", "vga"}, Action::Play, 2, PanelChoice::Vga, false, "", ""},
        {{"--scale=16", "--panel=landscape"}, Action::Play, 16, PanelChoice::Landscape, false, "", ""},
        {{"--fullscreen"}, Action::Play, 0, PanelChoice::Portrait, true, "", ""},
        {{"--fullscreen", "--window"}, Action::Play, 0, PanelChoice::Portrait, false, "", ""},
        {{"--data", "/d", "--user-dir=u"}, Action::Play, 0, PanelChoice::Portrait, false, "/d", "u"},
        {{"--bogus"}, Action::Usage, 0, PanelChoice::Portrait, false, "", ""},
        {{"saved.tws"}, Action::Usage, 0, PanelChoice::Portrait, false, "", ""},
        {{"--help=yes"}, Action::Usage, 0, PanelChoice::Portrait, false, "", ""},
        {{"--scale"}, Action::Usage, 0, PanelChoice::Portrait, false, "", ""},
        {{"--help", "--bogus"}, Action::Usage, 0, PanelChoice::Portrait, false, "", ""},
    };
    for (const Case& c : cases) {
        std::string line;
        // The joined arguments serve as the failure message, since the loop would not otherwise
        // show which case failed.
        for (const std::string& a : c.args) line += a + " ";
        const LaunchOptions got = Parse(c.args);
        EXPECT_EQ(got.action, c.action) << line;
        EXPECT_EQ(got.scale, c.scale) << line;
        EXPECT_EQ(got.panel, c.panel) << line;
        EXPECT_EQ(got.fullscreen, c.fullscreen) << line;
        EXPECT_EQ(got.dataDir, c.dataDir) << line;
        EXPECT_EQ(got.userDir, c.userDir) << line;
        EXPECT_TRUE(got.warnings.empty()) << line;
        // An error text goes with Usage and with no other action here; a bad value, by contrast,
        // produces a warning.
        EXPECT_EQ(got.error.empty(), c.action != Action::Usage) << line;
    }
    EXPECT_EQ(Parse({"--bogus"}).error, "unknown option --bogus");
    EXPECT_EQ(Parse({"--scale"}).error, "option --scale needs a value");
}

// A bad value is named in one line and the default holds; the command line wins over the
// variables, whose bad values are then not looked at.
TEST(CommandLine, BadValuesAreNamedAndTheDefaultsHold) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        i32 scale;
        PanelChoice panel;
        std::vector<std::string> warnings;
    };
    // A bad repeat does not fall back to the earlier good value: --scale 3 followed by --scale x
    // gives 0, not 3. Names are matched by case, so VGA is refused where vga is accepted, and a
    // number with anything after it, such as 3x, is refused whole. Warnings write an option with a
    // space even if it was given with an equals sign, and a variable as NAME=value.
    const Case cases[] = {
        {{}, {{"TARNWICK_SCALE", "2"}, {"TARNWICK_PANEL", "landscape"}}, 2, PanelChoice::Landscape, {}},
        {{"--scale", "0"},
         {},
         0,
         PanelChoice::Portrait,
         {"--scale 0 is not a whole number from 1 to 16; the window fits the screen"}},
        {{"--scale=17", "--panel", "round"},
         {},
         0,
         PanelChoice::Portrait,
         {"--scale 17 is not a whole number from 1 to 16; the window fits the screen",
          "--panel round is not portrait, landscape or vga; portrait is used"}},
        {{},
         {{"TARNWICK_SCALE", "3x"}, {"TARNWICK_PANEL", "VGA"}},
         0,
         PanelChoice::Portrait,
         {"TARNWICK_SCALE=3x is not a whole number from 1 to 16; the window fits the screen",
          "TARNWICK_PANEL=VGA is not portrait, landscape or vga; portrait is used"}},
        {{"--scale", "4", "--panel", "vga"},
         {{"TARNWICK_SCALE", "x"}, {"TARNWICK_PANEL", "x"}},
         4,
         PanelChoice::Vga,
         {}},
        {{"--scale", "3", "--scale", "x", "--panel", "vga", "--panel", "x"},
         {},
         0,
         PanelChoice::Portrait,
         {"--scale x is not a whole number from 1 to 16; the window fits the screen",
          "--panel x is not portrait, landscape or vga; portrait is used"}},
        {{},
         {{"TARNWICK_SCALE", "-2"}},
         0,
         PanelChoice::Portrait,
         {"TARNWICK_SCALE=-2 is not a whole number from 1 to 16; the window fits the screen"}},
    };
    for (const Case& c : cases) {
        const LaunchOptions got = Parse(c.args, c.env);
        // A bad value does not keep the program from starting, unlike a missing one, which gives
        // Usage.
        EXPECT_EQ(got.action, Action::Play);
        EXPECT_EQ(got.scale, c.scale);
        EXPECT_EQ(got.panel, c.panel);
        // Whole lists are compared, so the wording, number and order of the warnings all count.
        EXPECT_EQ(got.warnings, c.warnings);
    }
}

}  // namespace
