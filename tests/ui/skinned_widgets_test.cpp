// The game-skinned widgets: toggles, the frame panel, framed pop-ups, icon tabs, the skinned
// scroll bar and the pop-up list with and without its scroll bar.
#include <gtest/gtest.h>

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/ui/frame_panel.h"
#include "engine/ui/framed_popup.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/icon_tab_bar.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/text_button.h"
#include "engine/ui/toggle_button.h"
#include "support/engine/ui_harness.h"
#include "ui_test_views.h"

namespace {

using Codes = std::vector<i32>;

class SkinnedTest : public ::testing::Test {
protected:
    // The content is loaded once for the whole suite and freed after its last test, so the tests
    // share one copy.
    static void SetUpTestSuite() { UiHarness::LoadGameContent(); }
    static void TearDownTestSuite() { UiHarness::FreeGameContent(); }
    void SetUp() override {
        ASSERT_TRUE(ui.Ok());
        ui.Root().SetMainView(&screen);
        ui.Wait(1000);
    }
    UiHarness ui;
    RecordingScreen screen{&ui.Root()};
    Recorder rec;
};

TEST_F(SkinnedTest, ToggleReportsToggledBeforeTap) {
    auto* t = new ToggleButton(&ui.Root(), &rec, Rect(10, 10, 20, 20), 60, 5, VIEW_VISIBLE | VIEW_ENABLED, false);
    screen.AddChild(t);
    ui.Tap(15, 15);
    ASSERT_TRUE(ui.Pump());
    // The toggled notice carries the new state, 1, and comes first, so a listener acting on the
    // tap already finds the button switched.
    EXPECT_EQ(rec.notices, (std::vector<Notice>{{5, NotifyToggled, 1, 0}, {5, NotifyTap, 0, 0}}));
    EXPECT_TRUE(t->IsChecked());

    rec.notices.clear();
    ui.Tap(15, 15);  // the double tap's second tap is only passed on
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(rec.Codes(), (Codes{NotifyDoubleTap}));
    EXPECT_TRUE(t->IsChecked());

    rec.notices.clear();
    // The second argument decides whether the listener is told. Even when it is, setting the state
    // from code sends the toggled notice without a tap.
    t->SetChecked(false, false);
    EXPECT_TRUE(rec.notices.empty());
    t->SetChecked(true, true);
    EXPECT_EQ(rec.notices, (std::vector<Notice>{{5, NotifyToggled, 1, 0}}));
}

TEST_F(SkinnedTest, ToggleDrawsCheckedFaceAndBlackOutline) {
    ToggleButton on(&ui.Root(), &rec, Rect(10, 10, 20, 20), 60, 5, VIEW_VISIBLE | VIEW_ENABLED, true);
    ToggleButton off(&ui.Root(), &rec, Rect(50, 10, 20, 20), 60, 6, VIEW_VISIBLE | VIEW_ENABLED, false);
    // A background that is neither black nor a face colour under test lets untouched pixels be
    // told from the outline.
    ui.Back().Fill(0x1111);
    on.Draw();
    off.Draw();
    // The outline lies outside the button's rectangle: (9, 9) is one pixel before its corner at
    // (10, 10), and x = 30 is the first column past 10 + 20. (8, 8) keeps the background, so the
    // outline is one pixel wide.
    EXPECT_EQ(ui.Pixel(9, 9), 0x0000);
    EXPECT_EQ(ui.Pixel(30, 20), 0x0000);
    EXPECT_EQ(ui.Pixel(8, 8), 0x1111);
    Image16 a(Size(20, 20)), b(Size(20, 20));
    DrawIconButton(a, Rect(0, 0, 20, 20), DRAW_HIGHLIGHTED, 60);
    DrawIconButton(b, Rect(0, 0, 20, 20), 0, 60);
    // The reference faces are drawn at the origin, so screen (12, 12) matches (12 - 10, 12 - 10) =
    // (2, 2), and x = 52 matches 52 - 50 = 2.
    EXPECT_EQ(ui.Pixel(12, 12), a.At(2, 2));
    EXPECT_EQ(ui.Pixel(52, 12), b.At(2, 2));
}

TEST_F(SkinnedTest, FramePanelLetsTapsThrough) {
    auto* below = new PenView(&ui.Root(), Rect(0, 0, 100, 100));
    screen.AddChild(below);
    // Added last and just as large, the panel lies over the whole view; pen down, pen up and tap
    // must still arrive at the view below.
    screen.AddChild(new FramePanel(&ui.Root(), Rect(0, 0, 100, 100)));
    ui.Tap(50, 50);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(below->pen.size(), 3u);
}

TEST_F(SkinnedTest, TextButtonEnableMarksDirty) {
    TextButton b(&ui.Root(), &rec, Rect(0, 0, 40, 15), 3, 0, VIEW_VISIBLE);
    b.dirty = 0;
    // The button is created without VIEW_ENABLED, so this call changes nothing and must not ask
    // for a redraw. Only the real change after it does.
    b.SetEnabled(false);
    EXPECT_EQ(b.dirty, 0);
    b.SetEnabled(true);
    EXPECT_EQ(b.dirty, 1);
    EXPECT_TRUE(b.IsEnabled());
}

// A pop-up with a fixed client size that records the client rectangle the frame hands to it for
// drawing.
class TextPopup : public FramedPopup {
public:
    TextPopup(UiRoot* root, Size client) : FramedPopup(root, 1), client_(client) {}
    void DrawClient(const Rect& r) override { drawnClient = r; }
    void MeasureClient(Size& s) override { s = client_; }
    Rect drawnClient;

private:
    Size client_;
};

TEST_F(SkinnedTest, FramedPopupSizeAndClient) {
    struct Case {
        Size client, placed;
    } cases[] = {{{100, 50}, {116, 66}}, {{20, 10}, {80, 40}}, {{70, 30}, {86, 46}}};
    // The frame takes 8 pixels on each side: 100 + 16 = 116 and 50 + 16 = 66. A 20 by 10 client
    // would make 36 by 26 and is raised to 80 by 40. The client rectangle follows the placed size,
    // so that client is given 64 by 24, more than it measured.
    for (const Case& c : cases) {
        TextPopup p(&ui.Root(), c.client);
        p.PlaceNear(Point(0, 0), Rect(0, 0, 320, 240), PlaceBelow | PlaceRight);
        EXPECT_EQ(p.GetSize(), c.placed);
        p.Draw();
        EXPECT_EQ(p.drawnClient, Rect(8, 8, c.placed.width - 16, c.placed.height - 16));
    }
}

TEST_F(SkinnedTest, IconTabsDrawTheirIconsAndDarkenWhenDisabled) {
    IconTabBar tabs(&ui.Root(), &rec, Rect(0, 0, 60, 20), 2, 1);
    tabs.AddIcon(60);
    tabs.AddIcon(61);
    tabs.Draw();
    // Two icons share the 60 pixels, 30 for each tab. The first tab is the selected one and so is
    // compared with a highlighted face.
    Image16 face(Size(30, 20));
    DrawIconButton(face, Rect(0, 0, 30, 20), DRAW_HIGHLIGHTED, 60);
    EXPECT_EQ(ui.Pixel(3, 3), face.At(3, 3));
    tabs.enabled = 0;
    tabs.Draw();
    Image16 dark(Size(30, 20));
    DrawIconButton(dark, Rect(0, 0, 30, 20), DRAW_HIGHLIGHTED, 60);
    // The whole face is drawn first and darkened afterwards, still highlighted: disabling the bar
    // does not hide which tab is selected.
    dark.Darken75(dark.Bounds());
    EXPECT_EQ(ui.Pixel(3, 3), dark.At(3, 3));
}

TEST_F(SkinnedTest, SkinnedScrollBarArrowsAndTrack) {
    SkinnedScrollBar bar(&ui.Root(), &rec, Rect(100, 20, 15, 100), 9, 0);
    EXPECT_EQ(bar.GetArrowSize(), 10);
    EXPECT_EQ(bar.arrowSize, 15) << "the toolkit takes the arrows' size from the thickness";
    bar.SetRange(10, 5);
    ui.Back().Fill(0x1111);
    Rect present;
    bar.DrawTree(present);
    EXPECT_EQ(ui.Pixel(99, 50), 0x0000) << "the track's black outline";
    // The arrow's face is 15 by 14 and starts at the bar's corner, so screen (107, 26) is (107 -
    // 100, 26 - 20) = (7, 6) in it.
    Image16 arrow(Size(15, 14));
    DrawRaisedIconButton(arrow, Rect(0, 0, 15, 14), 0, 65);
    EXPECT_EQ(ui.Pixel(107, 26), arrow.At(7, 6));
}

// Records the rows it draws, and reports activation and deletion outside itself: choosing a row
// deletes the list, so its own fields cannot be read afterwards.
class NumberList : public PopupList {
public:
    NumberList(UiRoot* root, i32 count, i32 highlighted, i32* activated)
        : PopupList(root, Size(150, 26), count, highlighted), activated_(activated) {}
    ~NumberList() override { ++deletions; }
    void DrawRow(i32 row, Image16&, const Rect& r, u32 state) override { rows.push_back({row, r, state}); }
    void OnRowActivated(i32 row) override { *activated_ = row; }
    struct Row {
        i32 row;
        Rect rect;
        u32 state;
    };
    std::vector<Row> rows;
    static int deletions;

private:
    i32* activated_;
};
int NumberList::deletions = 0;

TEST_F(SkinnedTest, PopupListSizesWithAndWithoutScrollBar) {
    // At most five rows of 26 show, plus a one pixel border: 5 * 26 + 2 = 132 high, and 2 * 26 + 2
    // = 54 for two rows. The width is 150 + 2 = 152, and 16 more when a sixth row brings the
    // scroll bar.
    struct Case {
        i32 count, highlighted;
        Size size;
        bool bar;
        // The list scrolls just far enough to show the highlighted row: row 7 as the last of five
        // gives 7 - 4 = 3, while row 4 already fits with the top at 0.
        i32 top;
    } cases[] = {
        {5, 0, {152, 132}, false, 0}, {6, 0, {168, 132}, true, 0}, {9, 7, {168, 132}, true, 3},
        {9, 4, {168, 132}, true, 0},  {2, 1, {152, 54}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        i32 activated = -1;
        auto* list = new NumberList(&ui.Root(), c.count, c.highlighted, &activated);
        ui.Root().ShowPopup(list, Point(10, 10), Rect(0, 0, 320, 240), PlaceBelow | PlaceRight);
        EXPECT_EQ(list->GetSize(), c.size);
        ASSERT_EQ(list->scrollBar != nullptr, c.bar);
        if (c.bar) {
            EXPECT_EQ(list->scrollBar->Total(), c.count);
            EXPECT_EQ(list->scrollBar->Page(), 5);
            EXPECT_EQ(list->scrollBar->Pos(), c.top);
            // The bar starts at x = 162 and ends at 177, one pixel short of the list's right edge
            // at 178, which leaves the border free.
            EXPECT_EQ(list->scrollBar->GetScreenRect(), Rect(10 + 168 - 16, 11, 15, 130));
            EXPECT_EQ(list->FindChild(PopupList::kScrollBarId), list->scrollBar);
        }
        EXPECT_EQ(list->topRow, c.top);
        list->rows.clear();
        list->Draw();
        const size_t shown = static_cast<size_t>(c.count < 5 ? c.count : 5);
        ASSERT_EQ(list->rows.size(), shown);
        EXPECT_EQ(list->rows[0].row, c.top);
        EXPECT_EQ(list->rows[0].rect, Rect(11, 11, 150, 26));
        for (const auto& r : list->rows) EXPECT_EQ((r.state & DRAW_HIGHLIGHTED) != 0, r.row == c.highlighted);
        // The list holds a pointer to this pass's activated, so it has to go before that variable
        // does.
        ui.Root().DestroyPopup();
    }
}

TEST_F(SkinnedTest, PopupListActivatesTheRowPressedAndReleased) {
    i32 activated = -1;
    // The counter is static and other tests raise it too, so it starts again from zero here.
    NumberList::deletions = 0;
    auto* list = new NumberList(&ui.Root(), 9, 7, &activated);
    ui.Root().ShowPopup(list, Point(10, 10), Rect(0, 0, 320, 240), PlaceBelow | PlaceRight);
    // Rows 3..7 visible from y = 11; row under y: 3 + (y - 10 - 3) / 26.
    ui.PenDown(50, 20);  // row 3
    ui.PenUp(50, 45);    // released on row 4: nothing, pressed cleared
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(activated, -1);
    EXPECT_EQ(list->pressedRow, -1);

    // y is 68, and (68 - 13) / 26 = 2 rows below the top row 3 makes row 5. After the pump the
    // list pointer is dangling, so the checks go through the counter and the root.
    ui.Tap(100, 11 + 26 * 2 + 5);  // row 5
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(activated, 5);
    EXPECT_EQ(NumberList::deletions, 1) << "activation deletes the list at once";
    EXPECT_EQ(ui.Root().GetPopup(), nullptr);
}

TEST_F(SkinnedTest, PopupListScrollsWithItsBar) {
    i32 activated = -1;
    auto* list = new NumberList(&ui.Root(), 9, 0, &activated);
    ui.Root().ShowPopup(list, Point(10, 10), Rect(0, 0, 320, 240), PlaceBelow | PlaceRight);
    const Rect bar = list->scrollBar->GetScreenRect();
    ui.Tap(bar.x + 7, bar.y + bar.height - 3);  // the down arrow
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(list->topRow, 1);
    // y is 14, and (14 - 13) / 26 = 0 picks the top row, which the arrow has moved from 0 to 1.
    ui.Tap(100, 11 + 3);  // the first visible row is row 1 now
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(activated, 1);
}

TEST_F(SkinnedTest, TapOutsidePopupListClosesItWithoutChoice) {
    i32 activated = -1;
    ui.Root().ShowPopup(new NumberList(&ui.Root(), 3, 0, &activated), Point(10, 10), Rect(0, 0, 320, 240),
                        PlaceBelow | PlaceRight);
    // Three rows make a list of 152 by 80 at (10, 10), so this point is well outside it.
    ui.Tap(300, 200);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(activated, -1);
    EXPECT_EQ(ui.Root().GetPopup(), nullptr);
}

}  // namespace
