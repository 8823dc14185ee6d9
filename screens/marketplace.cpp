/*
 * Trades one resource for another out of a castle owner's stock. A choice on either side of
 * MarketPanel goes through UpdateSlider, which recomputes the rates, the slider's range and which
 * controls are enabled. The slider or the maximum button then sets the number of trade units and
 * enables the trade button, and a completed trade calls SetCastle to reload the stock and clear
 * both choices. The give buttons hold the panel's copy of the stock, so UpdateStock must run after
 * the owner's resources change.
 */
#include "screens/marketplace.h"

#include "engine/gfx/display_texts.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "world/army.h"
#include "world/castle.h"
#include "world/game_core.h"
#include "world/player.h"
#include "world/resources.h"
#include "world/world.h"

namespace {

constexpr u32 kFlags = VIEW_VISIBLE | VIEW_ENABLED;
constexpr int kNoneText = 7;
constexpr int kTradeText = 22;
constexpr int kGiveText = 43;
constexpr int kTakeText = 44;
constexpr int kPickText = 69;
constexpr int kRateText = 70;
constexpr int kDealText = 71;
constexpr SpriteId kMaxIcon = 59;
constexpr SpriteId kResourcePicture = 1294;

// Resources by row and button column, for the give side; the take side puts resource 0 in the
// third column.
constexpr i32 kGrid[2][3] = {{2, 3, 1}, {6, 5, 4}};

Image16* Target(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

}  // namespace

// Uses whole numbers only: 500 against 200 gives 500 / 200 = 2 taken for 1 given, and 200 against
// 500 gives (200 + 500 - 1) / 200 = 3 given for 1 taken. Equal worths keep the default 1 for 1, as
// do zero or negative ones, which must not reach the divisions.
MarketRate Market::ComputeRate(const Point& worth) {
    MarketRate rate;
    if (worth.x <= 0 || worth.y <= 0) return rate;
    if (worth.y < worth.x) {
        rate.take = worth.x / worth.y;
        rate.give = 1;
    } else if (worth.x < worth.y) {
        rate.take = 1;
        rate.give = (worth.x + worth.y - 1) / worth.x;
    }
    return rate;
}

// A given unit counts for (m + 1) / 20 of its market value, with m held between 1 and kMaxMarkets.
// Between resources of equal value, one marketplace asks 10 for 1 and nine ask 2 for 1. An unset
// selection of -1 gets 1 for 1, so a result alone does not prove a valid pair.
MarketRate Market::RateFor(i32 give, i32 take, i32 markets) {
    if (give < 0 || give >= Resources::kCount || take < 0 || take >= Resources::kCount) return MarketRate();
    const i32 m = markets < 1 ? 1 : (markets > kMaxMarkets ? kMaxMarkets : markets);
    return ComputeRate(Point(kResourceMarketValue[give] * (m + 1), kResourceMarketValue[take] * 20));
}

// ---------------------------------------------------------------------------------------------

MarketResourceButton::MarketResourceButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id,
                                           i32 resource_)
    : Button(root, listener, rect, id, kFlags), resource(resource_) {}

// On a take button first is the yield and second the price: 1 and 10 show as "1 : 10", 2 and 1 as
// "2". Give buttons hold the stock with second at 1, and the test for zero makes an empty stock
// read "0" instead of "0 : 1".
String MarketResourceButton::Label(FontSet::NumberForm form) const {
    if (first == -1 || second == -1) return GameText(kNoneText);
    if (first != 0 && first < second)
        return String::Format(u"%s : %s", FontSet::FormatNumber(first, form), FontSet::FormatNumber(second, form));
    return FontSet::FormatNumber(first, form);
}

void MarketResourceButton::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    DrawBevel(*target, r, DrawStateBits());
    if (selected) target->FillRect(r, 0xFE00, 64);
    // The frame lies one pixel outside the button. Buttons are laid out one pixel apart, so
    // neighbours share that line.
    target->FrameRect(Rect(r.x - 1, r.y - 1, r.width + 2, r.height + 2), 0x0000);
    DrawSpriteCentered(*target, kResourcePicture + static_cast<u32>(resource), Rect(r.x, r.y, r.width, r.height - 13),
                       63);
    TextStyle style{1, 0xC618, 0x0000, 255};
    const Rect line(r.x, r.y + r.height - 13, r.width, 13);
    const String label =
        TheFontSet.FitNumbers(style, line.width - 2, [this](FontSet::NumberForm form) { return Label(form); });
    TheFontSet.DrawLine(style, *target, Point(line.x, line.y), label, line, ALIGN_CENTER);
}

// ---------------------------------------------------------------------------------------------

MarketPanel::MarketPanel(UiRoot* root, World& world, const Rect& rect, i32 id, Size size)
    : View(root, rect, VIEW_PLAIN, id, kFlags), buttonSize(size), world_(world) {
    const i32 W = rect.width;
    const i32 w = size.width;
    const i32 h = size.height;
    // Centres three columns in each half of the panel: at width 310 with buttons 44 wide, 77 - 66
    // = 11 on the left and 11 + 155 = 166 on the right.
    const i32 x0 = W / 4 - 3 * w / 2;
    const i32 rows[3] = {16, 17 + h, 18 + 2 * h};
    for (int side = 0; side < 2; ++side) {
        const i32 left = x0 + side * (W / 2);
        MarketResourceButton** buttons = side == 0 ? giveButtons : takeButtons;
        const i32 firstId = side == 0 ? kFirstGiveId : kFirstTakeId;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                // Stays -1 for a cell without a button. Resource 0 stands alone at the outer edge
                // of the third row, which leaves the middle to the deal text and the slider. Both
                // sides get all kResources buttons, and the update loops rely on that.
                i32 resource = -1;
                if (row < 2)
                    resource = kGrid[row][col];
                else if (col == (side == 0 ? 0 : 2))
                    resource = 0;
                if (resource < 0) continue;
                buttons[resource] = new MarketResourceButton(root, this, Rect(left + col * (w + 1), rows[row], w, h),
                                                             firstId + resource, resource);
                AddChild(buttons[resource]);
            }
    }
    slider = new SkinnedScrollBar(root, this, Rect(W / 2 - 2 * w, 3 * h + 16, 4 * w, 15), kSliderId, ScrollHorizontal);
    maxButton = new RaisedIconButton(root, this, Rect(W / 2 - 55, 3 * h + 36, 50, 15), kMaxIcon, kMaxId, kFlags);
    tradeButton = new TextButton(root, this, Rect(W / 2 + 5, 3 * h + 36, 50, 15), kTradeText, kTradeId, kFlags);
    AddChild(slider);
    AddChild(maxButton);
    AddChild(tradeButton);
    // Has to come last, since it writes to the slider, both push buttons and the take buttons.
    UpdateSlider();
}

Player* MarketPanel::Owner() const { return castle != nullptr ? world_.FindPlayer(castle->Owner()) : nullptr; }

// Also the reset after a trade, called with the same castle. Old choices are unmarked while their
// indices are still known, and cleared before UpdateSlider derives the rates and range from them.
void MarketPanel::SetCastle(Castle* value) {
    castle = value;
    Player* owner = Owner();
    if (owner != nullptr) {
        markets = owner->CountMarketplaces();
        if (markets > Market::kMaxMarkets) markets = Market::kMaxMarkets;
    }
    if (giveSelection >= 0) {
        giveButtons[giveSelection]->selected = 0;
        giveButtons[giveSelection]->dirty = 1;
    }
    if (takeSelection >= 0) {
        takeButtons[takeSelection]->selected = 0;
        takeButtons[takeSelection]->dirty = 1;
    }
    giveSelection = -1;
    takeSelection = -1;
    UpdateStock();
    UpdateSlider();
    dirty = 1;
}

// Without an owner the stock reads 0, which keeps every pair from being valid.
void MarketPanel::UpdateStock() {
    Player* owner = Owner();
    for (i32 r = 0; r < kResources; ++r) {
        giveButtons[r]->first = owner != nullptr ? owner->GetResources()[r] : 0;
        giveButtons[r]->second = 1;
        giveButtons[r]->dirty = 1;
    }
}

void MarketPanel::UpdateRates() {
    for (i32 r = 0; r < kResources; ++r) {
        MarketResourceButton* button = takeButtons[r];
        // With nothing to give, or the same resource on both sides, there is no rate; -1 makes
        // Label show the text for none.
        if (giveSelection < 0 || r == giveSelection) {
            button->first = -1;
            button->second = -1;
        } else {
            const MarketRate rate = Market::RateFor(giveSelection, r, markets);
            button->first = rate.take;
            button->second = rate.give;
        }
        button->dirty = 1;
    }
}

bool MarketPanel::PairValid() const {
    if (giveSelection < 0 || takeSelection < 0 || giveSelection == takeSelection) return false;
    // The stock must cover one whole trade unit: at a price of 10, a stock of 9 is not enough.
    return giveButtons[giveSelection]->first >= SelectedRate().give;
}

void MarketPanel::UpdateSlider() {
    UpdateRates();
    const bool valid = PairValid();
    // Positions count trade units: a stock of 25 at a price of 10 gives a total of 3 with a page
    // of 1, so positions 0 to 2.
    if (valid)
        slider->SetRange(giveButtons[giveSelection]->first / SelectedRate().give + 1, 1);
    else
        slider->SetRange(0, 0);
    slider->SetPos(0);
    slider->enabled = valid ? 1 : 0;
    maxButton->enabled = valid ? 1 : 0;
    tradeButton->enabled = 0;
    slider->dirty = 1;
    maxButton->dirty = 1;
    tradeButton->dirty = 1;
    dirty = 1;
}

// The buttons and the selection must belong to the same side. Unmarking the old choice first lets
// the same button be chosen again and stay marked.
void MarketPanel::Choose(MarketResourceButton** buttons, i32& selection, i32 resource) {
    if (selection >= 0) {
        buttons[selection]->selected = 0;
        buttons[selection]->dirty = 1;
    }
    selection = resource;
    buttons[selection]->selected = 1;
    buttons[selection]->dirty = 1;
    UpdateSlider();
}

void MarketPanel::OnCommand(Control* sender, i32 code, i32 value) {
    (void)code;
    (void)value;
    if (sender == nullptr) return;
    const i32 id = sender->id;
    if (id == kSliderId) {
        tradeButton->enabled = slider->Pos() > 0 ? 1 : 0;
        tradeButton->dirty = 1;
        // The panel draws the deal text itself, so it has to be redrawn when the position changes.
        dirty = 1;
    } else if (id == kMaxId) {
        slider->SetPos(slider->Total() - slider->Page());
        tradeButton->enabled = slider->Pos() > 0 ? 1 : 0;
        tradeButton->dirty = 1;
        slider->dirty = 1;
        dirty = 1;
    } else if (id == kTradeId) {
        Player* owner = Owner();
        const i32 n = slider->Pos();
        if (owner == nullptr || n <= 0 || !PairValid()) return;
        const MarketRate rate = SelectedRate();
        const i64 given = static_cast<i64>(rate.give) * n;
        // The slider's range came from the stock copied to the buttons, so the owner's actual
        // stock is checked before anything is booked.
        if (owner->GetResources()[giveSelection] < given) return;
        owner->AddResource(giveSelection, -given);
        owner->AddResource(takeSelection, static_cast<i64>(rate.take) * n);
        // Must follow both bookings, because it sets the selections they use to -1.
        SetCastle(castle);
    } else if (id >= kFirstGiveId && id < kFirstGiveId + kResources) {
        Choose(giveButtons, giveSelection, id - kFirstGiveId);
    } else if (id >= kFirstTakeId && id < kFirstTakeId + kResources) {
        Choose(takeButtons, takeSelection, id - kFirstTakeId);
    }
}

void MarketPanel::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    const i32 W = r.width;
    const i32 w = buttonSize.width;
    const i32 h = buttonSize.height;
    TextStyle style = BodyTextStyle;
    TheFontSet.DrawLine(style, *target, Point(r.x, r.y), GameText(kGiveText),
                        Rect(r.x + W / 4 - 3 * w / 2, r.y, 3 * w, 16), ALIGN_CENTER);
    style = BodyTextStyle;
    TheFontSet.DrawLine(style, *target, Point(r.x, r.y), GameText(kTakeText),
                        Rect(r.x + 3 * W / 4 - 3 * w / 2, r.y, 3 * w, 16), ALIGN_CENTER);
    const Rect deal(r.x + W / 2 - 2 * w, r.y + 2 * h + 20, 4 * w, h / 2 + 12);
    if (tradeButton->enabled && PairValid()) {
        const i32 used = TheFontSet.DrawWrapped(SmallBodyTextStyle, *target, GameText(kRateText), deal);
        const MarketRate rate = SelectedRate();
        const i32 n = slider->Pos();
        const i64 taken = static_cast<i64>(rate.take) * n;
        const i64 given = static_cast<i64>(rate.give) * n;
        style = HighlightTextStyle;
        // Both amounts are written in the same number form, whichever FitNumbers settles on for
        // the width.
        const String text = TheFontSet.FitNumbers(style, deal.width, [&](FontSet::NumberForm form) {
            return String::Format(GameText(kDealText),
                                  FormatResource(takeSelection, FontSet::FormatNumber(taken, form)),
                                  FormatResource(giveSelection, FontSet::FormatNumber(given, form)));
        });
        TheFontSet.DrawLine(style, *target, Point(deal.x, deal.y + used), text,
                            Rect(deal.x, deal.y + used, deal.width, deal.height - used), ALIGN_CENTER | ALIGN_TOP);
    } else {
        TheFontSet.DrawWrapped(SmallBodyTextStyle, *target, GameText(kPickText), deal);
    }
}

// ---------------------------------------------------------------------------------------------

MarketPage::MarketPage(UiRoot* root, World& world) : CastlePage(root) {
    panel = new MarketPanel(root, world, Rect(5, 5, 310, 200), kPanelId, Size(44, 40));
    AddChild(panel);
}

void MarketPage::SetCastle(Castle* value) {
    // Kept in the page as well, because Refresh passes it in again.
    castle = value;
    panel->SetCastle(value);
    dirty = 1;
}
