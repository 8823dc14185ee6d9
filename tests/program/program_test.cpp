// The whole program on the headless back end: it reads its settings, texts, fonts and
// pictures, loads the game data, shows the main menu and quits from the close box with 0.
// In a test program of its own, since it brings up the one application for good.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/gfx/image16.h"
#include "engine/platform/application.h"
#include "game/program.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/ui/game_screen.h"
#include "support/engine/temp_folder.h"
#include "game/game.h"
#include "engine/platform/settings.h"
#include "engine/platform/sys/input.h"

#include <sys/stat.h>

namespace {

String Ascii(const std::string& text) {
    std::u16string wide(text.begin(), text.end());
    return String(wide.c_str());
}

TEST(Program, StartsShowsTheMainMenuAndQuitsFromTheCloseBox) {
    TheApplication.Close();
    sys::headless::Reset(sys::headless::PortraitPanel());
    // The close box is pressed before anything shows: the main menu ends at once.
    sys::headless::Close();
    ASSERT_TRUE(StartProgram(Ascii(std::string(TW_GAME_DIR) + "/"), String()));
    EXPECT_TRUE(TheApplication.IsInitialised());
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::MainMenu);
    ASSERT_NE(TheGame.CurrentScreen(), nullptr);
    for (int i = 0; i < 3; ++i) TheApplication.RunFrame();
    ASSERT_GT(sys::headless::PresentCount(), 0);
    const sys::headless::Capture& shot = sys::headless::LastPresent();
    // Something was written on the menu's dark ground.
    int lit = 0;
    for (u16 p : shot.back) lit += p != shot.back[0];
    EXPECT_GT(lit, 200);
    if (const char* out = std::getenv("TW_PROGRAM_SHOT")) sys::headless::WriteBackBufferBmp(out);

    EXPECT_EQ(FinishProgram(), 0);
    EXPECT_FALSE(TheApplication.IsInitialised());
}

TEST(Program, AMissingPictureFileEndsTheStartWithAReason) {
    TempFolder folder;
    // Everything but game.gfx: settings, language file and fonts from the built program.
    for (const char* name : {"vrk.cfg", "english.lng", "sml.fnt", "std.fnt", "big.fnt"}) {
        FILE* in = std::fopen((std::string(TW_GAME_DIR) + "/" + name).c_str(), "rb");
        ASSERT_NE(in, nullptr) << name;
        std::string bytes;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, n);
        std::fclose(in);
        ASSERT_TRUE(folder.Write(name, bytes));
    }
    TheApplication.Close();
    sys::headless::Reset(sys::headless::PortraitPanel());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StartProgram(folder.Folder(), String()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tarnwick: cannot open game.gfx in " + folder.NativePath("") + " (No such file or directory)\n");
    TheApplication.Close();
}

// The user's own settings are read over the shipped ones (which stay as they are), the right
// button is the help button, and screenshots go to the user's folder, made when missing and
// numbered so that none is written over.
TEST(Program, TheUsersSettingsAndFilesAreTheUsersOwn) {
    TempFolder user;
    ASSERT_TRUE(user.Write("vrk.cfg", "SHOW_OVERLAND_GRID = ON\nMAKE_SCREENSHOT = BTN_PROG4\n"));
    TheApplication.Close();
    sys::headless::Reset(sys::headless::PortraitPanel());
    sys::headless::Close();
    ProgramPlaces places;
    places.data = Ascii(std::string(TW_GAME_DIR) + "/");
    places.saves = user.Path("share/tarnwick/Save/");
    places.settings = user.Folder();
    ASSERT_TRUE(StartProgram(places, String()));
    EXPECT_TRUE(TheSettings.overlandGrid);
    EXPECT_EQ(TheSettings.screenshotButton, BTN_PROG4);
    EXPECT_EQ(TheSettings.languageFile, String(u"english.lng")) << "the shipped settings hold the rest";
    EXPECT_EQ(TheSettings.helpButton, BTN_PROG1);
    EXPECT_EQ(TheApplication.GetInputDevice().MapKey(sys::kVkRButton), BTN_PROG1);
    EXPECT_EQ(TheSaveFolder, places.saves);
    TheGame.OnKeyUp(BTN_PROG4);
    TheGame.OnKeyUp(BTN_PROG4);
    struct stat st;
    EXPECT_EQ(stat(user.NativePath("share/tarnwick/Save/screenshot001.bmp").c_str(), &st), 0);
    EXPECT_EQ(stat(user.NativePath("share/tarnwick/Save/screenshot002.bmp").c_str(), &st), 0);
    EXPECT_EQ(FinishProgram(), 0);

    // A start without the user's file has the shipped settings alone.
    sys::headless::Reset(sys::headless::PortraitPanel());
    sys::headless::Close();
    places.settings = user.Path("nothing/");
    ASSERT_TRUE(StartProgram(places, String()));
    EXPECT_FALSE(TheSettings.overlandGrid);
    EXPECT_EQ(TheSettings.screenshotButton, BTN_PROG6);
    EXPECT_EQ(FinishProgram(), 0);
}

// A user's folder named with a backslash is refused at the start, as the engine would take the
// backslash for a separator and make and write folders the user never named.
TEST(Program, AUserFolderWithABackslashIsRefused) {
    const struct {
        const char* saves;
        const char* settings;
    } cases[] = {{"my\\games/Save/", "my/"}, {"my/Save/", "my\\games/"}};
    for (const auto& c : cases) {
        TempFolder user;
        TheApplication.Close();
        sys::headless::Reset(sys::headless::PortraitPanel());
        sys::headless::Close();
        ProgramPlaces places;
        places.data = Ascii(std::string(TW_GAME_DIR) + "/");
        places.saves = user.Path(c.saves);
        places.settings = user.Path(c.settings);
        testing::internal::CaptureStderr();
        const bool started = StartProgram(places, String());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(started) << c.saves << " " << c.settings;
        EXPECT_NE(said.find("backslash"), std::string::npos) << said;
        if (started) {
            TheGame.OnKeyUp(static_cast<HardwareButton>(TheSettings.screenshotButton));
            FinishProgram();
        }
        struct stat st;
        EXPECT_NE(stat(user.NativePath("my/games").c_str(), &st), 0) << "a folder the user never named";
    }
    TheApplication.Close();
}

// The build tree keeps the data beside the program; an installed program (in games/ or bin/)
// finds it in share/games/tarnwick/ from its own place, wherever the tree was put.
TEST(Program, TheDataIsFoundFromTheProgramsOwnPlace) {
    TempFolder tree;
    for (const char* dir :
         {"build", "usr", "usr/games", "usr/bin", "usr/share", "usr/share/games", "usr/share/games/tarnwick", "empty"})
        ASSERT_EQ(mkdir(tree.NativePath(dir).c_str(), 0755), 0) << dir;
    ASSERT_TRUE(tree.Write("build/game.gfx", "x"));
    ASSERT_TRUE(tree.Write("usr/share/games/tarnwick/vrk.cfg", "x"));
    const std::string root = tree.NativePath("");
    EXPECT_EQ(FindDataFolder(root + "build/"), root + "build/");
    EXPECT_EQ(FindDataFolder(root + "usr/games/"), root + "usr/share/games/tarnwick/");
    EXPECT_EQ(FindDataFolder(root + "usr/bin/"), root + "usr/share/games/tarnwick/");
    EXPECT_EQ(FindDataFolder(root + "usr/./games//"), root + "usr/share/games/tarnwick/");
    EXPECT_EQ(FindDataFolder(root + "empty/"), root + "empty/") << "the folder searched, for the message";
}

// Run headless with nothing to play it, the program waits on the system clock between passes
// and stops once its title is shown, with a reason, instead of passing frames for ever.
TEST(Program, HeadlessWithNothingToPlayItSleepsAndStopsAfterTheTitle) {
    const std::string command = "cd '" + std::string(TW_GAME_DIR) + "' && TARNWICK_HEADLESS=1 ./tarnwick 2>&1";
    const auto start = std::chrono::steady_clock::now();
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
    const int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("nothing can play the game"), std::string::npos) << text;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));

    // In the program itself: each pass's sleep is a real one, and the first present ends it.
    TheApplication.Close();
    sys::headless::Reset(sys::headless::PortraitPanel());
    sys::headless::SetUndriven(true);
    const auto began = std::chrono::steady_clock::now();
    StartProgram(Ascii(std::string(TW_GAME_DIR) + "/"), String());
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(sys::headless::PresentCount(), 1);
    EXPECT_GT(sys::headless::SleepCount(), 0u);
    EXPECT_GE(took, std::chrono::milliseconds(sys::headless::SleptMilliseconds()));
    FinishProgram();
    sys::headless::Reset(sys::headless::PortraitPanel());
}

}  // namespace
