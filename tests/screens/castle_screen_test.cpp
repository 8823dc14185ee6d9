/*
 * Builds a small world with one player and a castle, opens a CastleScreen on it, and checks pages,
 * tabs, the Build button and hiring. The screen takes the player's current castle when it is
 * constructed, so the tests create the castle first. Some tests call OnKeyDown, OnCommand or
 * ShowPage directly; others send keys and taps through the harness, which needs the screen set as
 * the root's main view. Buildings are often completed straight on the castle, and then UpdateTabs
 * or Refresh has to run before the screen's controls are read.
 */
#include <gtest/gtest.h>

#include "screens/widgets/hero_button.h"
#include "engine/ui/icon_tab_bar.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/text_button.h"
#include "engine/ui/ui_root.h"
#include "screens/castle_pages.h"
#include "screens/castle_screen.h"
#include "screens/marketplace.h"
#include "support/screens/test_shell.h"
#include "support/world/small_world.h"
#include "support/engine/ui_harness.h"
#include "world/building.h"
#include "world/castle.h"
#include "world/castle_buildings.h"
#include "world/tavern.h"
#include "world/world.h"

namespace {

// Building types as FindBuilding takes them; both buildings also decide whether a tab of the
// screen is open.
constexpr int kTavern = 42;
constexpr int kMarketplace = 43;

class CastleScreenTest : public SmallWorld {
protected:
    // The player has to exist before MakeCastle runs, because the castle takes its owner from it.
    // With 100000 of each resource, cost does not get in the way unless a test lowers a stock
    // itself.
    void SetUp() override {
        SmallWorld::SetUp();
        MakeMap(24, 24);
        player = AddPlayer(0);
        world().SetCurrentPlayer(player);
        world().SetLocalPlayer(player);
        for (int i = 0; i < Resources::kCount; ++i) player->GetResources()[i] = 100000;
    }

    // Each new castle becomes the player's current one, so a test with several castles must choose
    // again before it opens the screen. Building states are worked out once here; a test that
    // completes buildings afterwards and needs fresh states calls UpdateBuildAvailability again.
    Castle* MakeCastle(Point cell, int faction = 0, int sizeClass = 1) {
        Castle* castle = new Castle(world(), AddCastleType(faction, sizeClass), cell, String(u"Keep"));
        castle->SetOwner(player->ColourId());
        world().AddCastle(castle);
        player->SetCurrentCastle(castle);
        castle->UpdateBuildAvailability();
        return castle;
    }

    // Completes the building and everything it needs first.
    static void BuildWithPrerequisites(Castle* castle, int type) {
        Building* building = castle->FindBuilding(type);
        // A failed ASSERT leaves only this helper, and the calling test carries on after it.
        ASSERT_NE(building, nullptr);
        Array<u16> missing;
        castle->Buildings().CollectMissingPrerequisites(building, missing);
        for (u32 i = 0; i < missing.Count(); ++i) castle->FindBuilding(missing[i])->Complete();
        building->Complete();
    }

    // Collects the open tabs in ascending order, so a test can compare them with a plain list such
    // as 0, 1, 2, 4.
    static std::vector<int> EnabledTabs(CastleScreen& screen) {
        std::vector<int> tabs;
        for (int t = 0; t < CastleTabBar::kTabCount; ++t)
            if (screen.TabBar()->tabs->IsTabEnabled(t)) tabs.push_back(t);
        return tabs;
    }

    // A tap at a point of a view, in back-buffer pixels, taken through the whole input path.
    void TapView(View* view, i32 dx, i32 dy) {
        // The offsets are relative to the view's own corner, so a test need not know where the
        // view lies on the screen.
        const Point at = view->GetScreenPos();
        ui.Tap(at.x + dx, at.y + dy);
        ui.Pump();
    }

    // The screens are locals of the test bodies, so they are destroyed before this harness, whose
    // root is their parent.
    UiHarness ui;
    Player* player = nullptr;
};

TEST_F(CastleScreenTest, OpensOnTheCurrentCastleWithBuildPage) {
    Castle* castle = MakeCastle(Point(8, 8));
    CastleScreen screen(&ui.Root(), TheTestShell());
    EXPECT_EQ(screen.GetCastle(), castle);
    EXPECT_EQ(screen.CurrentPage(), CastleScreen::kBuildPage);
    EXPECT_EQ(screen.TabBar()->tabs->selectedTab, 0);
    // A page object exists for each tab, and just the one at index 0 may be visible. The header
    // keeps its own castle pointer, which is why it is checked apart from the screen's.
    for (int p = 0; p < CastleTabBar::kTabCount; ++p) EXPECT_EQ(screen.PageAt(p)->visible, p == 0 ? 1 : 0) << p;
    EXPECT_EQ(static_cast<CastleHeader*>(screen.FindChild(CastleHeader::kId))->castle, castle);
}

TEST_F(CastleScreenTest, TabsFollowMarketplaceAndTavern) {
    Castle* castle = MakeCastle(Point(8, 8));
    CastleScreen screen(&ui.Root(), TheTestShell());
    // Tab 3, the blank page, is missing from all three lists. Tab 4 waits for the marketplace and
    // tab 5 for the tavern.
    EXPECT_EQ(EnabledTabs(screen), (std::vector<int>{0, 1, 2}));

    castle->FindBuilding(kMarketplace)->Complete();
    // The building was completed behind the screen's back, so the tabs are brought up to date by
    // hand.
    screen.UpdateTabs();
    EXPECT_EQ(EnabledTabs(screen), (std::vector<int>{0, 1, 2, 4}));
    castle->FindBuilding(kTavern)->Complete();
    screen.UpdateTabs();
    EXPECT_EQ(EnabledTabs(screen), (std::vector<int>{0, 1, 2, 4, 5}));
}

TEST_F(CastleScreenTest, LeftAndRightStepOverDisabledTabsWithoutWrapping) {
    Castle* castle = MakeCastle(Point(8, 8));
    BuildWithPrerequisites(castle, kMarketplace);
    BuildWithPrerequisites(castle, kTavern);
    CastleScreen screen(&ui.Root(), TheTestShell());
    ui.Root().SetMainView(&screen);

    // The steps run in order from page 0. Left at page 0 stays there, right from 2 lands on 4
    // because tab 3 is closed, and a further right at 5 stays at 5.
    struct Step {
        HardwareButton key;
        i32 page;
    } steps[] = {
        {BTN_LEFT, 0},  {BTN_RIGHT, 1}, {BTN_RIGHT, 2}, {BTN_RIGHT, 4}, {BTN_RIGHT, 5},
        {BTN_RIGHT, 5}, {BTN_LEFT, 4},  {BTN_LEFT, 2},  {BTN_LEFT, 1},  {BTN_LEFT, 0},
    };
    for (const Step& s : steps) {
        ui.KeyPress(s.key);
        ui.Pump();
        EXPECT_EQ(screen.CurrentPage(), s.page);
        EXPECT_EQ(screen.TabBar()->tabs->selectedTab, s.page);
    }
    // Without a tavern the right button stops at the marketplace.
    castle->GetTavern(false)->SetState(BuildingState::Unavailable);
    screen.UpdateTabs();
    // Three steps lead from page 0 through 1 and 2 to 4; the other three must change nothing.
    for (int i = 0; i < 6; ++i) screen.SelectNextTab();
    EXPECT_EQ(screen.CurrentPage(), 4);
    // The screen is a local, so the root must let go of it before the test returns.
    ui.Root().SetMainView(nullptr);
}

TEST_F(CastleScreenTest, UpAndDownMoveTheBuildingSelectionOnlyOnTheBuildPage) {
    MakeCastle(Point(8, 8));
    CastleScreen screen(&ui.Root(), TheTestShell());
    BuildPage* page = static_cast<BuildPage*>(screen.PageAt(0));
    // Two downs end on row 2 and the up goes back to row 1. The panel's index has to follow the
    // list's selection.
    EXPECT_TRUE(screen.OnKeyDown(BTN_DOWN));
    EXPECT_TRUE(screen.OnKeyDown(BTN_DOWN));
    EXPECT_EQ(page->List()->Selected(), 2);
    EXPECT_EQ(page->Panel()->index, 2);
    EXPECT_TRUE(screen.OnKeyDown(BTN_UP));
    EXPECT_EQ(page->List()->Selected(), 1);
    screen.SelectNextTab();
    EXPECT_TRUE(screen.OnKeyDown(BTN_DOWN));  // swallowed
    EXPECT_EQ(page->List()->Selected(), 1);
    // Enter is reported as not handled, unlike the down key on another page, which is consumed
    // without moving the selection.
    EXPECT_FALSE(screen.OnKeyDown(BTN_ENTER));
}

TEST_F(CastleScreenTest, TabBarTapsShowPagesAndDisabledTabsStayShut) {
    Castle* castle = MakeCastle(Point(8, 8));
    BuildWithPrerequisites(castle, kTavern);
    CastleScreen screen(&ui.Root(), TheTestShell());
    ui.Root().SetMainView(&screen);
    View* tabs = screen.TabBar()->tabs;
    // Tabs are 32 pixels wide, so 2 * 32 + 16 = 80 is the middle of tab 2. The taps on closed tabs
    // below come while page 2 is shown, so an unchanged page 2 proves they did nothing.
    TapView(tabs, 2 * 32 + 16, 10);
    EXPECT_EQ(screen.CurrentPage(), 2);
    TapView(tabs, 3 * 32 + 16, 10);  // the blank page
    EXPECT_EQ(screen.CurrentPage(), 2);
    TapView(tabs, 4 * 32 + 16, 10);  // no marketplace
    EXPECT_EQ(screen.CurrentPage(), 2);
    TapView(tabs, 5 * 32 + 16, 10);
    EXPECT_EQ(screen.CurrentPage(), 5);
    ui.Root().SetMainView(nullptr);
}

TEST_F(CastleScreenTest, SteppingToACastleWithoutTheShownTabFallsBackToBuildPage) {
    Castle* first = MakeCastle(Point(4, 4));
    BuildWithPrerequisites(first, kTavern);
    Castle* second = MakeCastle(Point(14, 14));
    // Making the second castle made it current, so the first is chosen again before the screen
    // opens.
    player->SetCurrentCastle(first);
    CastleScreen screen(&ui.Root(), TheTestShell());
    // ShowPage is called directly here, so the tab bar's selection is set by hand to agree with
    // it.
    screen.TabBar()->tabs->selectedTab = 5;
    screen.ShowPage(5);
    Control* next = static_cast<Control*>(screen.FindChild(CastleHeader::kId)->FindChild(CastleHeader::kNextId));
    // Calls the screen's handler with the header's button as the sender, so no main view or tap is
    // needed. The second castle has no tavern, which closes tab 5 and forces page 0.
    screen.OnCommand(next, NotifyTap, 0);
    EXPECT_EQ(screen.GetCastle(), second);
    EXPECT_EQ(screen.CurrentPage(), 0);
    EXPECT_EQ(screen.TabBar()->tabs->selectedTab, 0);
    Control* prev = static_cast<Control*>(screen.FindChild(CastleHeader::kId)->FindChild(CastleHeader::kPrevId));
    screen.OnCommand(prev, NotifyTap, 0);
    EXPECT_EQ(screen.GetCastle(), first);
    // Stepping changes the player's current castle as well as the one on the screen.
    EXPECT_EQ(player->CurrentCastle(), first);
}

// With a single castle, stepping either way comes round to the same one.
TEST_F(CastleScreenTest, WithOneCastlePreviousAndNextShowItAgain) {
    Castle* castle = MakeCastle(Point(8, 8));
    CastleScreen screen(&ui.Root(), TheTestShell());
    View* header = screen.FindChild(CastleHeader::kId);
    for (i32 id : {CastleHeader::kPrevId, CastleHeader::kNextId}) {
        screen.OnCommand(static_cast<Control*>(header->FindChild(id)), NotifyTap, 0);
        EXPECT_EQ(screen.GetCastle(), castle);
    }
}

// ---- build page ----------------------------------------------------------------------------

TEST_F(CastleScreenTest, BuildingOnceMakesEveryUnbuiltBuildingUnavailableAndOpensTheMarketTab) {
    Castle* castle = MakeCastle(Point(8, 8));
    Building* market = castle->FindBuilding(kMarketplace);
    Array<u16> missing;
    castle->Buildings().CollectMissingPrerequisites(market, missing);
    for (u32 i = 0; i < missing.Count(); ++i) castle->FindBuilding(missing[i])->Complete();
    // The prerequisites were completed after MakeCastle worked out the states, so this call is
    // needed for the market to become Buildable.
    castle->UpdateBuildAvailability();
    CastleScreen screen(&ui.Root(), TheTestShell());
    ui.Root().SetMainView(&screen);
    BuildPage* page = static_cast<BuildPage*>(screen.PageAt(0));
    // A building's row in the list equals its index in the castle's buildings. The 8 added below
    // puts the tap inside the row and not on its edge.
    const i32 row = castle->Buildings().IndexOf(market);
    TapView(page->List(), 20, row * BuildingList::kRowHeight + 8);
    ASSERT_EQ(page->Panel()->index, row);
    ASSERT_EQ(market->State(), BuildingState::Buildable);
    EXPECT_TRUE(page->Panel()->buildButton->enabled);

    // This is a copy, so comparing it with the live stock after the tap shows that the building
    // was paid for.
    const Resources before = player->GetResources();
    TapView(page->Panel()->buildButton, 20, 7);
    EXPECT_TRUE(market->IsBuilt());
    EXPECT_NE(player->GetResources(), before);
    EXPECT_FALSE(page->Panel()->buildButton->enabled);
    // The test does not call UpdateTabs here: building through the button must open the tab by
    // itself.
    EXPECT_TRUE(screen.TabBar()->tabs->IsTabEnabled(CastleScreen::kMarketPage));
    for (u32 i = 0; i < castle->Buildings().Count(); ++i) {
        const Building* b = castle->Buildings().At(i);
        if (!b->IsBuilt()) {
            EXPECT_EQ(b->State(), BuildingState::Unavailable) << b->Type();
        }
    }
    // Every other row keeps the Build button shut.
    for (i32 r = 0; r < static_cast<i32>(castle->Buildings().Count()); ++r) {
        // Sends the list's selection notice for each row instead of tapping, so rows outside the
        // visible part are covered without scrolling.
        page->OnCommand(page->List(), NotifySelectionChanged, r);
        EXPECT_FALSE(page->Panel()->buildButton->enabled) << r;
    }
    ui.Root().SetMainView(nullptr);
}

TEST_F(CastleScreenTest, BuildingStatesHaveTheirColoursAndIcons) {
    // Pins both lookups by state number: state 2, for example, must give colour 0xFC08 and icon
    // 114.
    struct Case {
        i32 state;
        u16 colour;
        u32 icon;
    } cases[] = {{0, 0xFE00, 112}, {1, 0x87E8, 0}, {2, 0xFC08, 114}, {3, 0xFA08, 113}};
    for (const Case& c : cases) {
        EXPECT_EQ(BuildingStateColour(c.state), c.colour) << c.state;
        EXPECT_EQ(BuildingStateIcon(c.state), c.icon) << c.state;
    }
}

// ---- tavern page ---------------------------------------------------------------------------

class TavernPageTest : public CastleScreenTest {
protected:
    // The templates are added before the hero pool is built from them. Each hero costs 2500 of
    // resource 0, the figure the hire test works around.
    void SetUp() override {
        CastleScreenTest::SetUp();
        Resources cost;
        cost[0] = 2500;
        for (int i = 0; i < 8; ++i) AddHeroTemplate(i < 6 ? 0 : 1, cost);
        db().BuildHeroPool();
        castle = MakeCastle(Point(8, 8));
        BuildWithPrerequisites(castle, kTavern);
    }
    Castle* castle = nullptr;
};

TEST_F(TavernPageTest, HireIsOfferedOnlyWhenItCanSucceed) {
    CastleScreen screen(&ui.Root(), TheTestShell());
    TavernPage* page = static_cast<TavernPage*>(screen.PageAt(CastleScreen::kTavernPage));
    screen.ShowPage(CastleScreen::kTavernPage);
    ASSERT_NE(page->tavern, nullptr);
    EXPECT_TRUE(page->hireButton->enabled);

    // One below the cost closes the button and exactly 2500 opens it again, so the limit is
    // inclusive. The stock is changed directly, hence the Refresh after each change.
    player->GetResources()[0] = 2499;  // short of the cost
    page->Refresh();
    EXPECT_FALSE(page->hireButton->enabled);
    player->GetResources()[0] = 2500;
    page->Refresh();
    ASSERT_TRUE(page->hireButton->enabled);

    page->OnCommand(page->hireButton, NotifyTap, 0);
    EXPECT_EQ(player->Heroes().Count(), 1u);
    // 2500 - 2500 leaves 0, so the cost is taken exactly once.
    EXPECT_EQ(player->GetResources()[0], 0);
    EXPECT_NE(castle->GetVisitingHero(), nullptr);
    EXPECT_FALSE(page->hireButton->enabled);  // a hero now stands in the castle

    // The hired hero appears on the army page when it is shown.
    screen.ShowPage(CastleScreen::kArmyPage);
    EXPECT_EQ(static_cast<ArmyPage*>(screen.PageAt(CastleScreen::kArmyPage))->heroButton->hero,
              castle->GetVisitingHero());
}

TEST_F(TavernPageTest, HireIsShutAtFourHeroes) {
    // The heroes are put on cells (1,1) to (4,1), away from the castle at (8,8), and the stock is
    // still full. That leaves the number of heroes as the reason for the closed button.
    for (int i = 0; i < 4; ++i) {
        Hero* h = db().heroPool.Take(db().heroPool.PickRandom(1, world().Seed()));
        ASSERT_NE(h, nullptr);
        world().PlaceHero(h, player, Point(1 + i, 1), 0);
    }
    CastleScreen screen(&ui.Root(), TheTestShell());
    TavernPage* page = static_cast<TavernPage*>(screen.PageAt(CastleScreen::kTavernPage));
    screen.ShowPage(CastleScreen::kTavernPage);
    EXPECT_FALSE(page->hireButton->enabled);
}

}  // namespace
