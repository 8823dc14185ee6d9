// A new player's visit to a castle, through the stylus only: build a dwelling, recruit from it,
// trade at the marketplace, hire a hero. With TW_SCREENSHOTS naming a folder every page is saved
// there as a BMP.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gfx/markup.h"
#include "engine/gfx/sprite_store.h"
#include "engine/ui/icon_tab_bar.h"
#include "engine/ui/ui_root.h"
#include "screens/castle_pages.h"
#include "screens/castle_pages.h"
#include "screens/castle_screen.h"
#include "support/screens/test_shell.h"
#include "support/world/small_world.h"
#include "support/engine/gfx_fixtures.h"
#include "support/engine/ui_harness.h"
#include "world/building.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "world/dwelling_building.h"
#include "world/dwelling_building.h"
#include "world/hero_pool.h"
#include "world/hero_template.h"
#include "world/tavern.h"
#include "world/world.h"

namespace {

class CastlePlaythroughTest : public SmallWorld {
protected:
    static void SetUpTestSuite() { UiHarness::LoadGameContent(); }
    static void TearDownTestSuite() { UiHarness::FreeGameContent(); }

    void Shot(const char* name) {
        const char* folder = std::getenv("TW_SCREENSHOTS");
        if (folder == nullptr || *folder == 0) return;
        ui.SaveBmp(std::string(folder) + "/castle_" + name + ".bmp");
    }

    void Tap(i32 x, i32 y) {
        ui.Tap(x, y);
        ui.Pump();
    }
    void TapTab(i32 tab) { Tap(32 * tab + 16, 230); }

    UiHarness ui;
};

TEST_F(CastlePlaythroughTest, BuildRecruitTradeHire) {
    if (!UiHarness::HasGamePictures()) GTEST_SKIP() << "no game.gfx built";
    MakeMap(24, 24);
    Player* player = AddPlayer(0);
    world().SetCurrentPlayer(player);
    world().SetLocalPlayer(player);
    Resources hire;
    hire[0] = 2500;
    for (int i = 0; i < 4; ++i) {
        HeroTemplate* t = db().heroPool.templates[AddHeroTemplate(0, hire)];
        t->nameText = static_cast<i16>(1022 + i);
        t->portrait = static_cast<u16>(1335 + i);
        t->largePortrait = static_cast<u16>(1383 + i);
        t->stats[Stat::Attack] = 3;
        t->stats[Stat::Defence] = 2;
    }
    db().BuildHeroPool();
    Resources& stock = player->GetResources();
    stock[0] = 12000;
    for (int r = 1; r < Resources::kCount; ++r) stock[r] = 20;

    Castle* castle = new Castle(world(), AddCastleType(0, 2), Point(8, 8), String(u"Highmoor"));
    castle->SetOwner(0);
    world().AddCastle(castle);
    for (int type : {42, 43, 36}) castle->FindBuilding(type)->Complete();
    castle->Garrison()[0] = CreatureStack(0, 12);

    CastleScreen screen(&ui.Root(), TheTestShell());
    ui.Root().SetMainView(&screen);
    ui.Pump();
    Shot("1_build");

    // The first dwelling: its row, then Build.
    Building* dwelling = castle->FindBuilding(0);
    ASSERT_EQ(dwelling->State(), BuildingState::Buildable);
    Tap(200, 40 + 16 * castle->Buildings().IndexOf(dwelling) + 8);
    Shot("2_build_selected");
    Tap(146, 205);
    ASSERT_TRUE(dwelling->IsBuilt());
    Shot("3_built");
    Tap(200, 40 + 16 * 5 + 8);  // the last dwelling needs the whole chain before it
    Shot("3b_needs");

    // Recruit from it on the army page.
    TapTab(CastleScreen::kArmyPage);
    ASSERT_EQ(screen.CurrentPage(), CastleScreen::kArmyPage);
    Shot("4_army");
    DwellingBuilding* d = ObjectAs<DwellingBuilding>(dwelling);
    d->stock = 8;
    const i32 creature = d->Creature();
    ui.Script({[&] { ui.Tap(115, 171); }, [] {}, [] {}, [&] { Shot("5_recruit"); }, [&] { ui.Tap(160, 171); }});
    Tap(53, 63);
    EXPECT_TRUE(ui.ScriptDone());
    EXPECT_EQ(d->stock, 0);
    EXPECT_EQ(castle->Garrison()[0].creature, creature);
    EXPECT_EQ(castle->Garrison()[0].count, 12 + 8);
    ui.Pump();
    Shot("6_recruited");

    TapTab(CastleScreen::kGuildPage);
    Shot("7_guild");

    // Sell wood for gold.
    TapTab(CastleScreen::kMarketPage);
    ASSERT_EQ(screen.CurrentPage(), CastleScreen::kMarketPage);
    const i32 gold = stock[0];
    Tap(128, 78);   // give resource 1
    Tap(283, 160);  // take resource 0
    Tap(130, 205);  // as much as possible
    Shot("8_market");
    Tap(190, 205);
    EXPECT_EQ(stock[1], 0);
    EXPECT_EQ(stock[0], gold + 20 * 25);
    Shot("9_traded");

    // Hire the tavern's hero.
    TapTab(CastleScreen::kTavernPage);
    ASSERT_EQ(screen.CurrentPage(), CastleScreen::kTavernPage);
    Shot("10_tavern");
    ASSERT_NE(castle->GetTavern(true)->GetHero(), nullptr);
    Tap(127, 109);
    EXPECT_EQ(player->Heroes().Count(), 1u);
    Shot("11_hired");
    TapTab(CastleScreen::kArmyPage);
    Shot("12_army_with_hero");

    TapTab(CastleScreen::kBlankPage);
    EXPECT_EQ(screen.CurrentPage(), CastleScreen::kArmyPage);
    ui.Root().SetMainView(nullptr);
}

TEST_F(CastlePlaythroughTest, DwellingPortraitsStayOutOfTheNameRow) {
    // A dwelling button (106 x 53 on the army page) draws its creature's portrait centred in
    // (x + 1, y + 11, 40, 38) and the name above it in (x + 1, y + 1, 102, 12). A portrait
    // larger than that box, opaque to its edges (the game's portraits reach 44 x 44), is cut to
    // the box: nothing of it above, below, left or right of it.
    constexpr u16 kBackdrop = 0xF81F, kPortrait = 0x07E0;
    tools::SpriteBankWriter writer;
    tools::SpriteImage portrait(48, 46);
    for (int y = 0; y < portrait.height; ++y)
        for (int x = 0; x < portrait.width; ++x) portrait.Set(x, y, kPortrait);
    for (int creature = 0; creature < kCreatureTypeCount; ++creature) writer.Set(785 + creature, portrait);
    testgfx::ByteStream bank(testgfx::BankBytes(writer));
    ASSERT_TRUE(TheSpriteStore.LoadBank(0, bank));

    MakeMap(24, 24);
    Player* player = AddPlayer(0);
    world().SetCurrentPlayer(player);
    const Rect at(10, 10, 106, 53), box(at.x + 1, at.y + 11, 40, 38);
    Castle* castle = new Castle(world(), AddCastleType(0, 2), Point(2, 2), String(u"Keep"));
    castle->SetOwner(0);
    world().AddCastle(castle);
    int dwellings = 0;
    for (u32 i = 0; i < castle->Buildings().Count(); ++i) {
        DwellingBuilding* dwelling = ObjectAs<DwellingBuilding>(castle->Buildings().At(i));
        if (dwelling == nullptr) continue;
        SCOPED_TRACE(dwelling->Creature());
        ++dwellings;
        DwellingButton button(&ui.Root(), nullptr, at, 50);
        button.dwelling = dwelling;
        ui.Back().Fill(kBackdrop);
        button.Draw();
        i32 inside = 0, outside = 0;
        for (i32 y = at.y - 4; y < at.y + at.height + 4; ++y)
            for (i32 x = at.x - 4; x < at.x + at.width + 4; ++x)
                (box.Contains(Point(x, y)) ? inside : outside) += ui.Pixel(x, y) == kPortrait;
        EXPECT_GT(inside, 40 * 30) << "the portrait fills its box";
        EXPECT_EQ(outside, 0);
    }
    EXPECT_GT(dwellings, 0);
    // The game's own pictures for the tests that follow.
    UiHarness::LoadGameContent();
}

}  // namespace
