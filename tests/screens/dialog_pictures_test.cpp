// The map objects' dialogs drawn headless over a plain screen with the game's fonts, texts and
// pictures, saved as pictures to look at (into TW_SHOT_DIR when set), and their measured
// sizes.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/gfx/image16.h"
#include "engine/ui/screen.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "screens/creature_info_dialog.h"
#include "screens/hero_info_dialogs.h"
#include "screens/map_encounter_dialogs.h"
#include "screens/reward_dialogs.h"
#include "support/screens/dialog_answerer.h"
#include "support/world/small_world.h"
#include "support/engine/ui_harness.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"

namespace {

class DialogPictures : public SmallWorld {
protected:
    // Skips the test when the game's data are missing. TearDown still runs after a skip, so it
    // must cope with a set-up that stopped here, without a backdrop or loaded content.
    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(ui.Ok());
        loaded = UiHarness::LoadGameContent();
        if (!loaded) GTEST_SKIP() << "the game's data are not built";
        // Real artifacts (names, descriptions, pictures) from the built game data.
        std::u16string folder;
        // The path is widened one character at a time because LoadFrom takes a 16-bit String; this
        // keeps ASCII paths intact.
        for (char c : std::string(TW_GAME_DIR) + "/") folder += static_cast<char16_t>(c);
        // This database lives only until SetUp returns, so the artifacts are rebuilt as new
        // objects in the small world's own database.
        GameDatabase data;
        ASSERT_EQ(data.LoadFrom(String(folder.c_str())), 1);
        // Takes the first template whose name number is not 0, since 0 stands for nothing found
        // yet.
        for (const OwnCnstTemplate* t : data.ownCnstTemplates)
            if (t != nullptr && siteName == 0) siteName = t->nameText;
        // Copies at most the first eight artifacts, indices 0 to 7, which is as far as the tests
        // reach. Artifact 0 gets fixed requirements, level 5 and skill 3, so its text can be
        // predicted whatever the data say.
        for (u32 i = 0; i < data.artifacts.Count() && i < 8; ++i) {
            const Artifact* a = data.artifacts[i];
            db().artifacts.Append(new BonusArtifact(a->nameText, a->descriptionText, a->value, a->slotType,
                                                    i == 0 ? 5 : a->requiredLevel, i == 0 ? 3 : a->requiredSkill,
                                                    a->picture, StatBlock()));
        }
        MakeMap(8, 8);
        AddHeroTemplate(0);
        db().BuildHeroPool();
        hero = PlaceHero(0, AddPlayer(2), Point(2, 2));
        // The army is emptied first so that exactly slots 0, 1 and 3 are filled. The gap at slot 2
        // is left on purpose for the drawing, and the join test fills it later.
        hero->GetArmy().Clear();
        hero->GetArmy().SetSlot(0, 12, 25);
        hero->GetArmy().SetSlot(1, 13, 8);
        hero->GetArmy().SetSlot(3, 15, 3);
        backdrop.reset(new Backdrop(&ui.Root()));
        ui.Root().SetMainView(backdrop.get());
    }
    void TearDown() override {
        // The root lets go of the backdrop before it is deleted, and both happen while the harness
        // still exists.
        ui.Root().SetMainView(nullptr);
        backdrop.reset();
        if (loaded) UiHarness::FreeGameContent();
        SmallWorld::TearDown();
    }

    // Runs the dialog until it has been drawn, saves the picture and ends it; the dialog's
    // screen rectangle.
    Rect Shoot(ModalWindow& dialog, const char* name) {
        const char* dir = std::getenv("TW_SHOT_DIR");
        // Without the variable the picture goes to the test framework's temporary folder. That
        // temporary string lives to the end of the whole expression, by which time the path has
        // been copied.
        const std::string path = std::string(dir != nullptr ? dir : ::testing::TempDir().c_str()) + "/" + name + ".bmp";
        Rect r;
        // The empty first step lets the dialog be drawn before the second saves it. The rectangle
        // is read while the dialog is still open, and EndModal is what makes RunModal return.
        ui.Script({[] {},
                   [&] {
                       r = dialog.GetScreenRect();
                       EXPECT_TRUE(ui.SaveBmp(path));
                       dialog.EndModal(DialogOk);
                   }});
        dialog.RunModal();
        return r;
    }
    // Used with low thresholds to show that text of a given colour was drawn, without tying the
    // tests to exact glyph shapes.
    i32 Count(const Rect& r, u16 colour) { return ui.CountPixels(r, colour); }

    struct Backdrop : Screen {
        using Screen::Screen;
        // Repaints the whole back buffer in one colour, so nothing drawn earlier shows around the
        // dialog.
        void Draw() override { root->BackBuffer()->Fill(0x2945); }
    };

    UiHarness ui;
    bool loaded = false;
    int siteName = 0;  // an ownable construction's name
    Hero* hero = nullptr;
    std::unique_ptr<Backdrop> backdrop;
};

TEST_F(DialogPictures, GuardedSiteListsGuardsByStyle) {
    Army guards;
    // SetSlot takes the slot, the creature and the count. The gaps between slots 0, 3 and 6 make
    // the dialog deal with empty slots among the guards.
    guards.SetSlot(0, 36, 12);
    guards.SetSlot(3, 37, 4);
    guards.SetSlot(6, 40, 130);
    GuardedSiteDialog words(&ui.Root(), GameText(siteName), &guards[0], 2, 1);
    const Rect r = Shoot(words, "guarded_site_words");
    EXPECT_GT(Count(r, TitleTextStyle.colour), 20);
    EXPECT_GT(Count(r, SmallBodyTextStyle.colour), 20);
    GuardedSiteDialog numbers(&ui.Root(), GameText(368), &guards[0], -1, 2);
    Shoot(numbers, "guarded_site_numbers");

    Army none;
    GuardedSiteDialog empty(&ui.Root(), GameText(368), &none[0], -1, 2);
    Size withGuards, without;
    numbers.MeasureClient(withGuards);
    empty.MeasureClient(without);
    // Both dialogs have the same text and style, so the difference of 30 is the height that the
    // guards add.
    EXPECT_EQ(withGuards.height - without.height, 30);
    EXPECT_EQ(withGuards.width, 150);
}

TEST_F(DialogPictures, GarrisonAndJoinDialogs) {
    // The construction is given the template's address, so the template is declared first and
    // outlives it.
    OwnCnstTemplate t(0, 0, 0, OwnCnstTemplate::kNoPicture, 2);
    OwnCnst mine(world(), &t, Point(4, 4));
    mine.Guards().SetSlot(0, 36, 9);
    mine.Guards().SetSlot(2, 12, 40);
    GarrisonDialog garrison(&ui.Root(), hero, &mine);
    const Rect g = Shoot(garrison, "garrison");
    // Shoot returns the outer rectangle, so the frame is added to the client width of 280.
    EXPECT_EQ(g.width, 280 + Dialog::kFrameWidth);
    EXPECT_GT(Count(g, TitleTextStyle.colour), 20);

    // Together with slots 0, 1 and 3 from SetUp and slot 2 below, this fills the hero's army, so
    // the creatures that want to join meet no empty slot.
    for (int i = 4; i < Army::kSlots; ++i) hero->GetArmy().SetSlot(i, 14 + i, 2);
    hero->GetArmy().SetSlot(2, 20, 6);
    JoinCreaturesDialog join(&ui.Root(), hero, CreatureStack(38, 14));
    const Rect j = Shoot(join, "join_creatures");
    EXPECT_EQ(j.width, 282 + Dialog::kFrameWidth);
    EXPECT_GT(Count(j, HighlightTextStyle.colour), 20);
}

TEST_F(DialogPictures, TreasureChoiceShowsBothAmounts) {
    hero->Base()[Stat::ExperiencePercent] = 20;
    TreasureChestItem chest(world(), Point(1, 1), 1000);
    TreasureChoiceDialog d(&ui.Root(), hero, &chest);
    // For a chest of 1000 the experience is raised by the hero's 20 percent, 1000 + 200 = 1200,
    // while the gold is expected to be 1250.
    EXPECT_EQ(d.goldAmount, 1250);
    EXPECT_EQ(d.experienceAmount, 1200);
    EXPECT_EQ(d.frameStyle, 2);
    const Rect r = Shoot(d, "treasure_choice");
    EXPECT_GT(Count(r, SmallBodyTextStyle.colour), 50);
}

TEST_F(DialogPictures, ArtifactsFoundOneOrSeveral) {
    // The dialog gets the list's address, so the list must stay alive until the dialog has been
    // shown.
    Array<u16> one;
    one.Append(3);
    ArtifactFoundDialog single(&ui.Root(), db(), 2, &one);
    Size s;
    single.MeasureClient(s);
    EXPECT_EQ(s.width, 150);
    Shoot(single, "artifact_found_one");

    Array<u16> seven;
    for (u16 i = 1; i <= 7; ++i) seven.Append(i);
    ArtifactFoundDialog several(&ui.Root(), db(), 2, &seven);
    several.MeasureClient(s);
    EXPECT_EQ(s.width, 250);
    // With several artifacts the text carries their number, here 7, and the client is 250 wide
    // instead of 150.
    EXPECT_EQ(Utf8(several.text), Utf8(String::Format(GameText(147), 7)));
    Shoot(several, "artifact_found_seven");
}

TEST_F(DialogPictures, ArtifactInformationWithItsRequirement) {
    // Artifact 0 needs level 5 and skill 3 here; artifact 2 what the data say.
    ArtifactInfoDialog d(&ui.Root(), db(), 0, hero);
    // Skill names are looked up from text 237 on, so skill 3 is text 237 + 3 = 240.
    EXPECT_EQ(Utf8(d.requirement), Utf8(String::Format(GameText(83), 5, GameText(237 + 3))));
    EXPECT_EQ(d.requirementStyle.colour, ArtifactInfoDialog::kNotUsableColour);
    const Rect r = Shoot(d, "artifact_info");
    EXPECT_GT(Count(r, ArtifactInfoDialog::kNotUsableColour), 10);

    db().artifacts[1]->requiredLevel = 5;
    // A skill of -1 means that no skill is needed, and the text then names the level alone.
    db().artifacts[1]->requiredSkill = -1;
    // Level 3 is below the required 5 and gives the not usable colour; level 5 is enough, so the
    // limit is inclusive. Without a hero the artifact counts as not usable.
    hero->level = 3;
    ArtifactInfoDialog low(&ui.Root(), db(), 1, hero);
    EXPECT_EQ(Utf8(low.requirement), Utf8(String::Format(GameText(84), 5)));
    EXPECT_EQ(low.requirementStyle.colour, ArtifactInfoDialog::kNotUsableColour);
    hero->level = 5;
    ArtifactInfoDialog high(&ui.Root(), db(), 1, hero);
    EXPECT_EQ(high.requirementStyle.colour, ArtifactInfoDialog::kUsableColour);
    ArtifactInfoDialog nobody(&ui.Root(), db(), 1, nullptr);
    EXPECT_EQ(nobody.requirementStyle.colour, ArtifactInfoDialog::kNotUsableColour);
}

TEST_F(DialogPictures, SkillSplitAndCreatureInformation) {
    SkillInfoDialog skill(&ui.Root(), 5, 2, 2);
    Shoot(skill, "skill_info");

    // The source holds 8 of creature 13 and the target starts as a default stack; both must
    // outlive the dialog, which gets their addresses.
    CreatureStack source(13, 8), target;
    SplitStackDialog split(&ui.Root(), -1, &source, &target, 0);
    const Rect r = Shoot(split, "split_stack");
    EXPECT_EQ(r.width, 180 + Dialog::kFrameWidth);

    StatBlock modifiers;
    // Fills the block from the hero, and the 3 added to attack then makes it differ from the
    // hero's own values. Slot 1 is the stack of 8 that SetUp put there.
    hero->GetStatArray(modifiers);
    modifiers[Stat::Attack] += 3;
    CreatureInfoDialog info(&ui.Root(), -1, &hero->GetArmy()[1], modifiers, true);
    const Rect c = Shoot(info, "creature_info");
    EXPECT_EQ(c.height, 165 + Dialog::kFrameHeight);
    EXPECT_GT(Count(c, 0xFEF8), 20);  // the values
    // The second dialog gets a default stat block and false as its last argument, so the picture
    // shows the page without a hero's modifiers.
    CreatureStack noShots(30, 4);
    CreatureInfoDialog plain(&ui.Root(), -1, &noShots, StatBlock(), false);
    Shoot(plain, "creature_info_plain");
}

TEST_F(DialogPictures, MapItemMessage) {
    PlainItem item(world(), Point(1, 1), 10);
    item.message = u"An old cart lies in the ditch, its load long gone.";
    MapItemMessageDialog d(&ui.Root(), hero, &item);
    // The title comes from the game's texts and not from the item; the message set above is the
    // item's own.
    EXPECT_EQ(Utf8(d.title), Utf8(GameText(360)));
    Shoot(d, "map_item_message");
}

}  // namespace
