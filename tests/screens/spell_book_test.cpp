// The spell book: which spells a hero can cast, how the tabs list them, and the dialog's cast
// and cancel, driven through the headless harness.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/icon_tab_bar.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/text_button.h"
#include "engine/platform/text_table.h"
#include "engine/ui/ui_root.h"
#include "screens/spell_book.h"
#include "support/world/small_world.h"
#include "support/engine/ui_harness.h"
#include "world/spell_info.h"

namespace {

// Spells of the table by what the tests need of them.
constexpr u16 kFire0 = 0;      // battle, level 0, school 0, 5 mana
constexpr u16 kFire1 = 4;      // battle, level 1, school 0, 10 mana
constexpr u16 kFire1b = 5;     // battle, level 1, school 0, 10 mana
constexpr u16 kFire2 = 9;      // battle, level 2, school 0, 14 mana
constexpr u16 kWater0 = 15;    // battle, level 0, school 1, 5 mana
constexpr u16 kRoadOver = 19;  // adventure, level 1, school 1, 10 mana

std::vector<u16> Rows(const SpellList& list) { return std::vector<u16>(list.spells.begin(), list.spells.end()); }

// Gives each test a small world with one hero who knows no spells and whose base mastery is 0 in
// all four schools. A test then adds just the spells, mastery and spell points it is about,
// through Learn, SetMastery and spellPoints.
class SpellBookTest : public SmallWorld {
protected:
    static void SetUpTestSuite() { contentLoaded = UiHarness::LoadGameContent(); }
    static void TearDownTestSuite() { UiHarness::FreeGameContent(); }
    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(contentLoaded);
        ASSERT_TRUE(ui.Ok());
        // The order matters: the template is added before the pool is built, and the map and the
        // player exist before the hero is placed, since PlaceHero is given both the player and a
        // position on the map.
        MakeMap(16, 16);
        AddHeroTemplate(0);
        db().BuildHeroPool();
        player = AddPlayer(2);
        hero = PlaceHero(0, player, Point(4, 4));
        ASSERT_NE(hero, nullptr);
        for (int school = 0; school < 4; ++school) hero->Base().value[Stat::SchoolMastery + school] = 0;
        hero->Spells().Known().Clear();
    }
    void Learn(std::initializer_list<u16> spells) {
        for (u16 s : spells) hero->Spells().Known().Append(s);
    }
    void SetMastery(int school, int level) {
        // Sets the mastery that GetStat reports, not just the base value, by taking off whatever
        // is added on top of the base. With a base of 1 and a reported 3, asking for level 5
        // stores 5 - 3 + 1 = 3, and the added 2 bring it to 5.
        hero->Base().value[Stat::SchoolMastery + school] =
            level - hero->GetStat(Stat::SchoolMastery + school) + hero->Base().value[Stat::SchoolMastery + school];
    }

    static bool contentLoaded;
    UiHarness ui;
    Player* player = nullptr;
    Hero* hero = nullptr;
};
bool SpellBookTest::contentLoaded = false;

TEST_F(SpellBookTest, CastableRule) {
    // A spell of level n needs a mastery of n + 1 and its full mana cost. For kFire2, level 2 at
    // 14 mana, mastery 3 with exactly 14 points is enough, while mastery 2 or 13 points is not.
    // Even a level-0 spell needs mastery 1, and a spell of -1 is refused whatever the hero has.
    struct Case {
        i32 spell, mastery, points;
        bool castable;
    } cases[] = {
        {kFire2, 3, 14, true},   {kFire2, 2, 100, false}, {kFire2, 3, 13, false},
        {kFire0, 0, 100, false}, {kFire0, 1, 5, true},    {-1, 5, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spell << " mastery " << c.mastery << " points " << c.points);
        SetMastery(0, c.mastery);
        hero->spellPoints = c.points;
        EXPECT_EQ(CanCastSpell(hero, c.spell), c.castable);
    }
    EXPECT_FALSE(CanCastSpell(nullptr, kFire0));
}

TEST_F(SpellBookTest, TheRequirementNamesTheSchoolAndTheSkillLevelThatOpensTheSpell) {
    // Skill level names are 347 (Novice) to 350 (Master); 346 is a skill's description and
    // must never stand in the line, not even for a level-0 spell of a hero without mastery.
    struct Case {
        // The school's name is text 241 plus the school number. Levels 0 and 1 share text 347, and
        // level 2 takes 348; counting straight up from the level would give 346 for level 0.
        u16 spell;
        u32 school, levelName;
    } cases[] = {{kFire0, 241, 347}, {kWater0, 242, 347}, {kFire1, 241, 347}, {kFire2, 241, 348}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell);
        const String expected =
            String::Format(TheTextTable.Get(76), TheTextTable.Get(c.school), TheTextTable.Get(c.levelName));
        EXPECT_TRUE(SpellRequirementText(c.spell) == expected);
    }
    for (u16 s = 0; s < kSpellCount; ++s) {
        const String line = SpellRequirementText(s);
        ASSERT_FALSE(line.IsEmpty()) << s;
        EXPECT_EQ(std::u16string(line.Chars()).find(TheTextTable.Get(346).Chars()), std::u16string::npos) << s;
    }
    EXPECT_TRUE(SpellRequirementText(-1).IsEmpty());
}

TEST_F(SpellBookTest, TabsListTheirSchoolsByLevelInLearningOrder) {
    // Learned out of level order on purpose. The rows come out by level, and spells of the same
    // level keep the order in which they were learned: kFire0 before kWater0, kFire1 before
    // kFire1b.
    Learn({kFire2, kFire1, kFire0, kRoadOver, kFire1b, kWater0});
    SpellList list(&ui.Root(), nullptr, Rect(0, 0, 100, 90), 7);
    list.SetHero(hero);
    // Tab 0 takes all schools and tab n takes school n - 1, with the mask applied on top. Mastery
    // is still 0 here, so a spell is listed whether or not the hero can cast it.
    struct Case {
        i32 mask, tab;
        std::vector<u16> rows;
    } cases[] = {
        {kCombatSpells, 0, {kFire0, kWater0, kFire1, kFire1b, kFire2}},
        {kCombatSpells, 1, {kFire0, kFire1, kFire1b, kFire2}},
        {kCombatSpells, 2, {kWater0}},
        {kCombatSpells, 3, {}},
        {kOverlandSpells, 0, {kRoadOver}},
        {kOverlandSpells, 1, {}},
        {kAllSpells, 2, {kWater0, kRoadOver}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " tab " << c.tab);
        list.Fill(c.mask, c.tab);
        EXPECT_EQ(Rows(list), c.rows);
        // Each Fill replaces the rows and selects the first one, or -1 when the tab is empty, so a
        // selection from the previous case cannot linger.
        EXPECT_EQ(list.Selected(), c.rows.empty() ? -1 : 0);
        EXPECT_EQ(list.GetSelectedSpell(), c.rows.empty() ? -1 : c.rows[0]);
    }
    // The used-spells tab lists what was cast in battle.
    hero->Spells().Used().Append(kFire1);
    list.Fill(kCombatSpells, SpellBookPanel::kUsedSpellsTab);
    EXPECT_EQ(Rows(list), std::vector<u16>{kFire1});
}

TEST_F(SpellBookTest, PanelLayoutAndTabs) {
    // Positions are relative to the panel. The list and the scroll bar are 120 high, and the tab
    // bar follows one pixel below, filling 121 to 136. Its five tabs are 28 wide, 140 in all,
    // which is also where the scroll bar ends at 125 + 15.
    SpellBookPanel map(&ui.Root(), db(), nullptr, Rect(10, 10, 270, 136), 500, hero, false);
    EXPECT_EQ(map.tabBar->tabCount, 5);
    EXPECT_EQ(Rect(map.tabBar->x, map.tabBar->y, map.tabBar->width, map.tabBar->height), Rect(0, 121, 140, 15));
    EXPECT_EQ(Rect(map.list->x, map.list->y, map.list->width, map.list->height), Rect(0, 0, 124, 120));
    EXPECT_EQ(Rect(map.scrollBar->x, map.scrollBar->y, map.scrollBar->width, map.scrollBar->height),
              Rect(125, 0, 15, 120));
    EXPECT_EQ(Rect(map.iconButton->x, map.iconButton->y, map.iconButton->width, map.iconButton->height),
              Rect(182, 18, 50, 36));
    // The hero knows no spells yet, so nothing is selected and there is no icon to show.
    EXPECT_FALSE(map.iconButton->visible);

    SpellBookPanel battle(&ui.Root(), db(), nullptr, Rect(10, 10, 270, 136), 500, hero, true);
    EXPECT_EQ(battle.tabBar->tabCount, 6);
    EXPECT_EQ(battle.tabBar->width, 6 * 23);

    // A hero whose last tab was the battle's sixth opens on the first tab elsewhere.
    hero->spellBookTab = 5;
    // Outside battle the tabs run from 0 to 4, so a remembered 5 falls back to 0. This must not
    // overwrite the hero's own value: the battle panel opened next still finds 5 there.
    SpellBookPanel again(&ui.Root(), db(), nullptr, Rect(10, 10, 270, 136), 500, hero, false);
    EXPECT_EQ(again.tabBar->selectedTab, 0);
    SpellBookPanel inBattle(&ui.Root(), db(), nullptr, Rect(10, 10, 270, 136), 500, hero, true);
    EXPECT_EQ(inBattle.tabBar->selectedTab, 5);
}

TEST_F(SpellBookTest, ChoosingATabIsKeptByTheHero) {
    Learn({kFire0, kWater0});
    SpellBookPanel panel(&ui.Root(), db(), nullptr, Rect(10, 10, 270, 136), 500, hero, false);
    ui.Root().SetMainView(&panel);
    panel.kindMask = kCombatSpells;
    // Setting kindMask alone does not touch the rows, so the list has to be refilled before the
    // selection is checked.
    panel.RefillList();
    EXPECT_EQ(panel.selectedSpell, kFire0);
    const Rect tabs = panel.tabBar->GetScreenRect();
    // Five tabs are 28 pixels wide each, so the third spans 56 to 83, and 66 falls within it.
    ui.Tap(tabs.x + 28 * 2 + 10, tabs.y + 7);  // the school 1 tab
    ui.Pump();
    EXPECT_EQ(hero->spellBookTab, 2);
    EXPECT_EQ(Rows(*panel.list), std::vector<u16>{kWater0});
    EXPECT_EQ(panel.selectedSpell, kWater0);
    EXPECT_TRUE(panel.iconButton->visible);
    // The panel is a local and the root outlives it, so it is taken out before it is destroyed.
    ui.Root().SetMainView(nullptr);
}

TEST_F(SpellBookTest, NoSpellsOfTheModeLeaveCastDisabled) {
    // The one known spell is for battle, and mastery and points would allow it. What leaves the
    // adventure book empty, and Cast disabled, is the mode alone.
    Learn({kFire0});
    SetMastery(0, 5);
    hero->spellPoints = 50;
    SpellBookDialog book(&ui.Root(), db(), hero, SpellBookDialog::kAdventure);
    ui.Script({[&] {
        EXPECT_EQ(book.GetSelectedSpell(), -1);
        EXPECT_FALSE(book.CastButton()->IsEnabled());
        EXPECT_EQ(book.Panel()->tabBar->tabCount, 5);
        const Rect r = book.FindChild(DialogCancel)->GetScreenRect();
        ui.Tap(r.x + 5, r.y + 5);
    }});
    EXPECT_EQ(book.RunModal(), DialogCancel);
}

TEST_F(SpellBookTest, CastEndsWithTheSelectedSpell) {
    // Sorted by level the rows are kFire0, kWater0, kFire2. With mastery 1 in school 0 and none in
    // school 1, the first can be cast and the second cannot, so one key press moves between the
    // two cases.
    Learn({kFire2, kFire0, kWater0});
    SetMastery(0, 1);
    hero->spellPoints = 50;
    SpellBookDialog book(&ui.Root(), db(), hero, SpellBookDialog::kBattle);
    Rect rows;
    ui.Script({[&] {
                   EXPECT_EQ(book.Panel()->tabBar->tabCount, 6);
                   EXPECT_EQ(book.GetSelectedSpell(), kFire0);
                   EXPECT_TRUE(book.CastButton()->IsEnabled());
                   rows = book.Panel()->list->GetScreenRect();
                   ui.KeyPress(BTN_DOWN);
               },
               [&] {},
               [&] {
                   EXPECT_EQ(book.GetSelectedSpell(), kWater0);
                   EXPECT_FALSE(book.CastButton()->IsEnabled()) << "no mastery of school 1";
                   // A double tap on a spell that cannot be cast does not end the book: the
                   // second tap a tenth of a second after the first, in a pass of its own.
                   ui.Tap(rows.x + 20, rows.y + 15 + 7);
               },
               [&] {
                   ui.Wait(100);
                   ui.Tap(rows.x + 20, rows.y + 15 + 7);
               },
               [&] {},
               [&] {
                   EXPECT_EQ(book.result, -1);
                   ui.KeyPress(BTN_UP);
               },
               [&] {},
               [&] {
                   EXPECT_EQ(book.GetSelectedSpell(), kFire0);
                   const Rect r = book.CastButton()->GetScreenRect();
                   ui.Tap(r.x + 5, r.y + 5);
               }});
    EXPECT_EQ(book.RunModal(), SpellBookDialog::kCast);
    EXPECT_EQ(book.GetSelectedSpell(), kFire0);
}

// The other half of the rule above: the same double tap on a spell that can be cast casts it.
TEST_F(SpellBookTest, ADoubleTapOnACastableSpellCastsIt) {
    Learn({kFire0, kWater0});
    SetMastery(0, 1);
    hero->spellPoints = 50;
    SpellBookDialog book(&ui.Root(), db(), hero, SpellBookDialog::kBattle);
    // Declared outside the script because the first step fills it and the second taps the same
    // spot again.
    Rect rows;
    ui.Script({[&] {
                   rows = book.Panel()->list->GetScreenRect();
                   ui.Tap(rows.x + 20, rows.y + 7);
               },
               [&] {
                   ui.Wait(100);
                   ui.Tap(rows.x + 20, rows.y + 7);
               },
               [] {},
               [&] {
                   // Still open only when the double tap was lost: end it as a cancel.
                   const Rect r = book.FindChild(DialogCancel)->GetScreenRect();
                   ui.Tap(r.x + 5, r.y + 5);
               }});
    EXPECT_EQ(book.RunModal(), SpellBookDialog::kCast);
    EXPECT_EQ(book.GetSelectedSpell(), kFire0);
}

TEST_F(SpellBookTest, TooFewSpellPointsDimsAndBlocks) {
    // The spell is level 1 and costs 10. Mastery 3 is more than enough, so the 9 points, one too
    // few, are the sole reason it is blocked.
    Learn({kFire1});
    SetMastery(0, 3);
    hero->spellPoints = 9;
    SpellBookDialog book(&ui.Root(), db(), hero, SpellBookDialog::kBattle);
    ui.Script({[] {},
               [&] {
                   EXPECT_EQ(book.GetSelectedSpell(), kFire1);
                   EXPECT_FALSE(book.CanCastSelected());
                   EXPECT_FALSE(book.CastButton()->IsEnabled());
                   // A picture of the drawn book is saved when the variable names a folder;
                   // otherwise nothing is written. The empty step before this one gives the book a
                   // pass to be drawn in.
                   if (const char* dir = std::getenv("TW_SHOT_DIR")) ui.SaveBmp(std::string(dir) + "/spell_book.bmp");
                   const Rect r = book.FindChild(DialogCancel)->GetScreenRect();
                   ui.Tap(r.x + 5, r.y + 5);
               }});
    EXPECT_EQ(book.RunModal(), DialogCancel);
}

}  // namespace
