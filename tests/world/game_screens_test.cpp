// The game's screen slots: switching keeps the adventure screen alive, rebuilds the others,
// ignores screens the game does not have yet, and a finished game returns to the main menu.
#include <gtest/gtest.h>

#include "advmap/adventure_screen.h"
#include "advmap/map_view.h"
#include "advmap/survey_map_screen.h"
#include "engine/ui/game_screen.h"
#include "support/small_world.h"
#include "game/game.h"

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

TEST_F(GameScreensTest, TheSurveyOpensOnTheMapViewAndTheMapReturnsToItsChoice) {
    MakeMap(36, 36);
    TheGame.SwitchScreen(Game::Adventure);
    AdventureScreen* map = static_cast<AdventureScreen*>(TheGame.ScreenAt(Game::Adventure));
    ASSERT_NE(map, nullptr);
    MapView& view = map->GetMapView();
    view.CenterOn(Point(20, 9));
    const Point shown = view.GetCenterCell();

    TheGame.SwitchScreen(Game::SurveyMap);
    ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::SurveyMap);
    SurveyMapScreen* survey = static_cast<SurveyMapScreen*>(TheGame.CurrentScreen());
    EXPECT_EQ(survey->Focus(), shown) << "the frame stands round what the map showed";

    // Closing centres the map on the survey's focus (the view reads its own centre one cell
    // to the right in x of the cell it was centred on).
    static_cast<SurveyMapScreen*>(TheGame.CurrentScreen())->SetFocus(Point(8, 27));
    TheGame.SwitchScreen(Game::Adventure);
    EXPECT_EQ(view.GetCenterCell(), Point(9, 27));
    EXPECT_EQ(TheGame.ScreenAt(Game::SurveyMap), nullptr);
}

}  // namespace
