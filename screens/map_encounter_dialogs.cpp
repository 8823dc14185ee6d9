/*
 * Builds modal dialogs that move troops between two armies, ask whether to attack, or show an
 * item's message. Each sizes its client in MeasureClient or through its base class, and
 * CreateControls and DrawClient place controls and text by offsets that must fit that size. The
 * two troop dialogs pair ArmyStrip controls working on the armies they are given, so their OK
 * handler only ends the modal loop.
 */
#include "screens/map_encounter_dialogs.h"

#include "engine/gfx/display_texts.h"
#include "engine/gfx/font_set.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "screens/army_strip.h"
#include "world/creature_info.h"
#include "screens/game_shell.h"
#include "world/hero.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/player.h"

namespace {

// Indices passed to GameText. An item's kind is added to kItemNames, so kind 4 reads text 363.
enum : int {
    kOkText = 3,
    kYesText = 5,
    kNoText = 6,
    kGarrisonTitle = 42,
    kGuardedText = 46,
    kAttackQuestion = 47,
    kJoinTitle = 60,
    kItemNames = 359,
};

constexpr SpriteId kSplitIcon = 60;

// The owner's colour chooses the dialog frame; -1 stands for no hero or a hero without an owner.
i32 FrameOf(const Hero* hero) { return hero && hero->Owner() ? hero->Owner()->ColourId() : -1; }
Image16* TargetOf(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

// Leaves one pixel free below the button: in a client 112 high it covers rows 96 to 110, so other
// content must end above row 96.
void AddOk(Dialog* dialog, const Rect& c) {
    dialog->AddChild(new TextButton(dialog->root, dialog, Rect(c.x + c.width / 2 - 20, c.y + c.height - 16, 40, 15),
                                    kOkText, DialogOk, VIEW_VISIBLE | VIEW_ENABLED));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

JoinCreaturesDialog::JoinCreaturesDialog(UiRoot* root, Hero* joiner, const CreatureStack& stack)
    : Dialog(root, FrameOf(joiner)),
      hero(joiner),
      title(String::Format(GameText(kJoinTitle), GameText(CreatureNameText(stack.creature)))) {
    // The stack goes into the first slot of an army the dialog owns, because a strip works on an
    // Army; the caller's stack is only read.
    joining.SetSlot(0, stack.creature, stack.count);
}

void JoinCreaturesDialog::MeasureClient(Size& size) {
    size.width = 282;
    size.height = 117;
}

// The toggle is made first because both strips take it, and the strips are linked once both exist.
// Rows 35 high at offsets 20 and 56 end at 91, level with the toggle, which is 71 high from 20.
void JoinCreaturesDialog::CreateControls() {
    const Rect c = GetClientRect();
    ToggleButton* toggle = new ToggleButton(root, this, Rect(c.x + 257, c.y + 20, 20, 71), kSplitIcon, 100,
                                            VIEW_VISIBLE | VIEW_ENABLED, false);
    AddChild(toggle);
    joiningStrip = new ArmyStrip(root, this, Point(c.x + 5, c.y + 20), toggle, Size(35, 35), 101);
    joiningStrip->SetArmy(&joining, nullptr, true);
    heroStrip = new ArmyStrip(root, this, Point(c.x + 5, c.y + 56), toggle, Size(35, 35), 102);
    // The strip gets the address of the hero's own army, not a copy, so nothing has to be written
    // back on OK. Without a hero it gets null.
    heroStrip->SetArmy(hero ? &hero->GetArmy() : nullptr, hero, false);
    joiningStrip->JoinGroup(heroStrip);
    heroStrip->JoinGroup(joiningStrip);
    AddChild(joiningStrip);
    AddChild(heroStrip);
    AddOk(this, c);
}

void JoinCreaturesDialog::DrawClient(const Rect& client) {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    TextStyle style = HighlightTextStyle;
    TheFontSet.DrawLine(style, *target, Point(client.x, client.y), title, Rect(client.x, client.y, client.width, 15),
                        ALIGN_CENTER);
}

void JoinCreaturesDialog::OnCommand(Control* sender, i32 code, i32) {
    if (sender != nullptr && sender->id == DialogOk && code == NotifyTap) EndModal(DialogOk);
}

// ---------------------------------------------------------------------------------------------

GuardedSiteDialog::GuardedSiteDialog(UiRoot* root, const String& name, const CreatureStack* slots, i32 frameStyle,
                                     i32 style)
    : Dialog(root, frameStyle), siteName(name), guards(slots), countStyle(style) {}

// Must add up the same parts as DrawClient: texts wrapped at 140, which is 150 less 5 on each
// side, and 10 for each occupied slot. The closing 45 covers the gaps of 5, 10 and 5 plus 25 for
// the buttons, which start 16 above the bottom and so leave 9 below the question.
void GuardedSiteDialog::MeasureClient(Size& size) {
    size.width = 150;
    i32 h = TheFontSet.MeasureWrapped(siteName, 140, TitleTextStyle).height;
    h += TheFontSet.MeasureWrapped(String::Format(GameText(kGuardedText), siteName), 140, SmallHighlightTextStyle)
             .height;
    // A null pointer gives a list without rows. The array is not copied, so the caller must keep
    // it alive, with Army::kSlots entries, while the dialog is in use.
    for (i32 i = 0; guards != nullptr && i < Army::kSlots; ++i)
        if (!guards[i].IsEmpty()) h += 10;
    h += TheFontSet.MeasureWrapped(GameText(kAttackQuestion), 140, HighlightTextStyle).height;
    size.height = h + 45;
}

void GuardedSiteDialog::DrawClient(const Rect& client) {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    const i32 x = client.x + 5, w = client.width - 10;
    const i32 bottom = client.y + client.height;
    i32 y = client.y;
    // Each block's drawn height moves y on, so a name that wraps pushes everything below it down.
    y += TheFontSet.DrawWrapped(TitleTextStyle, *target, siteName, Rect(x, y, w, bottom - y));
    y += 5;
    y += TheFontSet.DrawWrapped(SmallHighlightTextStyle, *target, String::Format(GameText(kGuardedText), siteName),
                                Rect(x, y, w, bottom - y));
    y += 10;
    for (i32 i = 0; guards != nullptr && i < Army::kSlots; ++i) {
        if (guards[i].IsEmpty()) continue;
        TextStyle style = SmallBodyTextStyle;
        TheFontSet.DrawLine(style, *target, Point(x, y),
                            FormatCreatureLabel(guards[i].creature, guards[i].count, countStyle), Rect(x, y, w, 10),
                            ALIGN_TOP);
        y += 10;
    }
    y += 5;
    TheFontSet.DrawWrapped(HighlightTextStyle, *target, GameText(kAttackQuestion), Rect(x, y, w, bottom - y));
}

void GuardedSiteDialog::CreateControls() {
    const Rect c = GetClientRect();
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 - 45, c.y + c.height - 16, 40, 15), kYesText, DialogYes,
                            VIEW_VISIBLE | VIEW_ENABLED));
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 + 5, c.y + c.height - 16, 40, 15), kNoText, DialogNo,
                            VIEW_VISIBLE | VIEW_ENABLED));
}

// The result is the tapped button's own id, so another control sending taps here would end the
// dialog too.
void GuardedSiteDialog::OnCommand(Control* sender, i32 code, i32) {
    if (sender != nullptr && code == NotifyTap) EndModal(sender->id);
}

// ---------------------------------------------------------------------------------------------

GarrisonDialog::GarrisonDialog(UiRoot* root, Hero* visitor, OwnCnst* site)
    : Dialog(root, FrameOf(visitor)), hero(visitor), construction(site) {}

void GarrisonDialog::MeasureClient(Size& size) {
    size.width = 280;
    size.height = 112;
}

// Arranged as in JoinCreaturesDialog, but with rows 34 high: offsets 20 and 55 end at 89, level
// with the toggle.
void GarrisonDialog::CreateControls() {
    const Rect c = GetClientRect();
    splitToggle = new ToggleButton(root, this, Rect(c.x + 257, c.y + 20, 18, 69), kSplitIcon, 103,
                                   VIEW_VISIBLE | VIEW_ENABLED, false);
    AddChild(splitToggle);
    guardStrip = new ArmyStrip(root, this, Point(c.x + 5, c.y + 20), splitToggle, Size(35, 34), 101);
    guardStrip->SetArmy(construction ? &construction->Guards() : nullptr, nullptr, true);
    heroStrip = new ArmyStrip(root, this, Point(c.x + 5, c.y + 55), splitToggle, Size(35, 34), 102);
    heroStrip->SetArmy(hero ? &hero->GetArmy() : nullptr, hero, false);
    guardStrip->JoinGroup(heroStrip);
    heroStrip->JoinGroup(guardStrip);
    AddChild(guardStrip);
    AddChild(heroStrip);
    AddOk(this, c);
}

void GarrisonDialog::DrawClient(const Rect& client) {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    TextStyle style = TitleTextStyle;
    TheFontSet.DrawLine(style, *target, Point(client.x, client.y), GameText(kGarrisonTitle),
                        Rect(client.x, client.y, client.width, 15), ALIGN_CENTER);
}

void GarrisonDialog::OnCommand(Control* sender, i32, i32) {
    if (sender != nullptr && sender->id == DialogOk) EndModal(DialogOk);
}

// ---------------------------------------------------------------------------------------------

MapItemMessageDialog::MapItemMessageDialog(UiRoot* root, Hero* owner, MapItem* shown)
    : MessageDialog(root, GameText(kItemNames + (shown ? shown->kind : 0)), shown ? shown->message : String(),
                    FrameOf(owner)),
      item(shown),
      hero(owner) {}
