// The widgets that show the world's castles and heroes: buttons and the pop-up lists of the
// viewed player.
#include <gtest/gtest.h>

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "screens/widgets/castle_button.h"
#include "screens/widgets/castle_popup_list.h"
#include "screens/widgets/hero_button.h"
#include "screens/widgets/hero_popup_list.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "support/world/small_world.h"
#include "support/engine/ui_harness.h"
#include "world/building.h"
#include "world/castle.h"

namespace {

// Runs the castle and hero widgets against a small real world and compares their state, and for
// the empty buttons a drawn pixel, with expected values. The game content is loaded once for the
// suite, while each test gets its own 32 x 32 map and local player. The pop-up lists are built
// from that player: a test sets the current hero or castle first, shows the list, pumps the UI and
// reads the choice back from the player. The helpers put heroes and castles into the same world,
// so whatever a test adds stays until its end.
class GameWidgetsTest : public SmallWorld {
protected:
    static void SetUpTestSuite() { UiHarness::LoadGameContent(); }
    static void TearDownTestSuite() { UiHarness::FreeGameContent(); }
    void SetUp() override {
        SmallWorld::SetUp();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(ui.Ok());
        MakeMap(32, 32);
        player = AddPlayer(0);
        world().SetLocalPlayer(player);
        // The longest list below needs heroes 0 to 8, hence nine templates; i % 6 runs 0 to 5 and
        // then 0 to 2.
        for (int i = 0; i < 9; ++i) AddHeroTemplate(i % 6);
        db().BuildHeroPool();
    }
    void TearDown() override {
        // A test may end with its list still open, so the list goes before the world whose player
        // it was given.
        ui.Root().DestroyPopup();
        SmallWorld::TearDown();
    }
    // Ids and cells count from 0 on each call, so call it once per test: a second call would
    // repeat both. Hero 2 stands at (6, 2).
    void PlaceHeroes(int n) {
        for (int i = 0; i < n; ++i) heroes.push_back(PlaceHero(static_cast<u16>(i), player, Point(2 + 2 * i, 2)));
    }
    Castle* AddOwnCastle(int faction, int sizeClass, Point cell) {
        Castle* castle = new Castle(world(), AddCastleType(faction, sizeClass), cell, String(u"Keep"));
        castle->SetOwner(player->ColourId());
        world().AddCastle(castle);
        castle->UpdateBuildAvailability();
        return castle;
    }
    UiHarness ui;
    Player* player = nullptr;
    std::vector<Hero*> heroes;
};

TEST_F(GameWidgetsTest, HeroListSizeScrollBarAndOpeningRows) {
    struct Case {
        int heroes, current;
        Size size;
        bool bar;
        // Five rows fit. Six heroes bring the scroll bar and 16 more pixels of width. With hero 7
        // current, the list opens at row 3, showing rows 3 to 7 with the current one last.
        i32 top;
    } cases[] = {{5, 0, {152, 132}, false, 0}, {6, 0, {168, 132}, true, 0}, {9, 7, {168, 132}, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroes);
        // Heroes are only ever added, so the cases must be in ascending order of hero count.
        while (static_cast<int>(heroes.size()) < c.heroes) {
            heroes.push_back(
                PlaceHero(static_cast<u16>(heroes.size()), player, Point(2 + 2 * static_cast<int>(heroes.size()), 2)));
        }
        ASSERT_EQ(player->Heroes().Count(), static_cast<u32>(c.heroes));
        player->SetCurrentHero(heroes[static_cast<size_t>(c.current)]);
        auto* list = new HeroPopupList(&ui.Root(), world().LocalPlayer());
        ui.Root().ShowPopup(list, Point(20, 20), Rect(0, 0, 320, 240), PlaceBelow | PlaceRight);
        EXPECT_EQ(list->GetSize(), c.size);
        ASSERT_EQ(list->scrollBar != nullptr, c.bar);
        if (c.bar) {
            EXPECT_EQ(list->scrollBar->Total(), c.heroes);
            EXPECT_EQ(list->scrollBar->Page(), 5);
        }
        EXPECT_EQ(list->topRow, c.top);
        EXPECT_EQ(list->highlightedRow, c.current);
        ASSERT_TRUE(ui.Pump()) << "drawn without trouble";
        // The list pointer must not be used after this.
        ui.Root().DestroyPopup();
    }
}

TEST_F(GameWidgetsTest, ChoosingAHeroRowSelectsThatHero) {
    PlaceHeroes(3);
    player->SetCurrentHero(heroes[0]);
    ui.Root().ShowPopup(new HeroPopupList(&ui.Root(), world().LocalPlayer()), Point(20, 20), Rect(0, 0, 320, 240),
                        PlaceBelow | PlaceRight);
    // The list's top is at 20 and its rows start at 21, 26 pixels each: y = 78 is 5 pixels into
    // row 2, which spans 73 to 98.
    ui.Tap(60, 21 + 26 * 2 + 5);  // row 2
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(player->CurrentHero(), heroes[2]);
    EXPECT_EQ(ui.Root().GetPopup(), nullptr);
}

TEST_F(GameWidgetsTest, CastleListIncomeAndChoice) {
    Castle* first = AddOwnCastle(0, 1, Point(10, 10));
    Castle* second = AddOwnCastle(1, 2, Point(20, 20));
    player->SetCurrentCastle(second);
    const Resources base = CastlePopupList::DailyIncome(first);
    EXPECT_EQ(base, (Resources{{500, 0, 0, 0, 0, 0, 0}})) << "no income building: the currency only";
    first->FindBuilding(46)->Complete();
    EXPECT_EQ(CastlePopupList::DailyIncome(first), (Resources{{500, 1, 0, 0, 0, 0, 0}}));

    auto* list = new CastlePopupList(&ui.Root(), world().LocalPlayer());
    EXPECT_EQ(list->rowCount, 2);
    // Read before the list is shown: the constructor already finds the current castle's row.
    EXPECT_EQ(list->highlightedRow, 1);
    ui.Root().ShowPopup(list, Point(20, 20), Rect(0, 0, 320, 240), PlaceBelow | PlaceRight);
    ASSERT_TRUE(ui.Pump());
    // The second castle is current, so only a handled tap can make it the first.
    ui.Tap(60, 25);  // row 0
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(player->CurrentCastle(), first);
}

TEST_F(GameWidgetsTest, ButtonsWithoutTheirObjectAreDisabledAndDarkened) {
    if (!UiHarness::HasGamePictures()) GTEST_SKIP() << "no game.gfx built";
    PlaceHeroes(1);
    HeroButton hero(&ui.Root(), nullptr, Rect(10, 10, 48, 32), 1);
    CastleButton castle(&ui.Root(), nullptr, Rect(100, 10, 48, 32), 2);
    EXPECT_FALSE(hero.IsEnabled());
    EXPECT_FALSE(castle.IsEnabled());

    struct Case {
        Button* button;
        SpriteId empty;
    } cases[] = {{&hero, HeroButton::kNoHero}, {&castle, CastleButton::kNoCastle}};
    for (const Case& c : cases) {
        const Rect r = c.button->GetScreenRect();
        // As large as the screen, so the same coordinates address both pictures.
        Image16 want(Size(320, 240));
        TheSpriteStore.Draw(c.empty, want, r.x, r.y);
        DrawBevel(want, r, DRAW_DISABLED);
        // Darkening comes last so that it covers the sprite and the bevel alike.
        want.Darken75(r);
        ui.Back().Fill(0);
        c.button->Draw();
        EXPECT_EQ(ui.Pixel(r.x + 20, r.y + 15), want.At(r.x + 20, r.y + 15));
    }

    // Cleared so that the 1 expected below can only come from SetHero.
    hero.dirty = 0;
    hero.SetHero(heroes[0]);
    EXPECT_TRUE(hero.IsEnabled());
    EXPECT_EQ(hero.dirty, 1);
    EXPECT_EQ(hero.GetHero(), heroes[0]);
    hero.SetHero(nullptr);
    EXPECT_FALSE(hero.IsEnabled());

    Castle* keep = AddOwnCastle(2, 3, Point(10, 10));
    castle.SetCastle(keep);
    EXPECT_TRUE(castle.IsEnabled());
    // Six pictures per size class, one per faction: class 3 and faction 2 give 720.
    EXPECT_EQ(CastleButton::PictureOf(keep), 700u + 6 * 3 + 2);
}

}  // namespace
