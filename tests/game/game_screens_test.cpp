// The game's screen slots: switching keeps the adventure screen alive, rebuilds the others,
// ignores screens the game does not have yet, and a finished game returns to the main menu.
#include <gtest/gtest.h>

#include "advmap/adventure_screen.h"
#include "advmap/map_view.h"
#include "advmap/survey_map_screen.h"
#include "engine/ui/game_screen.h"
#include "support/world/small_world.h"
#include "game/game.h"

namespace {

// Every test here works on the one global TheGame, so whatever screen a test leaves open has to be
// removed before the next test starts.
class GameScreensTest : public SmallWorld {
protected:
    void TearDown() override {
        // The screens go first, while the world they were opened on still stands; the base class
        // then takes that world down.
        TheGame.DeleteScreens();
        SmallWorld::TearDown();
    }
};

TEST_F(GameScreensTest, SwitchesBuildTheTargetAndDropTheScreenLeft) {
    TheGame.SwitchScreen(Game::MainMenu);
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::MainMenu);
    // An assertion, not an expectation: the index alone could name a slot that holds no screen.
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
    // SetGameOver alone does not switch screens. The update acts on the flag, clears it and opens
    // the menu, so both results are checked after this one call.
    TheGame.Update(Fixed());
    EXPECT_FALSE(TheGame.IsGameOver());
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::MainMenu);
}

TEST_F(GameScreensTest, TheSurveyOpensOnTheMapViewAndTheMapReturnsToItsChoice) {
    MakeMap(36, 36);
    TheGame.SwitchScreen(Game::Adventure);
    AdventureScreen* map = static_cast<AdventureScreen*>(TheGame.ScreenAt(Game::Adventure));
    ASSERT_NE(map, nullptr);
    // This reference is used again after the survey has come and gone, which works only because
    // the adventure screen is kept over a switch. If it were rebuilt, the reference would dangle.
    MapView& view = map->GetMapView();
    view.CenterOn(Point(20, 9));
    // Read back instead of taking (20, 9) for granted, since an edge of the map can hold the view
    // away from the cell asked for.
    const Point shown = view.GetCenterCell();

    TheGame.SwitchScreen(Game::SurveyMap);
    ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::SurveyMap);
    SurveyMapScreen* survey = static_cast<SurveyMapScreen*>(TheGame.CurrentScreen());
    EXPECT_EQ(survey->Focus(), shown) << "the frame stands round what the map showed";

    // Closing centres the map on the survey's focus.
    static_cast<SurveyMapScreen*>(TheGame.CurrentScreen())->SetFocus(Point(8, 27));
    TheGame.SwitchScreen(Game::Adventure);
    EXPECT_EQ(view.GetCenterCell(), Point(8, 27));
    EXPECT_EQ(TheGame.ScreenAt(Game::SurveyMap), nullptr);
}

TEST_F(GameScreensTest, OpeningAndClosingTheSurveyLeavesTheMapWhereItWas) {
    MakeMap(72, 72);
    TheGame.SwitchScreen(Game::Adventure);
    AdventureScreen* map = static_cast<AdventureScreen*>(TheGame.ScreenAt(Game::Adventure));
    ASSERT_NE(map, nullptr);
    MapView& view = map->GetMapView();
    struct Case {
        const char* what;
        Point cell;    // centred on this cell, or
        Point scroll;  // scrolled to here
    } cases[] = {
        {"centred on a cell", Point(30, 40), kNonePoint},
        {"held by the top edge", Point(3, 2), kNonePoint},
        {"scrolled by hand", kNonePoint, Point(1613, 517)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets just one of its two points; a cell of kNonePoint means the scroll is set
        // directly.
        if (c.cell.IsNone()) {
            view.SetScrollX(c.scroll.x);
            view.SetScrollY(c.scroll.y);
        } else {
            view.CenterOn(c.cell);
        }
        // Taken after positioning, so an edge that held the view is already part of the value. It
        // is compared as a scroll position, finer than a cell, so a shift within one cell shows
        // too.
        const Point before = view.Scroll();
        // Every trip is compared with the same starting scroll, so a small error that adds up from
        // trip to trip cannot hide.
        for (int trip = 0; trip < 5; ++trip) {
            TheGame.SwitchScreen(Game::SurveyMap);
            ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::SurveyMap);
            // Only this case has its cell in the middle: the edge holds the view off (3, 2), and
            // the scrolled case names no cell.
            if (c.cell == Point(30, 40)) {
                EXPECT_EQ(static_cast<SurveyMapScreen*>(TheGame.CurrentScreen())->Focus(), c.cell)
                    << "the survey opens on the cell the map shows in its middle";
            }
            TheGame.SwitchScreen(Game::Adventure);
            EXPECT_EQ(view.Scroll(), before) << "trip " << trip;
        }
    }
}

TEST_F(GameScreensTest, QuickTurnsShowOneDateLineAtATime) {
    // Turns ended half a second apart: each new date line takes the place of the one still
    // fading instead of stacking under it.
    MakeMap(36, 36);
    AddHeroTemplate(0);
    // The pool is built from the templates, so the template comes before it and PlaceHero after
    // it.
    db().BuildHeroPool();
    Player* player = AddPlayer(0);
    PlaceHero(0, player, Point(10, 10));
    TheGame.SwitchScreen(Game::Adventure);
    AdventureScreen* map = static_cast<AdventureScreen*>(TheGame.ScreenAt(Game::Adventure));
    ASSERT_NE(map, nullptr);
    world().BeginGame();
    const Fixed half = Fixed::FromRaw(Fixed::kOneRaw / 2);
    for (int turn = 0; turn < 6; ++turn) {
        map->Update(half);
        // With a single player each call ends the day, so six turns lead from day 1 to day 7, as
        // checked at the end.
        world().NextPlayer();
        ASSERT_EQ(map->ScreenTexts().Count(), 1u) << "turn " << turn;
        EXPECT_EQ(map->ScreenTexts().First()->text, FormatDateLine(world().Day()));
        // A full life shows that the line is new: one left from the turn before would have lost
        // the half second of the update.
        EXPECT_EQ(map->ScreenTexts().First()->remaining, Fixed::FromInt(AdventureScreen::kScreenTextLife));
    }
    EXPECT_EQ(world().Day(), 7);
}

}  // namespace
