// The level-up and raised-creatures dialogs driven through the headless harness with the
// game's data: which skill each way of ending chooses, the information buttons, their sizes and
// pictures (saved into TW_SHOT_DIR when set).
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/gfx/markup.h"
#include "engine/ui/screen.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "screens/hero_info_dialogs.h"
#include "screens/level_up_dialog.h"
#include "screens/raised_creatures_dialog.h"
#include "world/game_core.h"
#include "support/world/small_world.h"
#include "support/engine/ui_harness.h"

namespace {

// Sets up a small world with one hero of level 4 over a plain main view, for dialogs that are run
// for real and then judged by their controls, their pixels and the skill they report.
class AdvancementDialogs : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(ui.Ok());
        loaded = UiHarness::LoadGameContent();
        // The skip leaves SetUp at once, but TearDown still runs. It must therefore cope with an
        // empty backdrop and with content that was not loaded.
        if (!loaded) GTEST_SKIP() << "the game's data are not built";
        MakeMap(8, 8);
        AddHeroTemplate(0);
        HeroTemplate* t = db().heroPool.templates[0];
        // The template gets its name and portrait before the pool is built from it and the hero is
        // placed.
        t->nameText = 1022;
        t->portrait = 1335;
        db().BuildHeroPool();
        hero = PlaceHero(0, AddPlayer(3), Point(2, 2));
        hero->level = 4;
        // Four different values, 1 to 4, so that no two stats look the same in the pictures.
        for (int i = 0; i < 4; ++i) hero->Base()[i] = 1 + i;
        backdrop.reset(new Backdrop(&ui.Root()));
        ui.Root().SetMainView(backdrop.get());
    }
    void TearDown() override {
        // The root is told to let go of the backdrop before it is destroyed, or it would be left
        // pointing at a deleted view.
        ui.Root().SetMainView(nullptr);
        backdrop.reset();
        if (loaded) UiHarness::FreeGameContent();
        SmallWorld::TearDown();
    }

    std::string ShotPath(const char* name) {
        const char* dir = std::getenv("TW_SHOT_DIR");
        // The string returned by TempDir lives until the end of this expression, so its characters
        // are still there when they are copied.
        return std::string(dir != nullptr ? dir : ::testing::TempDir().c_str()) + "/" + name + ".bmp";
    }
    // The centre of a child of the dialog on the screen.
    static Point CentreOf(View* view) {
        const Rect r = view->GetScreenRect();
        return Point(r.x + r.width / 2, r.y + r.height / 2);
    }
    i32 Count(const Rect& r, u16 colour) { return ui.CountPixels(r, colour); }

    // Fills the whole screen with one colour under the dialogs. The pixel counts then depend on
    // what a dialog draws and not on what was there before.
    struct Backdrop : Screen {
        using Screen::Screen;
        void Draw() override { root->BackBuffer()->Fill(0x2945); }
    };

    UiHarness ui;
    bool loaded = false;
    Hero* hero = nullptr;
    std::unique_ptr<Backdrop> backdrop;
};

TEST_F(AdvancementDialogs, TwoOffersEndOnlyByChoosingASkill) {
    hero->Skills().Upgrade(5);  // held at level 0: offered at level 1
    // Skill 9 is new to the hero and is offered at level 0. Skill 5 is already held, so its button
    // must show the next level, 1.
    LevelUpChoice choice;
    choice.primary = 2;
    choice.skillA = 9;
    choice.skillB = 5;
    LevelUpDialog dialog(&ui.Root(), hero, choice);
    EXPECT_EQ(dialog.frameStyle, 3);
    bool infoShown = false;
    ui.Script({[] {},
               [&] {
                   // With two offers there is no OK, so the dialog can't be ended without taking
                   // one of them.
                   EXPECT_EQ(dialog.FindChild(DialogOk), nullptr);
                   auto* a = static_cast<SkillChoiceButton*>(dialog.FindChild(LevelUpDialog::kChoiceA));
                   auto* b = static_cast<SkillChoiceButton*>(dialog.FindChild(LevelUpDialog::kChoiceB));
                   ASSERT_NE(a, nullptr);
                   ASSERT_NE(b, nullptr);
                   EXPECT_EQ(a->level, 0);  // not yet held
                   EXPECT_EQ(b->level, 1);
                   EXPECT_TRUE(ui.SaveBmp(ShotPath("level_up_two")));
                   // The raised stat in its own colour, the others in grey.
                   const Rect r = dialog.GetScreenRect();
                   EXPECT_GT(Count(r, MarkupColour(0xA, 0xF, 0x5)), 3);
                   EXPECT_GT(Count(r, MarkupColour(0xC, 0xC, 0xC)), 10);
                   // The information button of offer B, the one after the second choice.
                   View* info = nullptr;
                   // The button is found by its place straight after B among the children, as the
                   // id checked below does not say which offer it belongs to.
                   for (u32 i = 0; i < dialog.children.Count(); ++i)
                       if (dialog.children[i] == b && i + 1 < dialog.children.Count()) info = dialog.children[i + 1];
                   ASSERT_NE(info, nullptr);
                   EXPECT_EQ(info->id, SkillInfoButton::kId);
                   const Point p = CentreOf(info);
                   ui.Tap(p.x, p.y);
               },
               [] {},
               [&] {
                   // The checked cast gives null if some other dialog is on top, and the assertion
                   // then ends the step before its fields are read.
                   auto* top = dynamic_cast<SkillInfoDialog*>(ui.Root().TopModal());
                   ASSERT_NE(top, nullptr);
                   // Set only once the information dialog has been seen. The check after RunModal
                   // fails if this step was not reached or ended early.
                   infoShown = true;
                   EXPECT_EQ(top->skill, 5);
                   EXPECT_EQ(top->level, 1);
                   EXPECT_EQ(top->frameStyle, 3);
                   EXPECT_TRUE(ui.SaveBmp(ShotPath("level_up_skill_info")));
                   top->EndModal(DialogOk);
               },
               [] {},
               [&] {
                   EXPECT_EQ(ui.Root().TopModal(), &dialog);  // still open after the information
                   const Point p = CentreOf(dialog.FindChild(LevelUpDialog::kChoiceB));
                   ui.Tap(p.x, p.y);
               }});
    // The result is 0 whichever skill was taken; the choice itself is read from ChosenSkill.
    EXPECT_EQ(dialog.RunModal(), 0);
    EXPECT_TRUE(infoShown);
    EXPECT_EQ(dialog.ChosenSkill(), 5);
}

TEST_F(AdvancementDialogs, OkTakesTheOnlyOfferOrNothing) {
    struct Case {
        int skillA;
        int height;  // client height, 0: taller than the stat lines alone
        int chosen;
    };
    // One offer is taken by OK as it stands. With none the dialog is just 72 pixels high and
    // reports -1, meaning no skill.
    const Case cases[] = {{7, 0, 7}, {-1, 72, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skillA);
        LevelUpChoice choice;
        choice.primary = 0;
        choice.skillA = c.skillA;
        LevelUpDialog dialog(&ui.Root(), hero, choice);
        Size size;
        dialog.MeasureClient(size);
        EXPECT_EQ(size.width, 160);
        if (c.height != 0)
            EXPECT_EQ(size.height, c.height);
        else
            EXPECT_GT(size.height, 112);
        ui.Script({[] {},
                   [&] {
                       // A single offer has nothing to choose between, so it comes with OK and
                       // without choice buttons.
                       EXPECT_EQ(dialog.FindChild(LevelUpDialog::kChoiceA), nullptr);
                       View* ok = dialog.FindChild(DialogOk);
                       ASSERT_NE(ok, nullptr);
                       EXPECT_TRUE(ui.SaveBmp(ShotPath(c.skillA >= 0 ? "level_up_one" : "level_up_none")));
                       const Point p = CentreOf(ok);
                       ui.Tap(p.x, p.y);
                   }});
        EXPECT_EQ(dialog.RunModal(), 0);
        EXPECT_EQ(dialog.ChosenSkill(), c.chosen);
    }
}

TEST_F(AdvancementDialogs, UnshownDialogKeepsTheFirstOffer) {
    LevelUpChoice choice;
    choice.primary = 1;
    choice.skillA = 3;
    choice.skillB = 4;
    // Without a root nothing can be shown: RunModal returns -1 at once, yet the first offer still
    // counts as chosen, so the hero's level does not go without its skill.
    LevelUpDialog unshown(nullptr, hero, choice);
    EXPECT_EQ(unshown.RunModal(), -1);
    EXPECT_EQ(unshown.ChosenSkill(), 3);
}

TEST_F(AdvancementDialogs, RaisedCreaturesShowTheCellUnderTheText) {
    RaisedCreaturesDialog dialog(&ui.Root(), 3, 17);
    Size size;
    dialog.MeasureClient(size);
    EXPECT_EQ(size.width, 150);
    // The exact height depends on the text, so only a lower bound is checked.
    EXPECT_GT(size.height, 92);
    ui.Script({[] {},
               [&] {
                   EXPECT_TRUE(ui.SaveBmp(ShotPath("raised_creatures")));
                   EXPECT_GT(Count(dialog.GetScreenRect(), TitleTextStyle.colour), 20);
                   const Point p = CentreOf(dialog.FindChild(DialogOk));
                   ui.Tap(p.x, p.y);
               }});
    EXPECT_EQ(dialog.RunModal(), 0);
}

TEST_F(AdvancementDialogs, RaisedCreaturesTextReadsRightForOneAndForMany) {
    // The dialog formats one text with the count, one creature raised as well as forty.
    for (int count : {1, 2, 40}) {
        const String text = String::Format(GameText(157), count);
        const std::u16string line(text.Chars());
        const std::u16string number = std::u16string(String::Format(u"%d", count).Chars());
        EXPECT_NE(line.find(number), std::u16string::npos) << count;
        // The same text serves every count, so it must not put the plural straight after the
        // number, which would give "1 creatures".
        EXPECT_EQ(line.find(number + u" creatures"), std::u16string::npos) << "a count read as many: " << count;
    }
}

TEST_F(AdvancementDialogs, StatLineStaysInsideTheClient) {
    // The stat values and their icons, right of the portrait, end inside the client, one pixel
    // clear of the frame, whatever the number of digits.
    struct Case {
        // The first case has one digit for each stat, the second two, which makes the line as wide
        // as these tests need.
        i32 stats[4];
        const char* shot;
    } cases[] = {{{1, 2, 3, 4}, "level_up_stats_1"}, {{12, 35, 10, 99}, "level_up_stats_2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        for (int i = 0; i < 4; ++i) hero->Base()[i] = c.stats[i];
        LevelUpChoice choice;
        choice.primary = 3;
        choice.skillA = 7;
        LevelUpDialog dialog(&ui.Root(), hero, choice);
        ui.Script({[] {},
                   [&] {
                       EXPECT_TRUE(ui.SaveBmp(ShotPath(c.shot)));
                       const Rect r = dialog.GetScreenRect();
                       // The client: 10 pixels of frame at the left, the width MeasureClient gave.
                       const i32 clientX = r.x + 10, clientRight = clientX + 160;
                       const i32 y1 = r.y + 14 + 17;
                       // Within the client right of the portrait, every stat in its colour...
                       const Rect inside(clientX + 56, y1, clientRight - 1 - (clientX + 56), 10);
                       // The band starts at client column 56 and is 160 - 1 - 56 = 103 pixels
                       // wide, so it ends at column 158. Finding both colours here shows that the
                       // stats were drawn at all.
                       EXPECT_GT(Count(inside, MarkupColour(0xA, 0xF, 0x5)), 3);
                       EXPECT_GT(Count(inside, MarkupColour(0xC, 0xC, 0xC)), 10);
                       // ...and nothing of them in the client's last column or beyond.
                       const Rect outside(clientRight - 1, y1, 320 - (clientRight - 1), 10);
                       // This band runs from client column 159 to the right edge of a screen 320
                       // pixels wide. A single stat pixel in it means that the line is too long.
                       EXPECT_EQ(Count(outside, MarkupColour(0xA, 0xF, 0x5)), 0);
                       EXPECT_EQ(Count(outside, MarkupColour(0xC, 0xC, 0xC)), 0);
                       dialog.EndModal(0);
                   }});
        EXPECT_EQ(dialog.RunModal(), 0);
    }
}

}  // namespace
