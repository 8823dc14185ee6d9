// The week event dialog's layout: its height from the wrapped heights of its lines, and each
// line drawn at its own y, for every shape of week and month.
#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "screens/week_event_dialog.h"
#include "support/engine/ui_harness.h"

namespace {

class WeekEventLayout : public ::testing::Test {
protected:
    // When the data are absent the test is skipped before anything is drawn, and loaded stays
    // false, so TearDown, which runs after a skip too, frees only what was really loaded.
    void SetUp() override {
        ASSERT_TRUE(ui.Ok());
        loaded = UiHarness::LoadGameContent();
        if (!loaded) GTEST_SKIP() << "the game's data are not built";
    }
    void TearDown() override {
        if (loaded) UiHarness::FreeGameContent();
    }
    UiHarness ui;
    bool loaded = false;
};

TEST_F(WeekEventLayout, HeightAndEveryLinesPlaceFollowTheWrappedLines) {
    // One event for each shape: only the two creature kinds have a fourth line, and both values of
    // monthStart occur with and without one.
    const WeekEvent events[] = {
        {0, WeekKind::Ordinary, -1},     {0, WeekKind::CreatureWeek, 33}, {1, WeekKind::DwellingsLose, -1},
        {1, WeekKind::CreatureMonth, 8}, {1, WeekKind::Ordinary, -1},
    };
    for (const WeekEvent& e : events) {
        SCOPED_TRACE(::testing::Message() << "month " << int(e.monthStart) << " kind " << e.kind);
        WeekEventDialog dialog(&ui.Root(), 0, e);
        // The lines wrap at 140, the client width of 150 less a margin of 5 on each side. Each
        // must be measured in the style it is drawn with, or the sums below would not match the
        // dialog.
        const i32 h1 = TheFontSet.MeasureWrapped(dialog.line1, 140, TitleTextStyle).height;
        const i32 h2 = TheFontSet.MeasureWrapped(dialog.line2, 140, SmallHighlightTextStyle).height;
        const i32 h3 = TheFontSet.MeasureWrapped(dialog.line3, 140, BodyTextStyle).height;
        const bool four = e.kind == WeekKind::CreatureWeek || e.kind == WeekKind::CreatureMonth;
        EXPECT_EQ(dialog.line4.IsEmpty(), !four);
        const i32 h4 = four ? TheFontSet.MeasureWrapped(dialog.line4, 140, BodyTextStyle).height : 0;
        ASSERT_GT(h1, 0);
        ASSERT_GT(h2, 0);
        ASSERT_GT(h3, 0);
        Size size;
        dialog.MeasureClient(size);
        EXPECT_EQ(size.width, 150);
        // With heights of 20, 15, 30 and 12, three lines give 20 + 15 + 30 + 10 + 30 = 105, and
        // the fourth adds 12 + 5 to make 122.
        EXPECT_EQ(size.height, h1 + h2 + h3 + 10 + (four ? h4 + 5 : 0) + 30);

        // Drawn into the client rectangle, the lines stand where their heights put them.
        const Rect client(40, 30, 150, size.height);
        Image16& back = ui.Back();
        back.Fill(0x0841);
        dialog.DrawClient(client);
        // The expected picture has the back buffer's size and fill, so the two can differ only in
        // what was drawn.
        Image16 want(Size(static_cast<i32>(back.Width()), static_cast<i32>(back.Height())));
        want.Fill(0x0841);
        const i32 x = client.x + 5, w = client.width - 10;
        TheFontSet.DrawWrapped(TitleTextStyle, want, dialog.line1, Rect(x, client.y, w, client.height));
        TheFontSet.DrawWrapped(SmallHighlightTextStyle, want, dialog.line2, Rect(x, client.y + h1, w, client.height));
        TheFontSet.DrawWrapped(BodyTextStyle, want, dialog.line3, Rect(x, client.y + h1 + h2 + 5, w, client.height));
        if (four)
            TheFontSet.DrawWrapped(BodyTextStyle, want, dialog.line4,
                                   Rect(x, client.y + h1 + h2 + h3 + 10, w, client.height));
        // The whole buffer is compared, so a stray pixel outside the client rectangle fails as
        // well.
        i32 wrong = 0;
        for (u32 py = 0; py < back.Height(); ++py)
            for (u32 px = 0; px < back.Width(); ++px)
                if (back.At(static_cast<i32>(px), static_cast<i32>(py)) !=
                    want.At(static_cast<i32>(px), static_cast<i32>(py)))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << "pixels away from the lines' places";
    }
}

}  // namespace
