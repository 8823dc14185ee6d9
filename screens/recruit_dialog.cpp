/*
 * Sells creatures from a dwelling to an army, paid by the owner of the dwelling's castle.
 * CreateControls works out the largest purchase and gives it to the slider; slider and maximum
 * button both go through SetAmount, which updates OK and has the totals redrawn. Nothing changes
 * hands until OK, where the conditions are tested again before army, stock and treasury are
 * altered. The controls are used without null tests, so CreateControls must run before commands
 * arrive.
 */
#include "screens/recruit_dialog.h"

#include <functional>

#include "engine/gfx/display_texts.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/painters.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "screens/creature_info_dialog.h"
#include "world/army.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "world/dwelling_building.h"
#include "world/game_core.h"
#include "world/player.h"
#include "world/stat_block.h"
#include "world/world.h"

namespace {

String Concat(String a, const String& b) {
    a.Append(b);
    return a;
}

constexpr u32 kFlags = VIEW_VISIBLE | VIEW_ENABLED;
constexpr int kOkText = 3;
constexpr int kCancelText = 4;
constexpr int kAvailableText = 37;
constexpr int kCostEachText = 38;
constexpr int kRecruitText = 39;
constexpr int kTotalCostText = 40;
constexpr int kNoRoomText = 67;
constexpr SpriteId kMaxIcon = 59;

// Gives -1 without a dwelling or castle. The number serves both as the dialog's frame style and to
// find the player who pays.
i32 CastleOwner(const DwellingBuilding* dwelling) {
    const Castle* castle = dwelling != nullptr ? dwelling->GetCastle() : nullptr;
    return castle != nullptr ? castle->Owner() : -1;
}

}  // namespace

RecruitDialog::RecruitDialog(UiRoot* root, World& world, DwellingBuilding* dwelling_, Army* army)
    : Dialog(root, CastleOwner(dwelling_)), dwelling(dwelling_), targetArmy(army), world_(world) {}

// Looked up on each call, so the payer is whoever owns the castle at that moment.
Player* RecruitDialog::Owner() const { return world_.FindPlayer(CastleOwner(dwelling)); }

i32 RecruitDialog::Creature() const { return dwelling != nullptr ? dwelling->Creature() : -1; }

void RecruitDialog::MeasureClient(Size& size) {
    size.width = 220;
    size.height = 130;
}

void RecruitDialog::CreateControls() {
    const Rect c = GetClientRect();
    const i32 e = c.x + c.width / 2;
    const i32 creature = Creature();
    available = dwelling != nullptr ? dwelling->stock : 0;
    // The type is checked before it indexes the creature table; Creature gives -1 when there is no
    // dwelling.
    unitCost = IsCreatureType(creature) ? kCreatureInfo[creature].cost : Resources();
    const Player* owner = Owner();
    const i32 affordable = owner != nullptr ? owner->GetResources().TimesAffordable(unitCost) : 0;
    // The lowest of stock, money and room wins: with 12 in stock, money for 7 and room for 5 the
    // maximum ends at 5. Without an owner it is at most 0.
    maximum = available < affordable ? available : affordable;
    // Creatures past the largest count of the stack they join would be paid for and lost.
    if (targetArmy != nullptr && maximum > targetArmy->CountRoomFor(creature))
        maximum = targetArmy->CountRoomFor(creature);
    if (maximum < 0) maximum = 0;

    picture = new IconButton(root, this, Rect(e - 22, c.y + 20, 44, 56),
                             painter_sprites::kPortraitRight + static_cast<u32>(creature < 0 ? 0 : creature),
                             kPictureId, kFlags);
    slider = new SkinnedScrollBar(root, this, Rect(e - 80, c.y + c.height - 46, 160, 15), kSliderId, ScrollHorizontal);
    // The range counts positions, with 0 among them: a maximum of 5 needs six, 0 to 5.
    slider->SetRange(maximum + 1, 1);
    const i32 line = c.y + c.height - 21;
    maxButton = new RaisedIconButton(root, this, Rect(e - 65, line, 40, 15), kMaxIcon, kMaxId, kFlags);
    okButton = new TextButton(root, this, Rect(e - 20, line, 40, 15), kOkText, DialogOk, kFlags);
    AddChild(picture);
    AddChild(slider);
    AddChild(maxButton);
    AddChild(okButton);
    AddChild(new TextButton(root, this, Rect(e + 25, line, 40, 15), kCancelText, DialogCancel, kFlags));
    maxButton->enabled = maximum != 0 ? 1 : 0;
    // amount starts at 0, so OK stays disabled until something is chosen.
    okButton->SetEnabled(amount != 0);
}

// Changes to amount go through here so that OK and the drawn totals stay in step with it.
void RecruitDialog::SetAmount(i32 value) {
    amount = value;
    okButton->SetEnabled(amount != 0);
    dirty = 1;
}

void RecruitDialog::OnCommand(Control* sender, i32 code, i32 value) {
    (void)value;
    if (sender == nullptr) return;
    // Handled ahead of the tap test, because the slider's commands count whatever their code. The
    // amount comes from its position, not from the value passed.
    if (sender->id == kSliderId) {
        SetAmount(slider->Pos());
        return;
    }
    if (code != NotifyTap) return;
    switch (sender->id) {
        case kMaxId:
            slider->SetPos(maximum);
            slider->dirty = 1;
            // Read back from the slider so that the amount and the position shown agree.
            SetAmount(slider->Pos());
            return;
        case kPictureId: {
            // A local stack with the whole stock as its count. It is declared before the info
            // dialog that points to it, so it is destroyed after it.
            CreatureStack stack(Creature(), available);
            CreatureInfoDialog info(root, frameStyle, &stack, StatBlock(), false);
            info.RunModal();
            return;
        }
        case DialogOk: {
            // The checks all come before the first change, so a refused purchase leaves army,
            // dwelling and treasury as they were and the dialog open.
            if (amount <= 0 || amount > maximum || dwelling == nullptr || targetArmy == nullptr) return;
            if (!targetArmy->HasRoomFor(Creature())) {
                MessageDialog message(root, String(), GameText(kNoRoomText), frameStyle);
                message.RunModal();
                return;
            }
            Player* owner = Owner();
            // maximum dates from CreateControls, so the price is tested again against what the
            // owner has now.
            if (owner == nullptr || owner->GetResources().TimesAffordable(unitCost) < amount) return;
            // The three changes belong together: 5 creatures at 30 of one resource add 5 to the
            // army, take 5 from the stock and 150 from that resource.
            targetArmy->Add(Creature(), amount);
            dwelling->stock -= amount;
            Resources& stock = owner->GetResources();
            for (int r = 0; r < Resources::kCount; ++r) stock[r] -= unitCost[r] * amount;
            EndModal(DialogOk);
            return;
        }
        case DialogCancel: EndModal(DialogCancel); return;
        default: return;
    }
}

namespace {

// The resources without the gap that follows the last one, which a centred line would count.
String CostLine(const i32 amounts[Resources::kCount], FontSet::NumberForm form) {
    String text = FormatResources(amounts, form);
    // The count stops at 0, so an empty or blank text gives an empty line.
    u32 n = text.Length();
    while (n > 0 && text.Chars()[n - 1] == u' ') --n;
    return text.Left(n);
}

}  // namespace

void RecruitDialog::DrawClient(const Rect& client) {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    const i32 creature = Creature();
    const i32 e = client.x + client.width / 2;
    TextStyle style = TitleTextStyle;
    TheFontSet.DrawLine(style, *target, Point(client.x, client.y),
                        String::Format(u"%s %s", GameText(kRecruitText), GameText(CreatureNameText(creature))),
                        Rect(client.x, client.y, client.width, 16), ALIGN_CENTER | ALIGN_TOP);
    Resources total;
    for (int r = 0; r < Resources::kCount; ++r) total[r] = unitCost[r] * amount;
    using Compose = std::function<String(FontSet::NumberForm)>;
    const i32 shown = available, bought = amount;
    // The boxes flank the picture: with the centre at 110 they cover x 10 to 88 and 132 to 210,
    // and the picture fills 88 to 132. Values are functions of the number form so that the fitting
    // can ask for shorter ones. One refers to total, which must therefore outlive the boxes.
    const struct Box {
        i32 x;
        int label1;
        Compose value1;
        int label2;
        Compose value2;
    } boxes[2] = {
        {e - 100, kAvailableText, [shown](FontSet::NumberForm form) { return FontSet::FormatNumber(shown, form); },
         kCostEachText, [this](FontSet::NumberForm form) { return CostLine(unitCost.amount, form); }},
        {e + 22, kRecruitText, [bought](FontSet::NumberForm form) { return FontSet::FormatNumber(bought, form); },
         kTotalCostText, [&total](FontSet::NumberForm form) { return CostLine(total.amount, form); }},
    };
    for (const Box& box : boxes) {
        const Rect inner(box.x + 3, client.y + 20 + 3, 78 - 6, 56 - 6);
        i32 y = inner.y;
        // y is captured by reference, so each call draws at its current value. The steps of 11, 14
        // and 11 put the four lines at 0, 11, 25 and 36 in a box 50 high.
        auto line = [&](const TextStyle& s, const String& text) {
            TextStyle copy = s;
            TheFontSet.DrawLine(copy, *target, Point(inner.x, y), text, Rect(inner.x, y, inner.width, 12),
                                ALIGN_CENTER | ALIGN_TOP);
        };
        // Numbers as large as a stack's count or a treasury take the smaller fonts, then k and M.
        auto number = [&](const Compose& compose) {
            TextStyle fitted = HighlightTextStyle;
            // The text is fitted together with its style, so the line must be drawn with fitted
            // and not with the style it started from.
            const String text = TheFontSet.FitNumbers(fitted, inner.width, compose);
            TheFontSet.DrawLine(fitted, *target, Point(inner.x, y), text, Rect(inner.x, y, inner.width, 12),
                                ALIGN_CENTER | ALIGN_TOP);
        };
        line(SmallBodyTextStyle, Concat(GameText(box.label1), String(u":")));
        y += 11;
        number(box.value1);
        y += 14;
        line(SmallBodyTextStyle, Concat(GameText(box.label2), String(u":")));
        y += 11;
        number(box.value2);
    }
}
