// The game's screen slots: switching keeps the adventure screen alive, rebuilds the others,
// ignores screens the game does not have yet, and a finished game returns to the main menu.
#include <gtest/gtest.h>

#include "engine/ui/game_screen.h"
#include "support/small_world.h"
#include "world/game.h"

namespace {

class GameScreensTest : public SmallWorld {
protected:
    void TearDown() override {
        TheGame.DeleteScreens();
        SmallWorld::TearDown();
    }
};

TEST_F(GameScreensTest, SwitchesBuildTheTargetAndDropTheScreenLeft) {
    TheGame.SwitchScreen(Game::MainMenu);
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::MainMenu);
    ASSERT_NE(TheGame.CurrentScreen(), nullptr);

    TheGame.SwitchScreen(Game::SurveyMap);
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::SurveyMap);
    EXPECT_EQ(TheGame.ScreenAt(Game::MainMenu), nullptr) << "the screen left is deleted";

    // No such screen: nothing changes.
    TheGame.SwitchScreen(99);
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::SurveyMap);
}

TEST_F(GameScreensTest, AFinishedGameReturnsToTheMainMenuOnTheNextUpdate) {
    TheGame.SwitchScreen(Game::SurveyMap);
    TheGame.SetGameOver();
    TheGame.Update(Fixed());
    EXPECT_FALSE(TheGame.IsGameOver());
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::MainMenu);
}

}  // namespace
