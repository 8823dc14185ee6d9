// The castle screen in the whole game: a new game from the menu, the player's first castle
// opened from the map and closed again. With TW_SCREENSHOTS naming a folder the screens are
// saved there as BMPs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/ui/modal_window.h"
#include "engine/ui/ui_root.h"
#include "screens/castle_screen.h"
#include "screens/new_game_dialogs.h"
#include "support/game/game_harness.h"
#include "world/castle.h"
#include "game/game.h"
#include "world/player.h"

namespace {

// Screen pixels, passed straight to Tap. kDialogOk serves two dialogs, the map choice and the
// player setup, so both must keep their OK button under this point.
constexpr Point kNewGame(160, 99);
constexpr Point kDialogOk(130, 201);
constexpr Point kFirstMap(140, 38);

void Frames(int n) {
    for (int i = 0; i < n; ++i) TheApplication.RunFrame();
}

TEST(CastleGameTest, TheFirstCastleOfANewGameOpensAndCloses) {
    GameHarness game;
    ASSERT_TRUE(game.Ok()) << "the built game folder holds the game's files";
    auto shot = [&](const char* name) {
        const char* folder = std::getenv("TW_SCREENSHOTS");
        if (folder != nullptr && *folder != 0) game.SaveBmp(std::string(folder) + "/game_" + name + ".bmp");
    };
    // Through the menu: new game, the first map, the players as offered.
    int stage = 0;
    // A small state machine run on each pass of the menu loop: stage counts the taps made, and
    // each pass makes at most one, only when the window on top is the one that stage waits for. At
    // stage 4 no branch matches and the taps stop.
    game.OnEachPass([&] {
        const ModalWindow* top = TheApplication.GetUiRoot().TopModal();
        // A result other than -1 means the window has already been answered; a tap now would be
        // spent on a window that is going away.
        if (top == nullptr || top->result != -1) return;
        if (stage == 0 && top->width == 140 && top->height == 140) {
            game.Tap(kNewGame.x, kNewGame.y);
            // Stages 1 and 2 see the same dialog, known by its scroll bar: the first tap picks the
            // map, and a later pass presses OK.
            stage = 1;
        } else if (stage == 1 && top->FindChild(MapSelectDialog::kScrollBarId) != nullptr) {
            game.Tap(kFirstMap.x, kFirstMap.y);
            stage = 2;
        } else if (stage == 2 && top->FindChild(MapSelectDialog::kScrollBarId) != nullptr) {
            game.Tap(kDialogOk.x, kDialogOk.y);
            stage = 3;
        } else if (stage == 3 && top->FindChild(PlayerSetupDialog::kControllerIdBase) != nullptr) {
            game.Tap(kDialogOk.x, kDialogOk.y);
            stage = 4;
        }
    });
    game.RunMenu();
    // The callback holds stage by reference and is needed only for the menu, so it is taken off
    // before the castle part.
    game.OnEachPass(nullptr);
    ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
    Player* player = TheGame.GetWorld().CurrentPlayer();
    ASSERT_NE(player, nullptr);
    if (player->CurrentCastle() == nullptr) GTEST_SKIP() << "the first map gives the player no castle";

    TheGame.SwitchScreen(Game::CastleView);
    ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::CastleView);
    // The cast is unchecked and relies on the index asserted just above.
    CastleScreen* screen = static_cast<CastleScreen*>(TheGame.CurrentScreen());
    EXPECT_EQ(screen->GetCastle(), player->CurrentCastle());
    Frames(3);
    shot("castle_build");
    for (int tab : {CastleScreen::kArmyPage, CastleScreen::kGuildPage}) {
        // Tabs are 32 pixels wide and tapped in the middle: page 2 would be at x = 80.
        game.Tap(32 * tab + 16, 230);
        Frames(3);
        EXPECT_EQ(screen->CurrentPage(), tab);
        shot(tab == CastleScreen::kArmyPage ? "castle_army" : "castle_guild");
    }
    game.Tap(305, 230);  // close
    Frames(3);
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
    // Closing must also empty the castle's slot, not just bring the map back.
    EXPECT_EQ(TheGame.ScreenAt(Game::CastleView), nullptr);
    shot("map_after_castle");
    game.EndGame();
}

}  // namespace
