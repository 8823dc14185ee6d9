// The marketplace page: trade one resource for another from the castle owner's stock, at a
// rate that improves with the number of the owner's castles that have a marketplace.
#pragma once

#include "engine/gfx/font_set.h"
#include "engine/ui/button.h"
#include "engine/ui/command_listener.h"
#include "engine/util/point.h"
#include "engine/util/string.h"
#include "screens/castle_screen.h"

class RaisedIconButton;
class SkinnedScrollBar;
class TextButton;
class Player;
class World;

// One trade unit: `give` of the given resource yields `take` of the taken one; one of them is 1.
struct MarketRate {
    i32 take = 1;
    i32 give = 1;
};

struct Market {
    static constexpr i32 kMaxMarkets = 9;
    // x: the worth of one unit given, y: the price of one unit taken. The yield is rounded
    // down and the price up, in the market's favour.
    static MarketRate ComputeRate(const Point& worth);
    // The trade unit for giving resource `give` and taking `take` with m marketplaces.
    static MarketRate RateFor(i32 give, i32 take, i32 markets);
};

class MarketResourceButton : public Button {
public:
    MarketResourceButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, i32 resource);
    void Draw() override;
    // What the button shows under its icon: the stock or the rate, its numbers whole or short.
    String Label(FontSet::NumberForm form = FontSet::kWholeNumber) const;

    u8 selected = 0;
    i32 resource;
    i32 first = -1;
    i32 second = -1;
};

class MarketPanel : public View, public CommandListener {
public:
    static constexpr i32 kSliderId = 100;
    static constexpr i32 kMaxId = 101;
    static constexpr i32 kTradeId = 102;
    static constexpr i32 kFirstGiveId = 201;
    static constexpr i32 kFirstTakeId = 211;
    static constexpr i32 kResources = 7;

    // Trades for the players of the world.
    MarketPanel(UiRoot* root, World& world, const Rect& rect, i32 id, Size buttonSize);
    void Draw() override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    void SetCastle(Castle* value);
    void UpdateStock();
    void UpdateRates();
    void UpdateSlider();

    // The owner of the castle shown, or null.
    Player* Owner() const;
    bool PairValid() const;
    MarketRate SelectedRate() const { return Market::RateFor(giveSelection, takeSelection, markets); }

    Castle* castle = nullptr;
    i32 markets = 1;
    RaisedIconButton* maxButton = nullptr;
    TextButton* tradeButton = nullptr;
    SkinnedScrollBar* slider = nullptr;
    i32 giveSelection = -1;
    i32 takeSelection = -1;
    MarketResourceButton* giveButtons[kResources] = {};
    MarketResourceButton* takeButtons[kResources] = {};
    Size buttonSize;

private:
    void Choose(MarketResourceButton** buttons, i32& selection, i32 resource);

    World& world_;
};

class MarketPage : public CastlePage {
public:
    static constexpr i32 kPanelId = 100;

    MarketPage(UiRoot* root, World& world);
    void SetCastle(Castle* value) override;
    void Refresh() override { SetCastle(castle); }

    MarketPanel* panel = nullptr;
};
