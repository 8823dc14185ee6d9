/*
 * Drives the survey screen by direct calls and by pen events sent through the UI harness, then
 * checks its focus, zoom, terrain colours and drawn pixels. Each test sets up its map before it
 * creates the screen on the harness's root. A cell's place on the screen is its CellToPixel point
 * plus GetOrigin, and the focus is drawn at the centre (160, 120), so the expected pixels are
 * worked out from there. A screen made the main view is taken off the root again before it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "advmap/survey_map_screen.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/ui_root.h"
#include "map_scene.h"
#include "support/screens/screen_test_game.h"
#include "support/screens/test_shell.h"
#include "support/engine/ui_harness.h"
#include "world/player.h"
#include "world/world.h"

class SurveyMapScreenTest : public MapScene {
protected:
    UiHarness ui;
};

TEST_F(SurveyMapScreenTest, GeometryAtScaleThree) {
    MakeMap(36, 36);
    SurveyMapScreen screen(&ui.Root(), TheTestShell());
    ASSERT_EQ(screen.width, 320);
    ASSERT_EQ(screen.height, 240);
    EXPECT_EQ(screen.Scale(), 3);
    screen.SetFocus(Point(10, 10));
    // The focus belongs at (160, 120) and its map point is (160, (10 + 10) * 3), which leaves an
    // origin of (0, 60).
    EXPECT_EQ(screen.GetOrigin(), Point(0, 60));
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) ASSERT_EQ(screen.PixelToCell(screen.CellToPixel(Point(x, y))), Point(x, y));
    // Points left of and above the map round down, not toward zero.
    EXPECT_EQ(screen.PixelToCell(Point(160 - 1, 0)), Point(-1, 1));
    EXPECT_EQ(screen.PixelToCell(Point(160, -1)), Point(-1, 0));
}

TEST_F(SurveyMapScreenTest, FocusIsClampedIntoTheMap) {
    MakeMap(36, 20);
    SurveyMapScreen screen(&ui.Root(), TheTestShell());
    // Each axis is clamped by itself, and the unequal sides would reveal width and height being
    // swapped.
    struct Case {
        Point in, out;
    } cases[] = {{{-3, 5}, {0, 5}}, {{40, 25}, {35, 19}}, {{7, -1}, {7, 0}}, {{35, 19}, {35, 19}}};
    for (const Case& c : cases) {
        screen.SetFocus(c.in);
        EXPECT_EQ(screen.Focus(), c.out);
    }
}

// Two games at once: each survey shows the map of the game it was given, and its close button
// asks that game, and no other, for the adventure map.
TEST_F(SurveyMapScreenTest, TwoGamesEachShowTheirOwnMapAndTakeTheirOwnClose) {
    MakeMap(36, 20);
    ScreenTestGame other;
    // Narrow and tall against the wide, low map of the first game, so the same far point ends at a
    // different corner in each.
    ASSERT_TRUE(other.GetWorld().ResizeMap(12, 50));
    SurveyMapScreen mine(&ui.Root(), TheTestShell());
    SurveyMapScreen theirs(&ui.Root(), other);
    mine.SetFocus(Point(99, 99));
    theirs.SetFocus(Point(99, 99));
    EXPECT_EQ(mine.Focus(), Point(35, 19));
    EXPECT_EQ(theirs.Focus(), Point(11, 49));

    View* close = theirs.FindChild(SurveyMapBar::kId)->FindChild(SurveyMapBar::kCloseId);
    ASSERT_NE(close, nullptr);
    theirs.OnCommand(static_cast<Control*>(close), NotifyTap, 0);
    EXPECT_EQ(other.switches, std::vector<i32>{GameShell::Adventure});
    EXPECT_TRUE(TheScreenTestGame.switches.empty());
}

TEST_F(SurveyMapScreenTest, ZoomStopsAtItsLimits) {
    MakeMap(36, 36);
    SurveyMapScreen screen(&ui.Root(), TheTestShell());
    View* bar = screen.FindChild(SurveyMapBar::kId);
    ASSERT_NE(bar, nullptr);
    Control* in = static_cast<Control*>(bar->FindChild(SurveyMapBar::kZoomInId));
    Control* out = static_cast<Control*>(bar->FindChild(SurveyMapBar::kZoomOutId));
    ASSERT_TRUE(in && out);
    screen.OnCommand(in, NotifyTap, 0);
    EXPECT_EQ(screen.Scale(), 4);
    EXPECT_FALSE(in->enabled);
    // Calling OnCommand directly goes past the disabled button, so the screen has to hold the
    // limit itself.
    screen.OnCommand(in, NotifyDoubleTap, 0);
    EXPECT_EQ(screen.Scale(), 4);
    // Three taps lead from 4 down to 1, and two more press against the limit.
    for (int i = 0; i < 5; ++i) screen.OnCommand(out, NotifyTap, 0);
    EXPECT_EQ(screen.Scale(), 1);
    EXPECT_FALSE(out->enabled);
    EXPECT_TRUE(in->enabled);
}

TEST_F(SurveyMapScreenTest, TerrainColoursDarkenUnderObjects) {
    MakeMap(4, 1);
    world().At(0, 0) = MapGrid::MakeWord(0, 0, 0, 0, MapGrid::kNoAvatar);
    world().At(1, 0) = MapGrid::MakeWord(3, 3, 3, 3, MapGrid::kNoAvatar);
    world().At(2, 0) = MapGrid::MakeWord(3, 3, 3, 3, 7);
    world().At(3, 0) = MapGrid::MakeWord(5, 1, 5, 5, MapGrid::kNoAvatar);  // the corner in bits 8..11
    SurveyMapScreen screen(&ui.Root(), TheTestShell());
    const u16* c = screen.TerrainImage().Values();
    ASSERT_EQ(screen.TerrainImage().Count(), 4u);
    EXPECT_EQ(c[0], 0x1110);
    EXPECT_EQ(c[1], 0x2323);
    // The mask clears the lowest bit of each 5-6-5 channel, so that the halving shift spills
    // nothing into the channel below. Half plus a quarter makes three quarters: 0x2323 gives
    // 0x1181 + 0x08C0 = 0x1A41.
    const u16 d = (0x2323 & 0xF7DE) >> 1;
    EXPECT_EQ(c[2], static_cast<u16>(d + ((d & 0xF7DE) >> 1)));
    EXPECT_EQ(c[3], 0xDDD3);
}

TEST_F(SurveyMapScreenTest, PenPicksTheFocusAndTheFrameFollows) {
    Build(36);
    SurveyMapScreen screen(&ui.Root(), TheTestShell());
    screen.SetFocus(Point(10, 10));
    const Point o = screen.GetOrigin();
    // One pixel right and down from the cell's reference point, to land inside the cell and not on
    // its tip.
    const Point target = screen.CellToPixel(Point(14, 8)) + o + Point(1, 1);
    screen.OnPenDown(target);
    EXPECT_EQ(screen.PenCell(), Point(14, 8));
    screen.Draw();
    // While the pen is down the frame is yellow round the pen cell.
    const Point corner = screen.CellToPixel(Point(14, 8)) + o - Point(24, 27);
    EXPECT_EQ(ui.Back().At(corner.x, corner.y), 0xFFE0);
    // The stroke ends off the screen, and the focus it chooses must still not be negative.
    screen.OnPenMove(Point(-50, -50));
    screen.OnPenUp(Point(-50, -50));
    EXPECT_EQ(screen.Focus().x >= 0 && screen.Focus().y >= 0, true);
    screen.Draw();
    // At scale 3 the frame starts 8 * 3 pixels left of the centre and 9 * 3 above it.
    const Point centre(160 - 24, 120 - 27);
    EXPECT_EQ(ui.Back().At(centre.x, centre.y), 0xFFFF) << "the white frame round the focus in the centre";
}

// Only a pen-up chooses the view: a stroke that ends otherwise leaves the focus where it was
// and the frame white round it.
TEST_F(SurveyMapScreenTest, AStrokeCutShortChoosesNothing) {
    Build(36);
    struct Case {
        const char* name;
        void (*cut)(UiHarness&);
    } cases[] = {
        {"the focus lost",
         [](UiHarness&) {
             sys::headless::FocusLost();
             sys::headless::FocusGained();
         }},
        {"a second pen", [](UiHarness& h) { h.PenDown(20, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurveyMapScreen screen(&ui.Root(), TheTestShell());
        // The pen events go through the root, so the screen has to be its main view to receive
        // them.
        ui.Root().SetMainView(&screen);
        screen.SetFocus(Point(10, 10));
        const Point target = screen.CellToPixel(Point(14, 8)) + screen.GetOrigin() + Point(1, 1);
        ui.PenDown(target.x, target.y);
        ui.PenMove(target.x + 1, target.y);
        ASSERT_TRUE(ui.Pump());
        ASSERT_EQ(screen.PenCell(), Point(14, 8));
        c.cut(ui);
        // This late pen-up still lies on (14, 8); if it counted, the focus would move there.
        ui.PenUp(target.x, target.y);
        ASSERT_TRUE(ui.Pump());
        EXPECT_EQ(screen.Focus(), Point(10, 10));
        screen.Draw();
        EXPECT_EQ(ui.Back().At(160 - 24, 120 - 27), 0xFFFF) << "the white frame round the focus";
        // The screen is destroyed at the end of each turn, so the root has to let go of it first.
        ui.Root().SetMainView(nullptr);
    }
}

TEST_F(SurveyMapScreenTest, FogVeilsAndOwners) {
    Build(36);
    SurveyMapScreen screen(&ui.Root(), TheTestShell());
    screen.SetFocus(Point(18, 18));
    screen.Draw();
    const Point o = screen.GetOrigin();
    auto pixel = [&](Point cell) {
        const Point p = screen.CellToPixel(cell) + o + Point(1, 1);
        return ui.Back().At(p.x, p.y);
    };
    // The middle of this scene is (18, 18). Cell (1, 1) is about 24 cells away, beyond the circle
    // of 11 seen before, while the rival at (21, 19) is about 3 away, within the circle of 5 in
    // sight now.
    EXPECT_EQ(pixel(Point(1, 1)), 0x0000) << "never seen";
    EXPECT_EQ(pixel(Point(18, 18)), PlayerColours[0]) << "the local hero";
    EXPECT_EQ(pixel(Point(21, 19)), PlayerColours[1]) << "a rival hero in sight";
}

TEST_F(SurveyMapScreenTest, EveryZoomFramesTheFocusAtTheScreenCentre) {
    // The origin puts the focus cell's point at (160, 120); the white frame around it is
    // (160 - 8s, 120 - 9s, 16s x 18s). Above the map's top corner (at y 120 - 48s for the focus
    // (24, 24)) the screen keeps its fill 0x0200. The pictures are saved as well.
    Build(48);
    SurveyMapScreen screen(&ui.Root(), TheTestShell());
    ui.Root().SetMainView(&screen);
    screen.SetFocus(Point(24, 24));
    View* bar = screen.FindChild(SurveyMapBar::kId);
    Control* in = static_cast<Control*>(bar->FindChild(SurveyMapBar::kZoomInId));
    Control* out = static_cast<Control*>(bar->FindChild(SurveyMapBar::kZoomOutId));
    // The screen starts at scale 3, so two taps reach 1 and the third changes nothing.
    for (int i = 0; i < 3; ++i) screen.OnCommand(out, NotifyTap, 0);
    for (int zoom = 1; zoom <= 4; ++zoom) {
        SCOPED_TRACE(zoom);
        ASSERT_EQ(screen.Scale(), zoom);
        ui.Pump();
        Shot(ui.Back(), "survey_screen_zoom_" + std::to_string(zoom));
        // At zoom 3 this is a frame of 48 x 54 at (136, 93).
        const Rect frame(160 - 8 * zoom, 120 - 9 * zoom, 16 * zoom, 18 * zoom);
        const i32 right = frame.x + frame.width - 1, bottom = frame.y + frame.height - 1;
        for (i32 x = frame.x; x <= right; ++x) {
            EXPECT_EQ(ui.Pixel(x, frame.y), 0xFFFF) << x;
            EXPECT_EQ(ui.Pixel(x, bottom), 0xFFFF) << x;
        }
        for (i32 y = frame.y; y <= bottom; ++y) {
            EXPECT_EQ(ui.Pixel(frame.x, y), 0xFFFF) << y;
            EXPECT_EQ(ui.Pixel(right, y), 0xFFFF) << y;
        }
        // The pixels just outside both sides show that the frame ends exactly at these bounds.
        EXPECT_NE(ui.Pixel(frame.x - 1, frame.y + 1), 0xFFFF);
        EXPECT_NE(ui.Pixel(right + 1, frame.y + 1), 0xFFFF);
        // True for zoom 1, where the map's top corner is at y 72, and zoom 2, at y 24. At 3 and 4
        // that corner lies above the screen, so the map may cover these pixels.
        if (120 - 48 * zoom > 2) {
            EXPECT_EQ(ui.Pixel(2, 2), 0x0200);
            EXPECT_EQ(ui.Pixel(317, 2), 0x0200);
        }
        screen.OnCommand(in, NotifyTap, 0);
    }
    ui.Root().SetMainView(nullptr);
}
