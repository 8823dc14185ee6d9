/*
 * Runs the castle selection dialog modally and checks its result and the castle it reports.
 * RunModal does not return until the dialog ends, so each test first hands the harness a script of
 * taps that is played while the dialog is open. The fixture gives the player two castles, the
 * first with a hero in it and the second empty, and the tests address them as rows 0 and 1.
 * ChosenCastle is read after RunModal has returned.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/text_button.h"
#include "screens/combat_dialogs.h"
#include "support/world/small_world.h"
#include "support/engine/ui_harness.h"
#include "world/castle.h"
#include "world/world.h"

namespace {

class CastleSelectDialogTest : public SmallWorld {
protected:
    static void SetUpTestSuite() { contentLoaded = UiHarness::LoadGameContent(); }
    static void TearDownTestSuite() { UiHarness::FreeGameContent(); }

    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(contentLoaded);
        ASSERT_TRUE(ui.Ok());
        MakeMap(16, 16);
        AddHeroTemplate(0);
        db().BuildHeroPool();
        player = AddPlayer(0);
        for (Point p : {Point(3, 3), Point(9, 9)}) {
            Castle* c = new Castle(world(), AddCastleType(0, 1), p, String(u"Keep"));
            c->SetOwner(player->ColourId());
            world().AddCastle(c);
        }
        // The order of the player's castle list is the order of the rows: the first castle is row
        // 0, the next is row 1.
        occupied = player->Castles().First();
        free = TypedObjectList<Castle, MapObject>::Next(occupied);
        // Placing the hero on the castle's own cell is what makes it the visiting hero; the check
        // below guards that assumption for the tests.
        PlaceHero(0, player, Point(occupied->x, occupied->y));
        ASSERT_NE(occupied->GetVisitingHero(), nullptr);
    }

    // The centre of a row of the castle list, in back-buffer pixels.
    static Point Row(CastleSelectDialog& d, int row) {
        // Child 0 is the list. Rows are 26 pixels high, so the centre of row 1 lies 26 + 13 = 39
        // pixels below its top.
        const Rect list = d.children[0]->GetScreenRect();
        return Point(list.x + 20, list.y + 26 * row + 13);
    }
    // Child 2 is the OK button and child 3 is Cancel; the point lies a little inside the button's
    // top left corner.
    static Point Button(CastleSelectDialog& d, int child) {
        const Rect r = d.children[static_cast<u32>(child)]->GetScreenRect();
        return Point(r.x + 10, r.y + 7);
    }
    static TextButton* Ok(CastleSelectDialog& d) { return static_cast<TextButton*>(d.children[2]); }

    // Static because the suite's set-up runs before a fixture object exists; SetUp then checks it
    // for each test.
    static bool contentLoaded;
    UiHarness ui;
    Player* player = nullptr;
    Castle* occupied = nullptr;
    Castle* free = nullptr;
};
bool CastleSelectDialogTest::contentLoaded = false;

TEST_F(CastleSelectDialogTest, AFreeCastleIsChosenWithOk) {
    CastleSelectDialog d(&ui.Root(), player, String(u"Where to?"), 3);
    // The empty step between the tap and the check gives the dialog a turn to handle the tap.
    ui.Script({[&] {
                   ASSERT_EQ(d.children.Count(), 4u);
                   EXPECT_FALSE(Ok(d)->enabled);  // nothing selected yet
                   const Point p = Row(d, 1);
                   ui.Tap(p.x, p.y);
               },
               [&] {},
               [&] {
                   EXPECT_TRUE(Ok(d)->enabled);
                   const Point ok = Button(d, 2);
                   ui.Tap(ok.x, ok.y);
               }});
    EXPECT_EQ(d.RunModal(), DialogOk);
    EXPECT_EQ(d.ChosenCastle(), free);
    // The dialog's last argument is the number of the OK button's text.
    EXPECT_EQ(Ok(d)->text, 3u);
}

TEST_F(CastleSelectDialogTest, ACastleWithAHeroInItCannotBeChosen) {
    CastleSelectDialog d(&ui.Root(), player, String(u"Where to?"), 24);
    ui.Script({[&] {
                   const Point p = Row(d, 0);
                   ui.Tap(p.x, p.y);
               },
               [&] {
                   // The same wait as in the double tap test on the free castle below, where two
                   // such taps do choose.
                   ui.Wait(50);
                   const Point p = Row(d, 0);
                   ui.Tap(p.x, p.y);  // a double tap on it does nothing either
               },
               [&] {},
               [&] {
                   // The tap on the closed OK button must not end the dialog. If it did, RunModal
                   // would return DialogOk before Cancel was tapped.
                   EXPECT_FALSE(Ok(d)->enabled);
                   const Point ok = Button(d, 2);
                   ui.Tap(ok.x, ok.y);
               },
               [&] {},
               [&] {
                   const Point cancel = Button(d, 3);
                   ui.Tap(cancel.x, cancel.y);
               }});
    EXPECT_EQ(d.RunModal(), DialogCancel);
    EXPECT_EQ(d.ChosenCastle(), nullptr);
}

TEST_F(CastleSelectDialogTest, ADoubleTapOnAFreeCastleChoosesIt) {
    CastleSelectDialog d(&ui.Root(), player, String(u"Where to?"), 3);
    ui.Script({[&] {
                   const Point p = Row(d, 1);
                   ui.Tap(p.x, p.y);
               },
               [&] {
                   ui.Wait(50);
                   const Point p = Row(d, 1);
                   ui.Tap(p.x, p.y);
               }});
    // The script has no tap on OK, so the second tap on the row must end the dialog by itself.
    EXPECT_EQ(d.RunModal(), DialogOk);
    EXPECT_EQ(d.ChosenCastle(), free);
}

TEST_F(CastleSelectDialogTest, APlayerWithoutCastlesCanOnlyCancel) {
    // Both castles belong to the fixture's player, so this one's list is empty. The taps on row 0
    // and on OK must have no effect, which leaves Cancel to end the dialog.
    Player* poor = AddPlayer(1);
    CastleSelectDialog d(&ui.Root(), poor, String(u"Where to?"), 3);
    ui.Script({[&] {
        const Point p = Row(d, 0);
        ui.Tap(p.x, p.y);
        const Point ok = Button(d, 2);
        ui.Tap(ok.x, ok.y);
        const Point cancel = Button(d, 3);
        ui.Tap(cancel.x, cancel.y);
    }});
    EXPECT_EQ(d.RunModal(), DialogCancel);
    EXPECT_EQ(d.ChosenCastle(), nullptr);
}

}  // namespace
