// Buttons, scroll bars, list boxes and tab bars driven by the stylus through the frame loop.
#include <gtest/gtest.h>

#include "engine/gfx/painters.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/ui/button.h"
#include "engine/ui/list_box.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/tab_bar.h"
#include "support/engine/ui_harness.h"
#include "ui_test_views.h"

namespace {

using Codes = std::vector<i32>;

// Tap, PenDown, PenMove and PenUp queue input, and ui.Pump runs it through the frame loop, so a
// test looks at rec or at a control after a Pump. Events queued before one Pump are handled in
// their order.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.Ok());
        ui.Root().SetMainView(&screen);
        ui.Wait(1000);  // the first taps are not at tick 0, which means "no tap yet"
    }
    template <class T>
    T* Add(T* view) {
        screen.AddChild(view);
        return view;
    }
    // The order of these members matters: screen is built from the root inside ui, so ui must come
    // first. Members are destroyed in reverse, so the screen is gone before its root.
    UiHarness ui;
    RecordingScreen screen{&ui.Root()};
    Recorder rec;
};

TEST_F(ControlsTest, DoubleTapWithin500Ms) {
    // The limit itself is outside: a second tap 499 ms after the first makes a double tap, one at
    // 500 ms is another plain tap.
    struct Case {
        u32 gap;
        Codes codes;
    } cases[] = {
        {499, {NotifyTap, NotifyDoubleTap}},
        {500, {NotifyTap, NotifyTap}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        Button* b = Add(new Button(&ui.Root(), &rec, Rect(10, 10, 30, 20), 7, VIEW_VISIBLE | VIEW_ENABLED));
        rec.notices.clear();
        ui.Tap(20, 20);
        ASSERT_TRUE(ui.Pump());
        ASSERT_EQ(rec.notices.size(), 1u);
        // Handling the first tap may already have moved the clock, so just the rest of the gap is
        // waited. If 16 ms had passed since the first notice, the wait would be 499 - 16 = 483.
        // The ticks compared below confirm the exact gap.
        ui.Wait(c.gap - (sys::headless::Now() - rec.notices[0].tick));
        ui.Tap(20, 20);
        ASSERT_TRUE(ui.Pump());
        ASSERT_EQ(rec.notices.size(), 2u);
        EXPECT_EQ(rec.notices[1].tick - rec.notices[0].tick, c.gap);
        EXPECT_EQ(rec.Codes(), c.codes);
        EXPECT_EQ(rec.notices[0].sender, 7);
        // The next case puts a new button on the same spot, so this one has to leave the screen
        // before it is deleted.
        screen.RemoveChild(b);
        delete b;
    }
}

TEST_F(ControlsTest, ThirdQuickTapIsPlainAgainAndDisabledButtonIsSilent) {
    Button* b = Add(new Button(&ui.Root(), &rec, Rect(10, 10, 30, 20), 7, VIEW_VISIBLE | VIEW_ENABLED));
    for (int i = 0; i < 3; ++i) {
        ui.Tap(20, 20);
        ASSERT_TRUE(ui.Pump());
    }
    // A double tap uses up both of its taps. The third one finds no earlier tap to pair with,
    // although it comes just as quickly.
    EXPECT_EQ(rec.Codes(), (Codes{NotifyTap, NotifyDoubleTap, NotifyTap}));

    rec.notices.clear();
    b->enabled = 0;
    ui.Tap(20, 20);
    ASSERT_TRUE(ui.Pump());
    EXPECT_TRUE(rec.notices.empty());
    EXPECT_EQ(screen.pen.size(), 3u) << "taps on a disabled button fall through to the view below";

    // Disabled while the pen is on it: the release sends nothing either.
    b->enabled = 1;
    // A pause longer than the double tap limit keeps this press apart from the taps above.
    ui.Wait(1000);
    ui.PenDown(20, 20);
    ASSERT_TRUE(ui.Pump());
    b->enabled = 0;
    ui.PenUp(20, 20);
    ASSERT_TRUE(ui.Pump());
    EXPECT_TRUE(rec.notices.empty());
}

TEST_F(ControlsTest, PenSlidingOffAndBackOn) {
    Button* b = Add(new Button(&ui.Root(), &rec, Rect(10, 10, 30, 20), 7, VIEW_VISIBLE | VIEW_ENABLED));
    ui.PenDown(20, 20);
    ASSERT_TRUE(ui.Pump());
    // Bit 0 of the state is set while the pen is down and over the button, which covers x 10 .. 39
    // and y 10 .. 29. Sliding off clears it without ending the press, so coming back sets it
    // again.
    EXPECT_EQ(b->state & 1u, 1u);
    ui.PenMove(100, 100);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(b->state & 1u, 0u);
    ui.PenMove(15, 15);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(b->state & 1u, 1u);
    ui.PenMove(100, 100);
    ui.PenUp(100, 100);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(b->state, 0u);
    EXPECT_TRUE(rec.notices.empty()) << "lifted outside: no tap";
}

// A scroll bar that records its parts instead of painting them, in the order they are drawn. Tests
// can then compare rectangles without any pictures.
class PlainScrollBar : public ScrollBar {
public:
    using ScrollBar::ScrollBar;
    void DrawPart(i32 part, const Rect& rect, u32 state) override { drawn.push_back({part, rect, state}); }
    // With 10 px arrows the track is the bar's length less 20. C++ does not dispatch to this
    // override while the ScrollBar constructor runs, so a size asked for there would not be this
    // one.
    i32 GetArrowSize() override { return 10; }
    struct Part {
        i32 part;
        Rect rect;
        u32 state;
    };
    std::vector<Part> drawn;
};

TEST_F(ControlsTest, ScrollBarThumbGeometry) {
    // The track is height - 20, and the thumb takes page / total of it, at least 10 px. The offset
    // is (track - thumb) * pos / (total - page). For 120, 10, 5, 5 that is a thumb of 100 * 5 / 10
    // = 50 at 50 * 5 / 5 = 50. For 10000 rows the share rounds to 0 and is raised to 10, which
    // leaves 90 px of travel.
    struct Case {
        i32 height, total, page, pos;
        i32 thumbOffset, thumbLength;
    } cases[] = {
        {120, 0, 0, 0, 0, 100},                                  // empty range: the thumb fills the track
        {120, 5, 10, 0, 0, 100},                                 // page larger than the range
        {120, 10, 5, 0, 0, 50},        {120, 10, 5, 5, 50, 50},  // at the end
        {120, 10000, 5, 0, 0, 10},                               // very long: never shorter than an arrow
        {120, 10000, 5, 9995, 90, 10}, {15, 10, 5, 3, 0, 0},  // too short for its arrows: no track, no division by zero
        {20, 10, 5, 5, 0, 0},                                 // arrows only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.height << " " << c.total << " " << c.page << " " << c.pos);
        PlainScrollBar bar(&ui.Root(), &rec, Rect(0, 0, 10, c.height), 20, 0);
        bar.SetRange(c.total, c.page);
        bar.SetPos(c.pos);
        EXPECT_EQ(bar.thumbOffset, c.thumbOffset);
        EXPECT_EQ(bar.thumbLength, c.thumbLength);
        EXPECT_GE(bar.thumbRest, 0);
        // The three lengths must add up to the track in every case, so rounding leaves no gap and
        // no overlap between the page areas and the thumb.
        EXPECT_EQ(bar.thumbOffset + bar.thumbLength + bar.thumbRest, bar.trackLength);
        // A bar without any length must get a track of 0, not the -20 that subtracting its arrows
        // would give.
        bar.SetRect(Rect(0, 0, 10, 0));
        bar.UpdateThumb();
        EXPECT_EQ(bar.trackLength, 0);
    }
}

TEST_F(ControlsTest, ScrollBarPositionsAreClamped) {
    PlainScrollBar bar(&ui.Root(), &rec, Rect(0, 0, 10, 120), 20, 0);
    EXPECT_FALSE(bar.SetPos(3)) << "total 0: nothing to scroll";
    bar.SetRange(5, 10);
    EXPECT_FALSE(bar.SetPos(2)) << "everything shown: the position stays 0";
    bar.SetRange(20, 5);
    // The last position is total - page = 20 - 5 = 15. SetPos returns whether the position
    // changed, so asking for 15 again gives false although 15 is valid.
    EXPECT_TRUE(bar.SetPos(100));
    EXPECT_EQ(bar.Pos(), 15);
    EXPECT_FALSE(bar.SetPos(15));
    EXPECT_TRUE(bar.SetPos(-4));
    EXPECT_EQ(bar.Pos(), 0);
    bar.SetPos(7);
    bar.SetRange(30, 6);
    EXPECT_EQ(bar.Pos(), 0) << "a new range starts at the top";
    EXPECT_TRUE(rec.notices.empty()) << "SetPos notifies nobody";
}

TEST_F(ControlsTest, ScrollBarArrowsPagesAndThumb) {
    // On the screen the up arrow covers y 20 .. 29, the track 30 .. 129 and the down arrow 130 ..
    // 139.
    auto* bar = Add(new PlainScrollBar(&ui.Root(), &rec, Rect(100, 20, 10, 120), 20, 0));
    bar->SetRange(20, 5);  // track 100, thumb 25 at the top
    ui.Tap(105, 25);       // up arrow at 0: nothing
    ASSERT_TRUE(ui.Pump());
    EXPECT_TRUE(rec.notices.empty());

    // The second tap comes fast enough to be a double tap, and the arrow must step for that too.
    // The third value of a notice is the new position.
    ui.Tap(105, 135);  // down arrow, twice quickly: two steps
    ui.Tap(105, 135);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(rec.notices,
              (std::vector<Notice>{{20, NotifyScrollLineForward, 1, 0}, {20, NotifyScrollLineForward, 2, 0}}));
    ui.Tap(105, 25);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(rec.notices.back(), (Notice{20, NotifyScrollLineBack, 1, 0}));

    rec.notices.clear();
    // A page is 5 rows, so this goes from 1 to 6. The thumb then starts at 75 * 6 / 15 = 30 px
    // into the track, at y = 60, and the tap at 31 lies before it and leads back to 1.
    ui.Tap(105, 125);  // after the thumb
    ASSERT_TRUE(ui.Pump());
    ui.Tap(105, 31);  // before the thumb
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(rec.notices,
              (std::vector<Notice>{{20, NotifyScrollPageForward, 6, 0}, {20, NotifyScrollPageBack, 1, 0}}));

    rec.notices.clear();
    // Thumb at offset 100 * ... : (100 - 25) * 1 / 15 = 5, so on it at y = 20 + 10 + 5.
    ASSERT_EQ(bar->PartAt(Point(5, 16)), 2);
    ui.PenDown(105, 36);
    ui.PenMove(105, 46);  // 10 px of 100 over 20 rows: 2 rows
    // The way from the pen's start is 364 px, or 72 rows, which is held at the last position, 15.
    // Lifting the pen at the same place adds no third notice.
    ui.PenMove(105, 400);
    ui.PenUp(105, 400);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(rec.notices, (std::vector<Notice>{{20, NotifyScrollThumb, 3, 0}, {20, NotifyScrollThumb, 15, 0}}));
    EXPECT_EQ(bar->dragging, 0);
}

TEST_F(ControlsTest, ScrollBarDrawsTrackThumbAndArrows) {
    PlainScrollBar h(&ui.Root(), &rec, Rect(0, 0, 100, 10), 30, ScrollHorizontal);
    // The track is 80 px, so half of the range gives a 40 px thumb. At the last position it starts
    // 40 px into the track, at x = 10 + 40 = 50.
    h.SetRange(8, 4);
    h.SetPos(4);
    // The first arrow's id is the bar's own id plus one, so ids next to a bar's are not free for
    // other controls.
    EXPECT_EQ(h.firstArrow->id, 31);
    EXPECT_EQ(h.secondArrow->GetScreenRect(), Rect(90, 0, 10, 10));
    EXPECT_EQ(h.secondArrow->part, ScrollPartRight);
    Rect present;
    h.DrawTree(present);
    ASSERT_EQ(h.drawn.size(), 4u);
    EXPECT_EQ(h.drawn[0].rect, Rect(10, 0, 80, 10));
    EXPECT_EQ(h.drawn[1].rect, Rect(50, 0, 40, 10));
    EXPECT_EQ(h.drawn[2].part, ScrollPartLeft);
    EXPECT_EQ(h.drawn[3].part, ScrollPartRight);
}

// A list with 20 px rows that records the rows it is asked to draw. The count is public so that a
// test can change the number of rows behind the list's back.
class RowList : public ListBox {
public:
    RowList(UiRoot* root, CommandListener* l, const Rect& r, i32 count) : ListBox(root, l, r, 40), count(count) {}
    void DrawBackground(const Rect&) override {}
    void DrawItem(i32 row, bool selected, const Rect& rect) override { drawn.push_back({row, selected, rect}); }
    i32 GetItemHeight() override { return 20; }
    i32 GetItemCount() override { return count; }
    struct Item {
        i32 row;
        bool selected;
        Rect rect;
    };
    std::vector<Item> drawn;
    i32 count;
};

TEST_F(ControlsTest, ListSelectionAndActivation) {
    // The list covers y 100 .. 169: rows at 100, 120 and 140 and a strip of 10 px. A tap at y =
    // 125 gives row (125 - 100) / 20 = 1.
    auto* list = Add(new RowList(&ui.Root(), &rec, Rect(0, 100, 100, 70), 6));  // 3 full rows
    ui.Tap(50, 125);                                                            // row 1
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(list->Selected(), 1);
    EXPECT_EQ(rec.notices, (std::vector<Notice>{{40, NotifySelectionChanged, 1, 0}}));

    ui.Tap(50, 125);  // again within 500 ms: activated
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(rec.notices.back(), (Notice{40, NotifyItemActivated, 1, 0}));
    EXPECT_EQ(rec.notices.size(), 2u) << "the same row is not selected again";

    rec.notices.clear();
    // Without this pause the next tap could still count as quick after the activation.
    ui.Wait(1000);
    ui.Tap(50, 105);  // row 0
    ui.Tap(50, 125);  // quickly on another row: a new selection, not an activation
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(rec.Codes(), (Codes{NotifySelectionChanged, NotifySelectionChanged}));

    list->count = 2;
    rec.notices.clear();
    // (165 - 100) / 20 = 3 is no row of a list of two, so the selection is cleared and the
    // listener hears of it as row -1.
    ui.Tap(50, 165);  // under the last row
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(rec.notices, (std::vector<Notice>{{40, NotifySelectionChanged, -1, 0}}));
}

TEST_F(ControlsTest, ListScrollsSelectionIntoViewAndFollowsItsBar) {
    auto* list = Add(new RowList(&ui.Root(), &rec, Rect(0, 100, 100, 70), 10));
    auto* bar = Add(new PlainScrollBar(&ui.Root(), nullptr, Rect(100, 100, 10, 70), 50, 0));
    // Attaching makes the list the bar's listener, in place of the null given above, and sets the
    // bar's range: 10 rows with 70 / 20 = 3 to a page.
    list->AttachScrollBar(bar);
    EXPECT_EQ(bar->listener, list);
    EXPECT_EQ(bar->Total(), 10);
    EXPECT_EQ(bar->Page(), 3);
    EXPECT_EQ(list->Selected(), -1) << "attaching selects nothing";

    // The second argument says whether the listener is told. Row 6 has to be the last of three
    // full rows, so the first one is 6 - 3 + 1 = 4.
    list->Select(6, false);
    EXPECT_EQ(list->FirstVisible(), 4) << "the row below becomes the last fully visible one";
    EXPECT_EQ(bar->Pos(), 4);
    // Row 2 lies above the window, so the list scrolls just far enough to make it the first row.
    list->Select(2, true);
    EXPECT_EQ(list->FirstVisible(), 2);
    EXPECT_EQ(rec.notices, (std::vector<Notice>{{40, NotifySelectionChanged, 2, 0}}));

    Rect present;
    list->drawn.clear();
    list->DrawTree(present);
    ASSERT_EQ(list->drawn.size(), 3u) << "a partly visible last row is not drawn";
    EXPECT_EQ(list->drawn[0].row, 2);
    EXPECT_TRUE(list->drawn[0].selected);
    EXPECT_EQ(list->drawn[2].rect, Rect(0, 140, 100, 20));

    // One page from row 2 is 2 + 3 = 5. The selected row stays behind, out of view.
    bar->PageForward();
    EXPECT_EQ(list->FirstVisible(), 5) << "the bar moves the list";

    // The selection stops at both ends instead of wrapping round.
    list->Select(9, false);
    list->SelectNext();
    EXPECT_EQ(list->Selected(), 9);
    list->Select(0, false);
    list->SelectPrev();
    EXPECT_EQ(list->Selected(), 0);

    list->count = 0;
    rec.notices.clear();
    // Reset takes up the new count. Row 0 no longer exists, so the selection drops to -1 and that
    // change is sent.
    list->Reset();
    EXPECT_EQ(list->Selected(), -1);
    EXPECT_EQ(rec.notices, (std::vector<Notice>{{40, NotifySelectionChanged, -1, 0}}));
    list->SelectNext();
    EXPECT_EQ(list->Selected(), -1);
    list->count = 4;
    list->SelectNext();
    EXPECT_EQ(list->Selected(), 0) << "from no selection the next row is the first";
}

class PlainTabs : public TabBar {
public:
    using TabBar::TabBar;
    void DrawTab(i32 index, u32 state, const Rect& rect) override { drawn.push_back({index, state, rect}); }
    struct Tab {
        i32 index;
        u32 state;
        Rect rect;
    };
    std::vector<Tab> drawn;
};

TEST_F(ControlsTest, TabsChangeReTapAndDisabled) {
    // Each tab is 100 / 3 = 33 px wide: 0 .. 32, 33 .. 65 and 66 .. 98, with x = 99 left over.
    auto* tabs = Add(new PlainTabs(&ui.Root(), &rec, Rect(0, 0, 100, 20), 3, 60));  // 33 px tabs
    ui.Tap(50, 10);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(rec.notices, (std::vector<Notice>{{60, NotifyTabChanged, 1, 0}}));
    EXPECT_EQ(tabs->selectedTab, 1);

    ui.Tap(40, 5);  // the selected tab again
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(rec.notices.back(), (Notice{60, NotifyTap, 1, 0}));

    rec.notices.clear();
    ui.Tap(99, 10);  // the pixel left over at the right end is no tab
    tabs->tabEnabled[2] = 0;
    ui.Tap(80, 10);
    // A change needs press and release on the same enabled tab, so neither of these two strokes
    // selects anything, though one ends on tab 0.
    ui.PenDown(80, 10);  // disabled, released on another tab
    ui.PenUp(10, 10);
    ui.PenDown(10, 10);  // pressed, released outside the bar
    ui.PenUp(10, 100);
    ASSERT_TRUE(ui.Pump());
    EXPECT_TRUE(rec.notices.empty());
    EXPECT_EQ(tabs->selectedTab, 1);
    EXPECT_EQ(tabs->pressedTab, -1);
    EXPECT_EQ(tabs->hotTab, -1);

    ui.PenDown(10, 10);
    ui.PenMove(50, 10);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(tabs->hotTab, -1) << "hot only while over the pressed tab";
    ui.PenMove(12, 10);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(tabs->hotTab, 0);
    Rect present;
    tabs->drawn.clear();
    tabs->DrawTree(present);
    ASSERT_EQ(tabs->drawn.size(), 3u);
    // The tab under the pen is drawn pressed while tab 1, still the selected one, is highlighted.
    // The selection moves when the pen is lifted, not when it goes down.
    EXPECT_EQ(tabs->drawn[0].state, u32(DRAW_PRESSED));
    EXPECT_EQ(tabs->drawn[1].state, u32(DRAW_HIGHLIGHTED));
    EXPECT_EQ(tabs->drawn[2].state, u32(DRAW_DISABLED));
    EXPECT_EQ(tabs->drawn[2].rect, Rect(66, 0, 33, 20));
    ui.PenUp(12, 10);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(rec.notices, (std::vector<Notice>{{60, NotifyTabChanged, 0, 0}}));
}

}  // namespace
