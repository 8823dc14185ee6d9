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
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tarnwick: cannot open game.gfx (no such file)\n");
    TheApplication.Close();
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
