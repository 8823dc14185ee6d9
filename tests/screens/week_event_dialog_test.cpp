// The week event dialog's lines for each kind of week and month.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/text_table.h"
#include "screens/week_event_dialog.h"
#include "world/game_core.h"
#include "world/week_event.h"

namespace {

// Widens each char to one UTF-16 unit without decoding anything, so the result is right only for
// plain ASCII text.
String Ascii(const std::string& text) {
    std::u16string wide(text.begin(), text.end());
    return String(wide.c_str());
}

class WeekEventDialogTest : public ::testing::Test {
protected:
    // Loaded once, ahead of the tests, because the expected lines are looked up by number through
    // GameText.
    static void SetUpTestSuite() {
        ASSERT_TRUE(TheTextTable.LoadFile(Ascii(std::string(TW_GAME_DIR) + "/english.lng")));
    }
};

TEST_F(WeekEventDialogTest, LinesFollowTheKindOfWeek) {
    struct Case {
        WeekEvent event;
        int line1, line3;
        String line2, line4;
    };
    // The last field of an event is the creature, whose text is expected at 632 plus three times
    // its number: creature 7 gives 632 + 21 and creature 2 gives 632 + 6. The kinds without a
    // creature carry -1 and must leave the fourth line empty.
    const Case cases[] = {
        {{0, WeekKind::Ordinary, -1}, 88, 93, String::Format(GameText(92), GameText(97)), String()},
        {{0, WeekKind::CreatureWeek, 7},
         88,
         93,
         String::Format(GameText(92), GameText(97)),
         String::Format(GameText(96), GameText(632 + 21))},
        {{1, WeekKind::DwellingsLose, -1}, 89, 94, GameText(91), String()},
        {{1, WeekKind::CreatureMonth, 2},
         89,
         93,
         String::Format(GameText(90), GameText(112)),
         String::Format(GameText(95), GameText(632 + 6))},
        {{1, WeekKind::Ordinary, -1}, 89, 93, String::Format(GameText(90), GameText(112)), String()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "month " << int(c.event.monthStart) << " kind " << c.event.kind);
        WeekEventDialog dialog(nullptr, 2, c.event);
        EXPECT_TRUE(dialog.line1 == GameText(c.line1));
        EXPECT_TRUE(dialog.line2 == c.line2);
        EXPECT_TRUE(dialog.line3 == GameText(c.line3));
        EXPECT_TRUE(dialog.line4 == c.line4);
        // Two empty strings compare equal, so the comparisons above could pass with no text at
        // all; this rules that out for the first line.
        EXPECT_FALSE(dialog.line1.IsEmpty());
    }
}

TEST_F(WeekEventDialogTest, AFourthLineMakesItTallerButNotWider) {
    WeekEventDialog plain(nullptr, 0, WeekEvent{0, WeekKind::Ordinary, -1});
    WeekEventDialog creature(nullptr, 0, WeekEvent{0, WeekKind::CreatureWeek, 30});
    Size a, b;
    plain.MeasureClient(a);
    creature.MeasureClient(b);
    EXPECT_EQ(a.width, 150);
    EXPECT_EQ(b.width, 150);
    EXPECT_GT(b.height, a.height);
    // Without running, nothing is shown and the dialog ends at once.
    EXPECT_EQ(plain.RunModal(), -1);
}

}  // namespace
