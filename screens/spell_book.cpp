/*
 * Lists a hero's spells by tab and level, shows details of the selected one and decides whether he
 * can cast it now. Fill builds the rows from the hero's spells and the spell table. A selection
 * goes from the list to the panel, which stores it, updates the icon and passes the command to its
 * outer listener; the dialog then sets its cast button. Panel and list both hold the hero, so he
 * is changed through the panel's SetHero. The panel's kindMask starts at 0, which admits no spell,
 * and must be set before the list is refilled.
 */
#include "screens/spell_book.h"

#include "engine/gfx/font_set.h"
#include "screens/widgets/game_painters.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/text_table.h"
#include "engine/ui/icon_tab_bar.h"
#include "engine/ui/picture_message_dialog.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/text_button.h"
#include "engine/ui/ui_root.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/player.h"
#include "combat/combat_spell.h"
#include "world/spell_info.h"
#include "world/stat_block.h"

namespace {

constexpr u16 kSchoolColours[4] = {0x95F8, 0x8F4D, 0xE4F3, 0x84BF};
constexpr u16 kWarningColour = 0xFB00;
constexpr u16 kEffectColour = 0xFFE0;
// One icon per tab. The middle four equal kSchoolIcon plus the school; the sixth is used just by a
// combat book.
constexpr SpriteId kTabIcons[6] = {130, 122, 123, 124, 125, 131};
// Bit s admits school s, so tab 0 takes all four schools and tab 3, with mask 4, takes school 2.
// The tab of used spells has no entry here.
constexpr i32 kTabSchoolMasks[5] = {0xF, 1, 2, 4, 8};
constexpr SpriteId kSpellIcon = 727;
constexpr SpriteId kSchoolIcon = 122;
constexpr SpriteId kSchoolIconDimmed = 126;
// First numbers of text runs to which an index is added: spell 5 has its name at 871 and its
// description at 929.
constexpr u32 kSpellName = 866;
constexpr u32 kSpellDescription = 924;
constexpr u32 kSchoolName = 241;
constexpr u32 kLevelName = 346;

Image16* Target(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

bool IsSpell(i32 spell) { return spell >= 0 && spell < kSpellCount; }

// The mastery stats of the four schools follow each other, so the school number is the offset.
i32 Mastery(const Hero& hero, i32 school) { return hero.GetStat(Stat::SchoolMastery + school); }

// battle serves as a bit number: 0 gives 1, kOverlandSpells, and 1 gives 2, kCombatSpells. The
// range check comes first because the spell indexes the table.
bool Admitted(i32 spell, i32 kindMask) { return IsSpell(spell) && (kindMask & (1 << kSpellInfo[spell].battle)) != 0; }

i32 OwnerColour(const Hero* hero) {
    return hero != nullptr && hero->Owner() != nullptr ? hero->Owner()->ColourId() : -1;
}

}  // namespace

u16 SpellSchoolColour(i32 school) { return school >= 0 && school < 4 ? kSchoolColours[school] : 0xFFFF; }

bool CanCastSpell(const Hero* hero, i32 spell) {
    if (hero == nullptr || !IsSpell(spell)) return false;
    const SpellInfo& info = kSpellInfo[spell];
    // The level test is strict: a level 2 spell needs mastery 3, and mastery 0 does not open even
    // level 0. The cost may use up the last spell point.
    return info.level < Mastery(*hero, info.school) && hero->spellPoints >= info.mana;
}

String SpellRequirementText(i32 spell) {
    if (!IsSpell(spell)) return String();
    const SpellInfo& info = kSpellInfo[spell];
    // Level L opens at skill level L - 1, named 346 + L. Level 0 needs no skill at all; a hero
    // who still cannot cast one lacks even the first skill level, so that is the one named.
    const u32 level = info.level > 0 ? static_cast<u32>(info.level) : 1u;
    return String::Format(TheTextTable.Get(76), TheTextTable.Get(kSchoolName + info.school),
                          TheTextTable.Get(kLevelName + level));
}

// ---------------------------------------------------------------------------------------------

SpellList::SpellList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id)
    : ListBox(root, listener, rect, id) {}

void SpellList::SetHero(Hero* value) {
    hero = value;
    // The old hero's spells must not be drawn against the new hero's mastery and points. The list
    // stays empty until Fill runs.
    spells.Clear();
}

void SpellList::Fill(i32 kindMask, i32 tab) {
    if (hero == nullptr) return;
    const bool used = tab == SpellBookPanel::kUsedSpellsTab;
    const Array<u16>& source = used ? hero->Spells().Used() : hero->Spells().Known();
    // The used-spells tab is 5, one past the mask table, so it is caught before the lookup. It and
    // a tab out of range admit all schools.
    const i32 schools = used || tab < 0 || tab >= SpellBookPanel::kTabCount ? 0xF : kTabSchoolMasks[tab];
    Array<u16> ordered;
    for (u16 spell : source) {
        if (!Admitted(spell, kindMask)) continue;
        if ((schools & (1 << kSpellInfo[spell].school)) == 0) continue;
        // After the last spell whose level is not greater: one level keeps the hero's order.
        u32 at = 0;
        for (u32 i = 0; i < ordered.Count(); ++i)
            if (kSpellInfo[ordered[i]].level <= kSpellInfo[spell].level) at = i + 1;
        // With levels 1, 2, 2, 4 in place, a new level 2 gives at = 3 and lands before the 4. A
        // level below all of them leaves at = 0 and goes first.
        ordered.InsertAt(at, spell);
    }
    spells = ordered;
    // Comes after the rows are replaced: the listener answers the reported selection by looking it
    // up in spells.
    Reset();
}

// -1 when the selection does not fall on a row, as in an emptied list.
i32 SpellList::GetSelectedSpell() const {
    if (selected < 0 || selected >= static_cast<i32>(spells.Count())) return -1;
    return spells[static_cast<u32>(selected)];
}

void SpellList::DrawBackground(const Rect& rect) {
    Image16* target = Target(root);
    if (target == nullptr) return;
    target->Darken75(rect);
    Rect frame = rect;
    // Grown by one pixel so that the border runs around the rows and not over them.
    frame.Inflate(1);
    target->FrameRect(frame, 0x0000);
}

void SpellList::DrawItem(i32 row, bool isSelected, const Rect& rect) {
    Image16* target = Target(root);
    if (target == nullptr || row < 0 || row >= static_cast<i32>(spells.Count())) return;
    const i32 spell = spells[static_cast<u32>(row)];
    const SpellInfo& info = kSpellInfo[spell];
    Rect r = rect;
    if (isSelected) {
        const Size tile = TheSpriteStore.GetSize(painter_sprites::kFaceTile);
        TheSpriteStore.Tile(painter_sprites::kFaceTile, *target, Rect(0, 0, tile.width, tile.height), r);
        DrawBevel(*target, r, 0);
    }
    r.Shrink(2);
    TextStyle style{0, SpellSchoolColour(info.school), 0x0000, 255};
    SpriteId icon = kSchoolIcon + info.school;
    // The same two tests as CanCastSpell, turned round, so the two must change together. Too
    // little mastery dims both icon and text; too few spell points fade just the text. Without a
    // hero the row is drawn at full strength.
    if (hero != nullptr && info.level >= Mastery(*hero, info.school)) {
        icon = kSchoolIconDimmed + info.school;
        style.alpha = 128;
    } else if (hero != nullptr && hero->spellPoints < info.mana) {
        style.alpha = 128;
    }
    TheSpriteStore.Draw(icon, *target, r.x, r.y);
    String text = TheTextTable.Get(kSpellName + static_cast<u32>(spell));
    text.AppendFormat(u" (%d)", static_cast<i32>(info.mana));
    TheFontSet.DrawLine(style, *target, Point(r.x + 12, r.y), text, Rect(r.x + 12, r.y, r.width - 12, r.height),
                        ALIGN_LEFT);
}

// ---------------------------------------------------------------------------------------------

SpellIconButton::SpellIconButton(UiRoot* root, const Rect& rect, i32 id)
    : Button(root, nullptr, rect, id, VIEW_ENABLED) {
    // The button is its own listener, so a tap arrives in its OnCommand without passing through
    // the panel. It starts invisible; the panel shows it once a spell is selected.
    listener = this;
}

void SpellIconButton::Draw() {
    Image16* target = Target(root);
    if (target == nullptr || spell == -1) return;
    DrawIconButton(*target, GetScreenRect(), DrawStateBits(), kSpellIcon + static_cast<u32>(spell));
}

void SpellIconButton::OnCommand(Control* sender, i32 code, i32 value) {
    (void)sender;
    (void)value;
    // The spell is checked because the text and sprite numbers below are computed from it.
    if (code != NotifyTap || !IsSpell(spell)) return;
    const u32 s = static_cast<u32>(spell);
    PictureMessageDialog dialog(root, TheTextTable.Get(kSpellName + s), TheTextTable.Get(kSpellDescription + s),
                                kSpellIcon + s, frameColour);
    dialog.RunModal();
}

// ---------------------------------------------------------------------------------------------

SpellBookPanel::SpellBookPanel(UiRoot* root, const GameDatabase& db, CommandListener* outer, const Rect& rect,
                               i32 panelId, Hero* heroShown, bool combatBook)
    : View(root, rect, VIEW_PLAIN, panelId, VIEW_VISIBLE | VIEW_ENABLED),
      database(db),
      hero(heroShown),
      outerListener(outer),
      combat(combatBook) {
    const i32 w = rect.width;
    const i32 h = rect.height;
    const i32 n = combat ? kTabCount + 1 : kTabCount;
    // The list side takes half the width but at least 140 pixels, cut to whole tabs. A panel 270
    // wide with six tabs gives t = 23 and listWidth = 122; the gap of 1 and the scroll bar of 15
    // then end at 138, level with the tab bar.
    const i32 left = w / 2 > 140 ? w / 2 : 140;
    const i32 t = left / n;
    const i32 listWidth = n * t - 16;

    scrollBar = new SkinnedScrollBar(root, nullptr, Rect(listWidth + 1, 0, 15, h - 16), panelId + 1, 0);
    AddChild(scrollBar);
    // The list carries the panel's own id, so an outer listener receives its commands as if the
    // panel had sent them. The tab bar, at panelId + 10, is told apart by its id.
    list = new SpellList(root, this, Rect(0, 0, listWidth, h - 16), panelId);
    AddChild(list);
    list->AttachScrollBar(scrollBar);
    // The rows are not filled here, since kindMask is still 0. The owner sets it and then calls
    // RefillList.
    list->SetHero(hero);

    tabBar = new IconTabBar(root, this, Rect(0, h - 15, n * t, 15), n, panelId + 10);
    for (i32 i = 0; i < n; ++i) tabBar->AddIcon(kTabIcons[i]);
    i32 tab = hero != nullptr ? hero->spellBookTab : 0;
    // The hero may have left a combat book on tab 5, which a book of five tabs does not have; such
    // a value falls back to the first tab.
    if (tab < 0 || tab >= n) tab = 0;
    tabBar->selectedTab = tab;
    AddChild(tabBar);

    const i32 x0 = listWidth + 21;
    // Centred in the space to the right of the list: with w = 270 and x0 = 143 the icon starts at
    // 181.
    iconButton = new SpellIconButton(root, Rect(x0 + (w - x0) / 2 - 25, 18, 50, 36), panelId + 20);
    iconButton->frameColour = OwnerColour(hero);
    AddChild(iconButton);
}

void SpellBookPanel::SetHero(Hero* value) {
    hero = value;
    list->SetHero(value);
    iconButton->frameColour = OwnerColour(value);
    i32 tab = value != nullptr ? value->spellBookTab : 0;
    if (tab < 0 || tab >= tabBar->tabCount) tab = 0;
    tabBar->selectedTab = tab;
    tabBar->dirty = 1;
    // Last, because Fill reads both the list's hero and the selected tab set above.
    RefillList();
}

void SpellBookPanel::RefillList() { list->Fill(kindMask, tabBar->selectedTab); }

void SpellBookPanel::SelectPrevious() { list->SelectPrev(); }
void SpellBookPanel::SelectNext() { list->SelectNext(); }

void SpellBookPanel::OnCommand(Control* sender, i32 code, i32 value) {
    if (sender == nullptr) return;
    if (sender->id == id && (code == NotifySelectionChanged || code == NotifyItemActivated)) {
        // Stored before the command is passed on: the outer listener asks the panel for the
        // selected spell while handling it.
        selectedSpell = list->GetSelectedSpell();
        iconButton->spell = selectedSpell;
        iconButton->visible = selectedSpell != -1 ? 1 : 0;
        iconButton->dirty = 1;
        dirty = 1;
        if (outerListener != nullptr) outerListener->OnCommand(sender, code, value);
        return;
    }
    if (sender->id == id + 10) {
        // Remembered in the hero, so that the next book opened for him starts on this tab.
        if (hero != nullptr) hero->spellBookTab = tabBar->selectedTab;
        // Selects the first row of the new tab, and that report comes back through the branch
        // above, which updates the icon and the outer listener.
        RefillList();
        dirty = 1;
    }
}

void SpellBookPanel::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect p = GetScreenRect();
    Rect tabs = tabBar->GetScreenRect();
    tabs.Inflate(1);
    target->FrameRect(tabs, 0x0000);

    const i32 right = tabBar->x + tabBar->width - 1;
    // The pane begins 5 pixels after the tab bar's last column, and its frame reaches one pixel
    // beyond the panel at the top, right and bottom.
    Rect pane(p.x + right + 5, p.y - 1, p.width - right - 4, p.height + 2);
    target->FrameRect(pane, 0x0000);
    Rect inside = pane;
    inside.Shrink(1);
    target->Darken75(inside);
    pane.Shrink(3);

    const i32 s = selectedSpell;
    if (!IsSpell(s)) {
        TheFontSet.DrawWrapped(TextStyle{0, kWarningColour, 0x0000, 255}, *target, TheTextTable.Get(81), pane);
        return;
    }
    const SpellInfo& info = kSpellInfo[s];
    const u16 colour = SpellSchoolColour(info.school);
    TextStyle name{1, colour, 0x0000, 255};
    TheFontSet.DrawLine(name, *target, Point(pane.x, pane.y), TheTextTable.Get(kSpellName + static_cast<u32>(s)), pane,
                        ALIGN_TOP);
    // Leaves room for the name and for the icon button, a child control that draws itself.
    i32 y = pane.y + 57;
    if (hero != nullptr) DrawSpellLevelPips(*target, Rect(pane.x, y, pane.width, 12), s, *hero);
    y += 12;
    TextStyle cost{0, colour, 0x0000, 255};
    String costText = TheTextTable.Get(15);
    costText.AppendFormat(u" %d", static_cast<i32>(info.mana));
    TheFontSet.DrawLine(cost, *target, Point(pane.x, y), costText, Rect(pane.x, y, pane.width, 12), ALIGN_TOP);
    y += 20;
    if (hero == nullptr) return;
    // The height left under the cost line: y is now 89 below the top of the pane, so 89 is taken
    // from its height.
    const Rect rest(pane.x, y, pane.width, pane.y + pane.height - y);
    // Just one obstacle is named, and missing mastery comes before missing spell points. The
    // effect is described when neither stands in the way.
    if (info.level >= Mastery(*hero, info.school)) {
        TheFontSet.DrawWrapped(TextStyle{0, kWarningColour, 0x0000, 255}, *target, SpellRequirementText(s), rest);
    } else if (hero->spellPoints >= info.mana) {
        String effect;
        // When the database gives no CombatSpell for this number, effect stays empty and the rest
        // of the pane is left blank.
        if (CombatSpell* spell = ObjectAs<CombatSpell>(database.SpellAt(static_cast<u32>(s))))
            spell->Describe(effect, hero);
        if (effect.Length() != 0)
            TheFontSet.DrawWrapped(TextStyle{0, kEffectColour, 0x0000, 255}, *target, effect, rest);
    } else {
        TheFontSet.DrawWrapped(TextStyle{0, kWarningColour, 0x0000, 255}, *target, TheTextTable.Get(75), rest);
    }
}

// ---------------------------------------------------------------------------------------------

SpellBookDialog::SpellBookDialog(UiRoot* root, const GameDatabase& database, Hero* hero, i32 mode)
    : Dialog(root, OwnerColour(hero)), database_(database), hero_(hero), mode_(mode) {}

void SpellBookDialog::CreateControls() {
    const Rect c = GetClientRect();
    // Made before the list is filled, because OnCommand sets this button's state when the first
    // selection is reported.
    cast_ =
        new TextButton(root, this, Rect(c.x + c.width / 2 - 62, c.y + c.height - 16, 60, 15), 9u, kCast, VIEW_VISIBLE);
    panel_ = new SpellBookPanel(root, database_, this, Rect(c.x + 5, c.y + 30, c.width - 10, c.height - 59), kPanelId,
                                hero_, mode_ == kBattle);
    AddChild(panel_);
    AddChild(cast_);
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 + 3, c.y + c.height - 16, 60, 15), 4u, DialogCancel,
                            VIEW_VISIBLE | VIEW_ENABLED));
    // The mode doubles as the kind mask: kAdventure equals kOverlandSpells and kBattle equals
    // kCombatSpells.
    panel_->kindMask = mode_;
    // Done once panel_ and cast_ are both set, so the first selection reported already gives the
    // cast button its proper state.
    panel_->RefillList();
}

i32 SpellBookDialog::GetSelectedSpell() const { return panel_ != nullptr ? panel_->selectedSpell : -1; }

bool SpellBookDialog::CanCastSelected() const { return CanCastSpell(hero_, GetSelectedSpell()); }

// True marks the key as used. Moving the selection sends the same commands as picking a row, so
// the cast button follows.
bool SpellBookDialog::OnKeyDown(HardwareButton button) {
    if (panel_ == nullptr) return false;
    if (button == BTN_UP) {
        panel_->SelectPrevious();
        return true;
    }
    if (button == BTN_DOWN) {
        panel_->SelectNext();
        return true;
    }
    return false;
}

void SpellBookDialog::OnCommand(Control* sender, i32 code, i32 value) {
    (void)value;
    if (sender == nullptr) return;
    if (panel_ != nullptr && sender->id == kPanelId) {
        if (cast_ != nullptr) {
            // Refreshed on each command from the panel, since another spell may have another
            // level, school or cost.
            cast_->SetEnabled(CanCastSelected());
            cast_->dirty = 1;
        }
        // Activating a spell the hero cannot cast leaves the dialog open, with the reason shown in
        // the pane.
        if (code == NotifyItemActivated && CanCastSelected()) EndModal(kCast);
        return;
    }
    // The button's id becomes the modal result: 2 for cast, DialogCancel for the other. The spell
    // is not checked again here; that rests on the cast button being enabled only for a castable
    // one.
    if (code == NotifyTap) EndModal(sender->id);
}

void SpellBookDialog::DrawClient(const Rect& client) {
    Image16* target = Target(root);
    if (target == nullptr || hero_ == nullptr) return;
    const String heroLine = String::Format(u"#S0#FEEE%s#S2#FAFF %s #S0#FEEE%s %d",
                                           TheTextTable.Get(static_cast<u32>(HeroClassNameText(hero_->GetClass()))),
                                           hero_->GetName(), TheTextTable.Get(235), static_cast<i32>(hero_->level));
    TheFontSet.DrawLineDefault(*target, Point(client.x, client.y), heroLine, client, ALIGN_TOP);
    const String manaLine =
        String::Format(u"#FC83%s: #FFB5%d / %d", TheTextTable.Get(41), hero_->spellPoints, hero_->MaxSpellPoints());
    // The second line starts 13 pixels lower, and the height shrinks by as much to keep the bottom
    // edge in place.
    const Rect below(client.x, client.y + 13, client.width, client.height - 13);
    TheFontSet.DrawLineDefault(*target, Point(below.x, below.y), manaLine, below, ALIGN_TOP);
}
