/*
 * Checks trading and recruiting in a castle, and the pages for its army and its mage guild,
 * against a small world with one player. Most tests set the player's stock, build a page or dialog
 * and send commands straight to its handler, then compare the controls with the stock, the
 * garrison and the dwelling. No modal loop is run for the dialog under test, so its controls must
 * be created by hand before they are used. Dialogs that open on top are met by an answerer, which
 * has to exist first. The expected amounts follow from the game's own prices, so a change to that
 * data changes them too.
 */
#include <gtest/gtest.h>

#include "engine/ui/icon_button.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/text_button.h"
#include "engine/ui/ui_root.h"
#include "screens/castle_pages.h"
#include "screens/creature_info_dialog.h"
#include "screens/marketplace.h"
#include "screens/recruit_dialog.h"
#include "support/screens/dialog_answerer.h"
#include "support/world/small_world.h"
#include "support/engine/ui_harness.h"
#include "world/building.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "world/dwelling_building.h"
#include "world/mage_guild.h"
#include "world/world.h"

namespace {

constexpr int kMarketplace = 43;

// The one player is both the current and the local one, so the pages are seen by the owner of the
// castles. Castles are made by the tests that need them.
class CastleTradeTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        MakeMap(64, 64);
        player = AddPlayer(0);
        world().SetCurrentPlayer(player);
        world().SetLocalPlayer(player);
    }

    // The castle gets its owner before it joins the world, and its buildings are brought up to
    // date last, when both are known.
    Castle* MakeCastle(Point cell, int faction = 0, int sizeClass = 1) {
        Castle* castle = new Castle(world(), AddCastleType(faction, sizeClass), cell, String(u"Keep"));
        castle->SetOwner(player->ColourId());
        world().AddCastle(castle);
        castle->UpdateBuildAvailability();
        return castle;
    }

    Castle* MarketCastle(Point cell) {
        Castle* castle = MakeCastle(cell);
        castle->FindBuilding(kMarketplace)->Complete();
        return castle;
    }

    // Amounts not given are set to 0, so nothing is left from an earlier round: SetStock({2499})
    // means 2499 of resource 0 and none of the others. The list may not be longer than
    // Resources::kCount, which is not checked.
    void SetStock(std::initializer_list<int> amounts) {
        int i = 0;
        for (int a : amounts) player->GetResources()[i++] = a;
        for (; i < Resources::kCount; ++i) player->GetResources()[i] = 0;
    }

    // Calls the panel's handler directly, so the command arrives even when the button is disabled.
    // The id must belong to a child of the panel.
    static void Tap(MarketPanel& panel, i32 id) {
        panel.OnCommand(static_cast<Control*>(panel.FindChild(id)), NotifyTap, 0);
    }

    UiHarness ui;
    Player* player = nullptr;
};

// ---- market ----------------------------------------------------------------------------------

TEST(MarketRateTest, RatesFavourTheMarket) {
    // The worth holds the value of the resource given in x and of the one wanted in y. If x is the
    // larger, one unit buys x / y rounded down; otherwise one unit costs y / x rounded up. For {7,
    // 20} that is 2.86, so 3 are given for 1.
    struct Case {
        Point worth;
        i32 take, give;
    } cases[] = {
        {{500, 20}, 25, 1},    // one common material sells for 25 currency
        {{2, 5000}, 1, 2500},  // and costs 2500
        {{1000, 5000}, 1, 5},  // a rare material buys one common for 5
        {{2500, 20}, 125, 1},  // nine marketplaces
        {{7, 20}, 1, 3},       // the price is rounded up
        {{20, 7}, 2, 1},       // the yield is rounded down
        {{40, 40}, 1, 1},
    };
    for (const Case& c : cases) {
        const MarketRate r = Market::ComputeRate(c.worth);
        EXPECT_EQ(r.take, c.take) << c.worth.x << " " << c.worth.y;
        EXPECT_EQ(r.give, c.give) << c.worth.x << " " << c.worth.y;
    }
    EXPECT_EQ(Market::RateFor(1, 0, 9).take, 125);
    // Thirty marketplaces give the same rate as nine, so the number is capped inside RateFor and
    // not only by the panel.
    EXPECT_EQ(Market::RateFor(1, 0, 30).take, 125);
}

TEST_F(CastleTradeTest, OneMarketplaceShowsItsRatesOnTheButtons) {
    Castle* castle = MarketCastle(Point(8, 8));
    SetStock({5000, 10, 0, 4});
    MarketPage page(&ui.Root(), world());
    page.SetCastle(castle);
    MarketPanel& panel = *page.panel;
    EXPECT_EQ(panel.markets, 1);
    EXPECT_EQ(Utf8(panel.giveButtons[0]->Label()), "5000");
    EXPECT_EQ(Utf8(panel.takeButtons[2]->Label()), Utf8(GameText(7)));  // nothing chosen to give

    Tap(panel, MarketPanel::kFirstGiveId + 1);
    EXPECT_EQ(Utf8(panel.takeButtons[0]->Label()), "25");
    // The resource chosen to give shows the same text on the other side as when nothing is chosen,
    // since it can't be bought with itself.
    EXPECT_EQ(Utf8(panel.takeButtons[1]->Label()), Utf8(GameText(7)));
    Tap(panel, MarketPanel::kFirstGiveId + 0);
    // The label changes its form with the direction: a plain number says how many one unit buys,
    // and "1 : 2500" what a single unit costs.
    EXPECT_EQ(Utf8(panel.takeButtons[1]->Label()), "1 : 2500");
    Tap(panel, MarketPanel::kFirstGiveId + 3);
    EXPECT_EQ(Utf8(panel.takeButtons[1]->Label()), "1 : 5");
    EXPECT_EQ(panel.giveSelection, 3);
    // Choosing another resource must release the one before, so that just one give button is
    // marked.
    EXPECT_EQ(panel.giveButtons[0]->selected, 0);
    EXPECT_EQ(panel.giveButtons[3]->selected, 1);
}

TEST_F(CastleTradeTest, SliderStopsAtWholeTradeUnits) {
    Castle* castle = MarketCastle(Point(8, 8));
    struct Case {
        int gold;
        bool enabled;
        // The total counts the positions, zero included: 7600 buys three units at 2500, which
        // makes 0 to 3 and a total of 4. When not even one unit can be paid it is 0.
        i32 total;
    } cases[] = {{2499, false, 0}, {2500, true, 2}, {7600, true, 4}};
    for (const Case& c : cases) {
        SetStock({c.gold});
        MarketPage page(&ui.Root(), world());
        page.SetCastle(castle);
        MarketPanel& panel = *page.panel;
        Tap(panel, MarketPanel::kFirstGiveId + 0);
        Tap(panel, MarketPanel::kFirstTakeId + 1);
        EXPECT_EQ(panel.slider->enabled != 0, c.enabled) << c.gold;
        EXPECT_EQ(panel.maxButton->enabled != 0, c.enabled) << c.gold;
        EXPECT_EQ(panel.slider->Total(), c.total) << c.gold;
        // The slider still stands at zero, and a trade of nothing is not offered even where the
        // stock would allow one.
        EXPECT_FALSE(panel.tradeButton->enabled);
    }
}

TEST_F(CastleTradeTest, SameResourceOnBothSidesCannotTrade) {
    Castle* castle = MarketCastle(Point(8, 8));
    SetStock({0, 50});
    MarketPage page(&ui.Root(), world());
    page.SetCastle(castle);
    MarketPanel& panel = *page.panel;
    Tap(panel, MarketPanel::kFirstGiveId + 1);
    Tap(panel, MarketPanel::kFirstTakeId + 1);
    // On a take button -1 stands for no rate, the same value that all of them have after a
    // finished trade.
    EXPECT_EQ(panel.takeButtons[1]->first, -1);
    EXPECT_FALSE(panel.slider->enabled);
    EXPECT_FALSE(panel.maxButton->enabled);
}

TEST_F(CastleTradeTest, TradeMovesTheStockAndClearsTheChoice) {
    Castle* castle = MarketCastle(Point(8, 8));
    SetStock({100, 10});
    MarketPage page(&ui.Root(), world());
    page.SetCastle(castle);
    MarketPanel& panel = *page.panel;
    Tap(panel, MarketPanel::kFirstGiveId + 1);
    Tap(panel, MarketPanel::kFirstTakeId + 0);
    panel.slider->SetPos(4);
    // The test moves the slider and then tells the panel separately, because the panel works from
    // the command with the new position.
    panel.OnCommand(panel.slider, NotifyScrollThumb, 4);
    EXPECT_TRUE(panel.tradeButton->enabled);
    Tap(panel, MarketPanel::kMaxId);
    EXPECT_EQ(panel.slider->Pos(), 10);
    Tap(panel, MarketPanel::kTradeId);
    EXPECT_EQ(player->GetResources()[1], 0);
    // Ten units at 25 each bring 250.
    EXPECT_EQ(player->GetResources()[0], 100 + 250);
    EXPECT_EQ(panel.giveSelection, -1);
    EXPECT_EQ(panel.takeSelection, -1);
    EXPECT_EQ(panel.giveButtons[1]->selected, 0);
    EXPECT_EQ(Utf8(panel.giveButtons[0]->Label()), "350");
    for (MarketResourceButton* b : panel.takeButtons) EXPECT_EQ(b->first, -1);
    EXPECT_FALSE(panel.tradeButton->enabled);
    // Trading again without a choice does nothing.
    Tap(panel, MarketPanel::kTradeId);
    // The command reaches the panel although its button is disabled, so this tests the panel's own
    // check. A second payment would show as 600.
    EXPECT_EQ(player->GetResources()[0], 350);
}

TEST_F(CastleTradeTest, AHugeTradeStopsAtTheMostAPlayerHoldsAndTheGameSavedThenLoads) {
    // 200 million of resource 1 at 25 currency each is more than a 32-bit amount holds, and
    // far more than a player may hold.
    Castle* castle = MarketCastle(Point(8, 8));
    SetStock({1000, 200000000});
    MarketPage page(&ui.Root(), world());
    page.SetCastle(castle);
    MarketPanel& panel = *page.panel;
    Tap(panel, MarketPanel::kFirstGiveId + 1);
    Tap(panel, MarketPanel::kFirstTakeId + 0);
    Tap(panel, MarketPanel::kMaxId);
    // The slider runs over the units given, not those received, so its position stays within 32
    // bits while the proceeds of 5,000,000,000 do not.
    EXPECT_EQ(panel.slider->Pos(), 200000000);
    panel.Draw();  // the deal line names the amount
    Tap(panel, MarketPanel::kTradeId);
    EXPECT_EQ(player->GetResources()[1], 0);
    // All the units given are gone even though the proceeds are cut at the maximum.
    EXPECT_EQ(player->GetResources()[0], Resources::kMaxAmount);

    ASSERT_EQ(LoadSaved(SavedBytes()), 1) << world().LoadError();
    // The player is fetched anew from the loaded world, as the fixture's pointer dates from before
    // the loading.
    EXPECT_EQ(world().Players().First()->GetResources()[0], Resources::kMaxAmount);
}

TEST_F(CastleTradeTest, MoreMarketplacesBetterRatesUpToNine) {
    // Two rows of five castles, 12 cells apart across and 20 down: x runs from 4 to 52 and y is 6
    // or 26, which keeps them apart and inside the map of 64 by 64.
    for (int i = 0; i < 10; ++i) MarketCastle(Point(4 + 12 * (i % 5), 6 + 20 * (i / 5)));
    ASSERT_EQ(player->CountMarketplaces(), 10);
    SetStock({0, 1});
    MarketPage page(&ui.Root(), world());
    page.SetCastle(player->Castles().First());
    MarketPanel& panel = *page.panel;
    // The player does own ten, as asserted above, but the panel counts no more than nine.
    EXPECT_EQ(panel.markets, 9);
    Tap(panel, MarketPanel::kFirstGiveId + 1);
    EXPECT_EQ(Utf8(panel.takeButtons[0]->Label()), "125");
}

// ---- recruiting ------------------------------------------------------------------------------

class RecruitTest : public CastleTradeTest {
protected:
    static constexpr int kCreature = 29;  // 1500 currency and 1 of resource 3 each

    void SetUp() override {
        CastleTradeTest::SetUp();
        castle = MakeCastle(Point(8, 8), 4, 3);
        // The creature's number also serves as the number of the building it is recruited from.
        dwelling = ObjectAs<DwellingBuilding>(castle->FindBuilding(kCreature));
        ASSERT_NE(dwelling, nullptr);
        dwelling->Complete();
        // Set after the dwelling is completed, so that each test starts with exactly five
        // creatures whatever completing it put there.
        dwelling->stock = 5;
        // The sums in the tests below rest on these two prices. If the data change, the tests stop
        // here and not at a puzzling amount.
        ASSERT_EQ(kCreatureInfo[kCreature].cost[0], 1500);
        ASSERT_EQ(kCreatureInfo[kCreature].cost[3], 1);
    }

    Castle* castle = nullptr;
    DwellingBuilding* dwelling = nullptr;
};

TEST_F(RecruitTest, BuysUpToWhatTheOwnerCanPay) {
    SetStock({4600, 0, 0, 7});
    castle->Garrison()[2] = CreatureStack(kCreature, 1);
    RecruitDialog dialog(&ui.Root(), world(), dwelling, &castle->Garrison());
    dialog.CreateControls();
    // The smallest limit wins: 4600 pays for three at 1500, resource 3 would do for seven and the
    // dwelling has five.
    EXPECT_EQ(dialog.maximum, 3);
    EXPECT_EQ(dialog.slider->Total(), 4);
    EXPECT_FALSE(dialog.okButton->enabled);
    EXPECT_TRUE(dialog.maxButton->enabled);

    dialog.OnCommand(dialog.maxButton, NotifyTap, 0);
    EXPECT_EQ(dialog.amount, 3);
    EXPECT_EQ(dialog.slider->Pos(), 3);
    ASSERT_TRUE(dialog.okButton->enabled);
    dialog.OnCommand(dialog.okButton, NotifyTap, 0);
    EXPECT_EQ(dialog.result, DialogOk);
    EXPECT_EQ(player->GetResources()[0], 100);
    EXPECT_EQ(player->GetResources()[3], 4);
    EXPECT_EQ(dwelling->stock, 2);
    // The three join the stack of the same creature in slot 2, although slot 0 is free and comes
    // first.
    EXPECT_EQ(castle->Garrison()[2].count, 4);
}

// A stack near the largest count takes only what it can hold, and the owner pays for no more.
TEST_F(RecruitTest, AStackNearTheLargestCountTakesOnlyWhatItCanHold) {
    SetStock({100000, 0, 0, 100});
    castle->Garrison()[2] = CreatureStack(kCreature, kMaxCount - 2);
    RecruitDialog dialog(&ui.Root(), world(), dwelling, &castle->Garrison());
    dialog.CreateControls();
    // The stack has room for two, which is less than the stock of five and the 66 that the
    // currency would pay for.
    EXPECT_EQ(dialog.maximum, 2);
    dialog.OnCommand(dialog.maxButton, NotifyTap, 0);
    dialog.OnCommand(dialog.okButton, NotifyTap, 0);
    EXPECT_EQ(dialog.result, DialogOk);
    EXPECT_EQ(castle->Garrison()[2].count, kMaxCount);
    EXPECT_EQ(dwelling->stock, 3);
    EXPECT_EQ(player->GetResources()[0], 100000 - 2 * kCreatureInfo[kCreature].cost[0]);
}

TEST_F(RecruitTest, TheSliderChoosesTheAmountAndAnEmptySlotTakesIt) {
    SetStock({100000, 0, 0, 100});
    RecruitDialog dialog(&ui.Root(), world(), dwelling, &castle->Garrison());
    dialog.CreateControls();
    EXPECT_EQ(dialog.maximum, 5);  // the dwelling's stock
    dialog.slider->SetPos(2);
    dialog.OnCommand(dialog.slider, NotifyScrollThumb, 2);
    dialog.OnCommand(dialog.okButton, NotifyTap, 0);
    // With no stack of this creature in the garrison, the first empty slot takes the recruits.
    EXPECT_EQ(castle->Garrison()[0].creature, kCreature);
    EXPECT_EQ(castle->Garrison()[0].count, 2);
    EXPECT_EQ(dwelling->stock, 3);
}

TEST_F(RecruitTest, NothingToBuyLeavesEveryButtonShut) {
    struct Case {
        // The first case has money but no creatures, the second creatures but one unit of currency
        // too little for a single one.
        int stock;
        int gold;
    } cases[] = {{0, 100000}, {5, 1499}};
    for (const Case& c : cases) {
        dwelling->stock = c.stock;
        SetStock({c.gold, 0, 0, 10});
        RecruitDialog dialog(&ui.Root(), world(), dwelling, &castle->Garrison());
        dialog.CreateControls();
        EXPECT_EQ(dialog.maximum, 0);
        EXPECT_EQ(dialog.slider->Total(), 1);
        EXPECT_FALSE(dialog.maxButton->enabled);
        EXPECT_FALSE(dialog.okButton->enabled);
        // The handler is called in spite of the disabled button and has to refuse by itself: the
        // dialog stays open and nothing is paid.
        dialog.OnCommand(dialog.okButton, NotifyTap, 0);
        EXPECT_EQ(dialog.result, -1);
        EXPECT_EQ(player->GetResources()[0], c.gold);
    }
}

TEST_F(RecruitTest, AFullArmyIsToldAndTheDialogStays) {
    SetStock({100000, 0, 0, 100});
    // Every slot gets a different creature, and none of them is kCreature, so there is neither a
    // free slot nor a stack to join.
    for (int s = 0; s < Army::kSlots; ++s) castle->Garrison()[s] = CreatureStack(s, 1);
    DialogAnswerer dialogs(ui);
    RecruitDialog dialog(&ui.Root(), world(), dwelling, &castle->Garrison());
    dialog.CreateControls();
    dialog.OnCommand(dialog.maxButton, NotifyTap, 0);
    dialog.OnCommand(dialog.okButton, NotifyTap, 0);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].kind, "MessageDialog");
    EXPECT_EQ(dialogs.Shown()[0].text, Utf8(GameText(67)));
    EXPECT_EQ(dialogs.Shown()[0].frame, 0);
    EXPECT_EQ(dialog.result, -1);
    // The refusal comes before the purchase: neither the dwelling nor the player's currency has
    // changed.
    EXPECT_EQ(dwelling->stock, 5);
    EXPECT_EQ(player->GetResources()[0], 100000);

    dialog.OnCommand(static_cast<Control*>(dialog.FindChild(DialogCancel)), NotifyTap, 0);
    EXPECT_EQ(dialog.result, DialogCancel);
}

TEST_F(RecruitTest, ThePictureShowsTheCreaturesInformation) {
    SetStock({100000, 0, 0, 100});
    DialogAnswerer dialogs(ui);
    RecruitDialog dialog(&ui.Root(), world(), dwelling, &castle->Garrison());
    dialog.CreateControls();
    dialog.OnCommand(dialog.picture, NotifyTap, 0);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"CreatureInfoDialog"}));
    EXPECT_EQ(dialog.result, -1);
}

TEST_F(RecruitTest, DismissingAStackNeedsAYes) {
    DialogAnswerer dialogs(ui);
    // The dialog works on this very stack through the pointer, so a dismissal shows here.
    CreatureStack stack(kCreature, 4);
    CreatureInfoDialog info(&ui.Root(), 2, &stack, StatBlock(), true);
    info.CreateControls();
    Control* dismiss = static_cast<Control*>(info.FindChild(CreatureInfoDialog::kDismissId));
    ASSERT_NE(dismiss, nullptr);
    // The answer has to be laid ready first, because the question is opened and answered inside
    // the OnCommand call.
    dialogs.Answer({DialogNo});
    info.OnCommand(dismiss, NotifyTap, 0);
    ASSERT_EQ(dialogs.Kinds(), (std::vector<std::string>{"QuestionDialog"}));
    EXPECT_EQ(dialogs.Shown()[0].title, Utf8(GameText(CreatureNameText(kCreature) - 1)));
    EXPECT_EQ(dialogs.Shown()[0].frame, 2);
    EXPECT_EQ(stack.count, 4);
    EXPECT_EQ(info.result, -1);
    dialogs.Answer({DialogYes});
    info.OnCommand(dismiss, NotifyTap, 0);
    // Yes empties the whole stack and also ends the information dialog, as there is nothing left
    // for it to show.
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.count, 0);
    EXPECT_EQ(info.result, DialogOk);
}

TEST_F(RecruitTest, ArmyPageShowsOnlyBuiltDwellings) {
    ArmyPage page(&ui.Root(), world());
    page.SetCastle(castle);
    EXPECT_EQ(page.grid->buttons[0]->dwelling, dwelling);
    EXPECT_TRUE(page.grid->buttons[0]->enabled);
    // The castle has other buttons in the grid, but a dwelling that is not built leaves its button
    // empty and disabled.
    for (int i = 1; i < DwellingsGrid::kButtons; ++i) {
        EXPECT_EQ(page.grid->buttons[i]->dwelling, nullptr) << i;
        EXPECT_FALSE(page.grid->buttons[i]->enabled) << i;
    }
}

// ---- mage guild ------------------------------------------------------------------------------

TEST_F(CastleTradeTest, GuildRowsHoldTheBuiltLevelsSpells) {
    Castle* castle = MakeCastle(Point(8, 8), 2, 3);
    // The guild's levels are separate buildings with consecutive numbers: levels 1 to 3 are 36, 37
    // and 38. Levels 4 and 5 are left unbuilt to test the empty rows.
    for (int level = 1; level <= 3; ++level) castle->FindBuilding(35 + level)->Complete();
    MageGuildPage page(&ui.Root(), db());
    page.SetCastle(castle);
    for (int level = 1; level <= 5; ++level) {
        const MageGuild* guild = level <= 3 ? ObjectAs<MageGuild>(castle->FindBuilding(35 + level)) : nullptr;
        const u32 offered = guild ? guild->OfferedSpells().Count() : 0;
        if (guild) {
            EXPECT_EQ(offered, static_cast<u32>(MageGuildPage::ButtonsOf(level))) << level;  // a full row
        }
        for (int i = 0; i < MageGuildPage::ButtonsOf(level); ++i) {
            // The buttons of all levels lie in one array, so a level's row begins at FirstButtonOf
            // and i counts within that row.
            const GuildSpellButton* b = page.buttons[MageGuildPage::FirstButtonOf(level) + i];
            if (static_cast<u32>(i) < offered) {
                EXPECT_EQ(b->SpellIndex(), guild->OfferedSpells()[static_cast<u32>(i)]) << level;
                EXPECT_TRUE(b->enabled);
            } else {
                EXPECT_EQ(b->spell, nullptr) << level;
                EXPECT_FALSE(b->enabled);
            }
        }
    }
    // The pyramid: level 1 at the bottom, level 5 alone at the top.
    EXPECT_EQ(page.buttons[0]->x, 9);
    EXPECT_EQ(page.buttons[0]->y, 145);
    EXPECT_EQ(page.buttons[14]->x, 131);
    EXPECT_EQ(page.buttons[14]->y, 5);
}

}  // namespace
