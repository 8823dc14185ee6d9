/*
 * Runs the real game under a test's control by standing between TheApplication and TheGame as the
 * frame handler. Updates run a scripted step and the each-pass hook before the game's own update,
 * while buttons go straight through. It works on the program's global objects, so the destructor
 * has to hand them back empty for the next test.
 */
#include "support/game/game_harness.h"

#include "engine/gfx/image16.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/screen_flags.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/ui/game_screen.h"
#include "engine/ui/ui_root.h"
#include "support/engine/ui_harness.h"
#include "game/game.h"

namespace headless = sys::headless;

String GameHarness::GameFolder() {
    const std::string folder = std::string(TW_GAME_DIR) + "/";
    std::u16string wide(folder.begin(), folder.end());
    return String(wide.c_str());
}

GameHarness::GameHarness() {
    headless::Reset(headless::LandscapePanel());
    // The folders are set before anything is loaded, as the database is read from
    // TheProgramFolder. Each early return leaves ok_ false and the application not started, so a
    // test checks Ok first.
    TheProgramFolder = GameFolder();
    TheSaveFolder = String::ConcatText(TheProgramFolder, u"Save\\");
    TheMapsFolder = String::ConcatText(TheProgramFolder, u"Maps\\");
    if (!UiHarness::LoadGameContent()) return;
    // Always the shipped database: an earlier test in the same program may have left a small one.
    TheGame.Database().Unload();
    if (!TheGame.Database().LoadFrom(TheProgramFolder)) return;
    ok_ = TheApplication.Init(u"Tarnwick", this, 10, ScreenFlags::Rotate);
}

GameHarness::~GameHarness() {
    // The game's screens go while the application still exists, and the shared fonts, texts and
    // pictures go last.
    EndGame();
    TheApplication.Close();
    UiHarness::FreeGameContent();
}

UiRoot& GameHarness::Root() { return TheApplication.GetUiRoot(); }
Image16& GameHarness::Back() { return TheApplication.BackBuffer(); }

void GameHarness::RunMenu() {
    // RunMainMenu works on the current screen, so the switch has to come first. Steps meant for
    // the menu are queued before this call.
    TheGame.SwitchScreen(Game::MainMenu);
    RunMainMenu(TheGame.CurrentScreen());
}

void GameHarness::EndGame() {
    TheGame.DeleteScreens();
    TheGame.GetWorld().FreeTiles();
    TheGame.Database().ClearHeroPool();
    TheGame.ClearGameOver();
}

void GameHarness::Tap(int x, int y) { headless::Tap(x, y); }
void GameHarness::CloseWindow() { headless::Close(); }

void GameHarness::Script(std::vector<Step> steps) {
    for (Step& s : steps) steps_.push_back(std::move(s));
}

bool GameHarness::SaveBmp(const std::string& path) {
    Image16& back = Back();
    return headless::WriteBmp(path.c_str(), back.Pixels(), static_cast<i32>(back.Width()),
                              static_cast<i32>(back.Height()));
}

void GameHarness::Update(const Fixed& elapsed) {
    if (!steps_.empty()) {
        // Taken off the queue before it runs, because a step can start a nested modal loop that
        // calls Update again and must find the next step, not this one.
        Step step = std::move(steps_.front());
        steps_.erase(steps_.begin());
        step();
    }
    if (eachPass_) eachPass_();
    TheGame.Update(elapsed);
}

void GameHarness::OnKeyDown(HardwareButton button) { TheGame.OnKeyDown(button); }
void GameHarness::OnKeyUp(HardwareButton button) { TheGame.OnKeyUp(button); }
