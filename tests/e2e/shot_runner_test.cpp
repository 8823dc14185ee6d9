// The script runner behind twtool shot: what a script may say, the same pictures from the same
// script, and how a run ends (the script's end, a failed check, the game quitting by itself).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/ui/ui_root.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "support/engine/temp_folder.h"
#include "tools/lib/shot.h"
#include "game/game.h"

namespace {

// Reads the file in binary mode, so sizes and comparisons are exact to the byte. A file that
// cannot be opened gives an empty string, because the iterator over a failed stream is at its end
// at once; the test of a failed run uses that to show no picture was written.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pictures a script names land in the temp folder itself and saved games in Save below it. The
// seed is left at its default, so runs that take these options unchanged play with the same one.
twtool::ShotOptions Options(const TempFolder& folder) {
    twtool::ShotOptions options;
    options.dataDir = TW_GAME_DIR;
    options.saveDir = folder.NativePath("Save");
    options.outDir = folder.NativePath("");
    return options;
}

TEST(ShotScriptTest, ParsesTheCommandsAndNamesTheFirstBadLine) {
    twtool::ShotScript script;
    std::string error;
    ASSERT_TRUE(
        script.Parse("# a comment\n\ntap 10 20  # New game\ndrag 1 2 3 4\ndrag 1 2 3 4 50\n"
                     "key right 3\nkey BTN_PROG2\nkey-down help\nkey-up help\nwait 250\nuntil-idle\n"
                     "until-idle 900\nshot a.bmp\nexpect-screen combat\nexpect-dialog none\nclose\n",
                     "s", &error))
        << error;
    const auto& c = script.Commands();
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].kind, twtool::ShotCommand::Tap);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].a[1], 20);
    EXPECT_EQ(c[1].a[4], 300) << "a drag takes 300 ms unless told";
    EXPECT_EQ(c[2].a[4], 50);
    EXPECT_EQ(c[3].a[0], BTN_RIGHT);
    EXPECT_EQ(c[3].a[1], 3);
    EXPECT_EQ(c[4].a[0], BTN_PROG2);
    EXPECT_EQ(c[8].a[0], 60000);
    EXPECT_EQ(c[9].a[0], 900);
    EXPECT_EQ(c[10].text, "a.bmp");
    EXPECT_EQ(c[11].a[0], Game::Combat);

    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"tap 1", "s:1: tap takes X Y"},
        {"tap 1 2 3", "s:1: tap takes X Y"},
        {"tap 1 x", "s:1: tap takes X Y"},
        {"wait\n", "s:1: wait takes MS"},
        {"\nwait -5", "s:2: wait takes MS"},
        {"key jump", "s:1: unknown button 'jump'"},
        {"key up 0", "s:1: the count is a number from 1"},
        {"key-down", "s:1: key-down takes NAME"},
        {"expect-screen map", "s:1: unknown screen 'map'"},
        {"shot", "s:1: shot takes FILE.bmp"},
        {"tap 1 2\nfly 3", "s:2: unknown command 'fly'"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        twtool::ShotScript s;
        EXPECT_FALSE(s.Parse(b.text, "s", &error));
        EXPECT_EQ(error, b.error);
        EXPECT_TRUE(s.Empty()) << "a bad script keeps nothing";
    }
}

// The first frames of the program: the title with the main menu on it.
constexpr const char* kTitle = "wait 300\nexpect-screen main-menu\nexpect-dialog MainMenuDialog\nshot title.bmp\n";

TEST(ShotRunTest, TheSameScriptAndSeedGiveTheSamePicture) {
    TempFolder folder;
    twtool::ShotScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(kTitle, "title", &error)) << error;
    // Both runs share these options and one script object, which can be played more than once. The
    // picture named in the call to RunShot is written at the end of the run, apart from the
    // title.bmp that the script itself takes.
    const twtool::ShotOptions options = Options(folder);
    const std::string first = folder.NativePath("first.bmp"), second = folder.NativePath("second.bmp");
    const twtool::ShotResult a = twtool::RunShot(script, options, first);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.commandsRun, 4);
    EXPECT_FALSE(a.programEnded);
    const std::string shot = Bytes(folder.NativePath("title.bmp"));
    // A 54-byte header and three bytes for each pixel: 54 + 320 * 240 * 3 = 230454. A row is 960
    // bytes, a multiple of four, so the format adds no padding to it.
    ASSERT_EQ(shot.size(), 54u + 320u * 240u * 3u) << "a 320 x 240 picture";
    EXPECT_EQ(Bytes(first), shot) << "nothing moved after the last shot";
    ASSERT_TRUE(twtool::RunShot(script, options, second).ok);
    EXPECT_EQ(Bytes(second), Bytes(first));

    // Only the seed differs from the first run. This guards the equality above from passing merely
    // because the title looks the same whatever the seed.
    twtool::ShotOptions other = options;
    other.seed = 99;
    ASSERT_TRUE(twtool::RunShot(script, other, second).ok);
    EXPECT_NE(Bytes(second), Bytes(first)) << "the title's relief is drawn from the seed";
}

TEST(ShotRunTest, CodeStepsRunInsideTheGameAndAFailedCheckEndsTheRun) {
    TempFolder folder;
    twtool::ShotScript script;
    std::string error;
    bool sawMenu = false;
    // Parse, Call and Step append to the same script, so the order here is the order of play: the
    // wait, the look at the menu, the failing check and then a tap that must not run.
    ASSERT_TRUE(script.Parse("wait 100\n", "a", &error));
    script.Call([&] { sawMenu = TheApplication.GetUiRoot().TopModal() != nullptr; }, "look");
    script.Step(
        [](std::string* why) {
            *why = "no castle in sight";
            return false;
        },
        "castle");
    ASSERT_TRUE(script.Parse("tap 160 99\n", "b", &error));
    const std::string out = folder.NativePath("out.bmp");
    const twtool::ShotResult r = twtool::RunShot(script, Options(folder), out);
    EXPECT_TRUE(sawMenu) << "a step runs inside the main menu's own loop";
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "castle: no castle in sight");
    // The wait and the look are counted, while the step that failed is not.
    EXPECT_EQ(r.commandsRun, 2) << "nothing after the failed step runs";
    EXPECT_TRUE(Bytes(out).empty()) << "a failed run writes no picture";

    twtool::ShotScript wrong;
    ASSERT_TRUE(wrong.Parse("wait 50\nexpect-screen adventure\n", "w", &error));
    // A failed command from text is named by its line, whereas a failed code step is named by the
    // label it was given, as in the castle message above.
    EXPECT_EQ(twtool::RunShot(wrong, Options(folder), "").error, "line 2: the screen is main-menu, not adventure");
}

TEST(ShotRunTest, QuittingFromTheMenuEndsTheProgramAndKeepsItsLastFrame) {
    TempFolder folder;
    twtool::ShotScript script;
    std::string error;
    // The tap that quits is the last command, so nothing is left over when the program ends and
    // the run still counts as a success, with programEnded set.
    ASSERT_TRUE(script.Parse("wait 100\ntap 160 191   # Quit\n", "quit", &error));
    const std::string out = folder.NativePath("out.bmp");
    const twtool::ShotResult r = twtool::RunShot(script, Options(folder), out);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.programEnded);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Bytes(out).size(), 54u + 320u * 240u * 3u);

    // Commands the program did not live to run make the run a failure.
    twtool::ShotScript more;
    ASSERT_TRUE(more.Parse("wait 100\ntap 160 191\nwait 100\ntap 10 10\n", "more", &error));
    const twtool::ShotResult m = twtool::RunShot(more, Options(folder), "");
    EXPECT_FALSE(m.ok);
    EXPECT_EQ(m.error, "the game ended before line 3 of the script");
}

}  // namespace

namespace {

// Every script kept with the tests plays through on the shipped game as it stands.
TEST(ShotRunTest, TheKeptScriptsPlayThrough) {
    const std::string folder = std::string(TW_SOURCE_DIR) + "/tests/e2e/scripts/";
    // A further script joins the test by adding its file name to this list. Each one gets its own
    // temp folder, so saves and pictures do not pass from one to the next.
    for (const char* name : {"new_game.txt"}) {
        SCOPED_TRACE(name);
        TempFolder out;
        twtool::ShotScript script;
        std::string error;
        ASSERT_TRUE(script.ParseFile(folder + name, &error)) << error;
        const twtool::ShotResult r = twtool::RunShot(script, Options(out), out.NativePath("end.bmp"));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(Bytes(out.NativePath("end.bmp")).size(), 54u + 320u * 240u * 3u);
    }
}

}  // namespace
