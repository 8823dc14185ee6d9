// Pop-up placement, and modal windows running their nested frame loops to a result or a quit.
#include <gtest/gtest.h>

#include "engine/ui/popup.h"
#include "support/engine/ui_harness.h"
#include "ui_test_views.h"

namespace {

TEST(PopupPlacement, FlagsAlignAndClamp) {
    struct Case {
        const char* label;
        Point point;
        Size size, minimum;
        u32 flags;
        Rect want;
    } cases[] = {
        {"below right", {100, 100}, {60, 40}, {0, 0}, PlaceBelow | PlaceRight, {100, 100, 60, 40}},
        {"left above: bottom-right corner on the point",
         {100, 100},
         {60, 40},
         {0, 0},
         PlaceLeft | PlaceAbove,
         {40, 60, 60, 40}},
        {"left above near the corner: moved right and down",
         {30, 20},
         {60, 40},
         {0, 0},
         PlaceLeft | PlaceAbove,
         {0, 0, 60, 40}},
        {"below near the bottom: moved up", {100, 220}, {60, 40}, {0, 0}, PlaceBelow, {130, 200, 60, 40}},
        {"no flags: centred whatever the point", {3, 7}, {60, 40}, {0, 0}, 0, {130, 100, 60, 40}},
        {"right only: centred vertically", {250, 7}, {60, 40}, {0, 0}, PlaceRight, {250, 100, 60, 40}},
        {"minimum size wins", {100, 100}, {10, 50}, {80, 40}, PlaceBelow | PlaceRight, {100, 100, 80, 50}},
        {"wider than the bounds: right edge on theirs",
         {10, 10},
         {400, 40},
         {0, 0},
         PlaceBelow | PlaceRight,
         {-80, 10, 400, 40}},
    };
    UiHarness ui;
    ASSERT_TRUE(ui.Ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BoxPopup p(&ui.Root(), c.size, c.minimum);
        // Left above (100, 100) a 60 by 40 box starts at 100 - 60 = 40 and 100 - 40 = 60. An axis
        // without a flag is centred: (320 - 60) / 2 = 130 across, (240 - 40) / 2 = 100 down. The
        // 400 wide box ends up at 320 - 400 = -80, so keeping the right edge inside outranks
        // keeping the left one. The minimum works per side: 10 by 50 against 80 by 40 gives 80 by
        // 50.
        p.PlaceNear(c.point, Rect(0, 0, 320, 240), c.flags);
        EXPECT_EQ(p.GetScreenRect(), c.want);
        EXPECT_EQ(p.visible, 1);
        EXPECT_EQ(p.dirty, 1);
    }
}

TEST(PopupPlacement, InsideSmallerBounds) {
    UiHarness ui;
    BoxPopup p(&ui.Root(), Size(30, 20));
    p.PlaceNear(Point(50, 50), Rect(40, 40, 100, 60), 0);
    // Centring counts from the bounds' own corner: 40 + (100 - 30) / 2 = 75 and 40 + (60 - 20) / 2
    // = 60.
    EXPECT_EQ(p.GetScreenRect(), Rect(75, 60, 30, 20));
    p.PlaceNear(Point(130, 95), Rect(40, 40, 100, 60), PlaceBelow | PlaceRight);
    // The bounds end at 140 and 100, so the box is pushed back to 140 - 30 = 110 and 100 - 20 =
    // 80.
    EXPECT_EQ(p.GetScreenRect(), Rect(110, 80, 30, 20));
}

TEST(PopupClose, HidesAndCallsTheHook) {
    UiHarness ui;
    bool closed = false;
    BoxPopup p(&ui.Root(), Size(30, 20), Size(0, 0), &closed);
    p.PlaceNear(Point(0, 0), Rect(0, 0, 320, 240), 0);
    // PlaceNear leaves the flag set, so it is cleared here to show that Close sets it by itself.
    p.dirty = 0;
    p.Close();
    EXPECT_TRUE(closed);
    EXPECT_EQ(p.visible, 0);
    EXPECT_EQ(p.dirty, 1);
}

class ModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.Ok());
        ui.Root().SetMainView(&screen);
    }
    UiHarness ui;
    // Declared after ui because it is built from the harness's root; members go in reverse order,
    // so the screen is destroyed while that root still exists.
    RecordingScreen screen{&ui.Root()};
};

TEST_F(ModalTest, EndedBeforeTheFirstPassStillRunsOne) {
    RecordingWindow window(&ui.Root(), Size(100, 60));
    // The result is given before the loop starts and RunModal must not reset it. The loop looks at
    // it after a pass, hence exactly one update.
    window.EndModal(5);
    EXPECT_EQ(window.RunModal(), 5);
    EXPECT_EQ(ui.Handler().updates.size(), 1u);
    EXPECT_EQ(window.creates, 1);
    EXPECT_EQ(ui.Root().ModalCount(), 0u);
    EXPECT_EQ(screen.dirty, 1) << "the screen under the window is redrawn";
}

TEST_F(ModalTest, PlacementAndTheGameGoingOnBehind) {
    RecordingWindow window(&ui.Root(), Size(101, 61));
    window.shiftDown = 25;
    // One script step runs in a pass, so ending the window in the third step gives three updates.
    ui.Script({[] {}, [] {}, [&] { window.EndModal(1); }});
    EXPECT_EQ(window.RunModal(), 1);
    // Halves are rounded down: 101 / 2 = 50 and 61 / 2 = 30. The shift of 25 is added after
    // centring, so the window lands at (110, 115).
    EXPECT_EQ(window.GetScreenRect(), Rect(160 - 50, 120 - 30 + 25, 101, 61)) << "moved, not resized";
    EXPECT_EQ(ui.Handler().updates.size(), 3u) << "the game is updated every pass of the nested loop";
    EXPECT_GE(sys::headless::PresentCount(), 1) << "and drawn";
}

TEST_F(ModalTest, TapEndsTheWindow) {
    RecordingWindow window(&ui.Root(), Size(100, 60));
    window.endOnTap = true;
    ui.Script({[&] { ui.Tap(160, 120); }});
    EXPECT_EQ(window.RunModal(), 7);
    EXPECT_TRUE(ui.ScriptDone());
}

TEST_F(ModalTest, NestedWindowsRunOnTopOfEachOther) {
    RecordingWindow outer(&ui.Root(), Size(200, 100));
    RecordingWindow inner(&ui.Root(), Size(50, 50));
    // No loop in this test ends with -2, so a result that was never written cannot pass for a real
    // one.
    i32 innerResult = -2;
    u32 depthInside = 0;
    // The outer step installs the inner script and then stays inside inner.RunModal(), so outer is
    // ended only after the inner loop has returned.
    ui.Script({[&] {
        ui.Script({[&] {
                       depthInside = ui.Root().ModalCount();
                       // The point lies outside both centred windows, yet the inner one hears the
                       // pen down and the pen up. The lift is outside it too, so no tap follows
                       // and two records remain.
                       ui.Tap(10, 10);
                   },
                   [] {}, [&] { inner.EndModal(2); }});
        innerResult = inner.RunModal();
        outer.EndModal(4);
    }});
    EXPECT_EQ(outer.RunModal(), 4);
    EXPECT_EQ(innerResult, 2);
    EXPECT_EQ(depthInside, 2u);
    EXPECT_EQ(inner.pen.size(), 2u) << "the top window takes the pen";
    EXPECT_TRUE(outer.pen.empty());
}

TEST_F(ModalTest, QuitDuringNestedLoopEndsEveryLoop) {
    RecordingWindow outer(&ui.Root(), Size(200, 100));
    RecordingWindow inner(&ui.Root(), Size(50, 50));
    i32 innerResult = -2;
    ui.Script({[&] {
        ui.Script({[&] { ui.CloseWindow(); }});
        // Neither window is given a result here; the quit has to unwind the inner loop first and
        // then the outer one, both with -1.
        innerResult = inner.RunModal();
    }});
    EXPECT_EQ(outer.RunModal(), -1);
    EXPECT_EQ(innerResult, -1);
    EXPECT_TRUE(ui.App().IsQuitting());
    EXPECT_EQ(ui.Root().ModalCount(), 0u);

    RecordingWindow later(&ui.Root(), Size(50, 50));
    const size_t passes = ui.Handler().updates.size();
    EXPECT_EQ(later.RunModal(), -1) << "while quitting no window is shown";
    EXPECT_EQ(ui.Handler().updates.size(), passes) << "not even one pass";
    EXPECT_EQ(later.creates, 0);
}

TEST_F(ModalTest, QuitFlagSetInsideTheLoopEndsIt) {
    RecordingWindow window(&ui.Root(), Size(50, 50));
    // The second step would end the window with 0. It is never reached, because the quit flag ends
    // the loop within the first pass.
    ui.Script({[&] { ui.App().Quit(); }, [&] { window.EndModal(0); }});
    EXPECT_EQ(window.RunModal(), -1);
    EXPECT_EQ(ui.Handler().updates.size(), 1u);
}

TEST(ModalWithoutLoop, NoRootOrApplicationReturnsAtOnce) {
    RecordingWindow orphan(nullptr, Size(50, 50));
    EXPECT_EQ(orphan.RunModal(), -1);
    EXPECT_EQ(orphan.creates, 0);
}

}  // namespace
