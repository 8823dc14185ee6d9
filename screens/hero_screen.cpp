/*
 * Shows one hero on a fixed 320 x 240 layout: name bar on top, portrait with four stats at the
 * left, toolbar at the bottom and one of four pages in between. HeroScreen::SetHero passes the
 * hero to these parts, which read his values when they draw. Buttons report by id to the screen or
 * to their page, while SelectPage shows one page and hides the last. Tab index, page index and the
 * order of the pages array have to stay the same.
 */
#include "screens/hero_screen.h"

#include <algorithm>

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "screens/widgets/hero_button.h"
#include "screens/widgets/hero_popup_list.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/icon_tab_bar.h"
#include "engine/ui/picture_message_dialog.h"
#include "engine/ui/popup.h"
#include "engine/ui/question_dialog.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "screens/army_strip.h"
#include "screens/hero_info_dialogs.h"
#include "screens/spell_book.h"
#include "screens/game_shell.h"
#include "world/hero.h"
#include "world/player.h"
#include "world/stat_block.h"

namespace {

enum : int {
    kStatNames = 213,
    kLevelWord = 235,
    kSkillNames = 237,
    kExperienceText = 63,
    kLevelNames = 347,
    kClassNames = 455,
    kSkillIcons = 684,
};
enum : SpriteId {
    kExperiencePicture = 107,
    kSpellPointsPicture = 104,
    kMovementPicture = 105,
    kMoraleGood = 98,
    kMoraleNeutral = 99,
    kMoraleBad = 100,
    kLuckGood = 101,
    kLuckNeutral = 102,
    kLuckBad = 103,
    kSplitIcon = 60,
    kDismissIcon = 51,
    kCloseIcon = 58,
    kPreviousIcon = 64,
    kNextIcon = 63,
    kPaperDoll = 115,
    kDollShade = 116,
    kDollDeepShade = 117,
};
constexpr u32 kFlags = VIEW_VISIBLE | VIEW_ENABLED;
constexpr i32 kToolbarId = 65586;
constexpr i32 kPanelId = 65587;

Image16* TargetOf(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

i32 OwnerColour(const Hero* hero) {
    return hero != nullptr && hero->Owner() != nullptr ? hero->Owner()->ColourId() : -1;
}

// Draws the sprite so its picture's top-left is at the point.
void DrawAt(Image16& target, SpriteId sprite, i32 left, i32 top) {
    const Point anchor = TheSpriteStore.GetAnchor(sprite);
    TheSpriteStore.Draw(sprite, target, left - anchor.x, top - anchor.y);
}

// n copies of the picture 6 pixels apart, the group centred in the rectangle.
void DrawPictureGroup(Image16& target, SpriteId sprite, i32 n, const Rect& r) {
    const Size size = TheSpriteStore.GetSize(sprite);
    const Point anchor = TheSpriteStore.GetAnchor(sprite);
    // The last picture counts in full, the ones before it by 6 pixels: three of width 20 take 32,
    // so in a tile 52 wide they start 10 from the left.
    const i32 groupWidth = size.width + 6 * (n - 1);
    const i32 left = r.x + (r.width - groupWidth) / 2;
    const i32 top = r.y + (r.height - size.height) / 2;
    for (i32 i = 0; i < n; ++i) TheSpriteStore.Draw(sprite, target, left + 6 * i - anchor.x, top - anchor.y);
}

// Takes the low byte as a signed number: 2 stays 2, 255 becomes -1 and 254 becomes -2. Morale and
// luck need it to tell bad from good by the sign.
i32 SignedByte(i32 value) { return static_cast<i8>(static_cast<u8>(value & 0xFF)); }

struct SlotPlace {
    i32 x, y, type;
};
// The paper doll's positions of the fourteen equipment slots, relative to the doll.
constexpr SlotPlace kSlotPlaces[HeroArtifactsPage::kSlots] = {
    {74, -2, 0},   {74, 29, 1},  {74, 60, 2},  {-6, 23, 4}, {109, 91, 4}, {-6, 54, 5},  {142, 91, 5},
    {109, 122, 3}, {76, 125, 6}, {76, 162, 7}, {27, 65, 8}, {27, 96, 8},  {27, 127, 8}, {27, 158, 8},
};

}  // namespace

String HeroTitleLine(const Hero* hero, i32 width) {
    if (hero == nullptr) return String();
    auto line = [hero](const String& name) {
        return String::Format(u"#S0#FEEE%s#S2#FAFF %s #S0#FEEE%s %d", GameText(kClassNames + hero->GetClass()), name,
                              GameText(kLevelWord), hero->level);
    };
    // A name from a map or a save may be of any length: it gives way, the class and level stay.
    TextStyle style = TheFontSet.DefaultStyle();
    // The line without a name shows how much the class and level take. If that is 100 of 252
    // pixels, the name is cut to 252 - 100 + 2 = 154.
    const i32 rest = TheFontSet.MeasureLine(style, line(String())).width;
    TextStyle nameStyle = TheFontSet.DefaultStyle();
    // The name is printed in font 2 by the #S2 code above, so it has to be measured in that font.
    nameStyle.font = 2;
    return line(TheFontSet.Ellipsize(hero->GetName(), nameStyle, width - rest + 2));
}

// ---------------------------------------------------------------------------------------------

HeroScreenPage::HeroScreenPage(UiRoot* root) : View(root, Rect(kX, kY, kWidth, kHeight), VIEW_PLAIN, 0, VIEW_ENABLED) {}

void HeroScreenPage::Draw() {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, r);
    target->Darken75(r);
}

// ---------------------------------------------------------------------------------------------

HeroStatTile::HeroStatTile(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id)
    : Button(root, listener, rect, id, kFlags) {}

// Draws the bevel with or without a hero, but returns true only with both a back buffer and a
// hero. The Draw methods of the tiles stop on false, and after true they use both without testing
// again.
bool HeroStatTile::DrawFrame() {
    Image16* target = TargetOf(root);
    if (target == nullptr) return false;
    DrawBevel(*target, GetScreenRect(), state & DRAW_PRESSED);
    return hero != nullptr;
}

namespace {
// No border ring: the box is black already, and the 8-row box has no room for a ring under the
// digits, which would cut the outline.
constexpr TextStyle kValueStyle{0, 0xFFE0, kTransparentKey, 255};
// The inside of a tile's value box.
constexpr i32 kValueWidth = 31;
}  // namespace

void HeroStatTile::DrawValueTile(SpriteId picture, i32 lift, i64 value) {
    DrawValueTile(picture, lift, value, false, 0);
}

void HeroStatTile::DrawValueTile(SpriteId picture, i32 lift, i64 value, i64 maximum) {
    DrawValueTile(picture, lift, value, true, maximum);
}

// Draws the picture raised by lift and, near the bottom of the tile, a black box with the number.
// It is to be called after DrawFrame has returned true, as the target is used without a test.
void HeroStatTile::DrawValueTile(SpriteId picture, i32 lift, i64 value, bool pair, i64 maximum) {
    Image16& target = *TargetOf(root);
    const Rect r = GetScreenRect();
    DrawSpriteCentered(target, picture, Rect(r.x, r.y - lift, r.width, r.height), 63);
    // The value box widens for a value too wide for it, up to the tile's bevel; a pair too wide
    // even there shows the value alone.
    TextStyle style = kValueStyle;
    const i32 room = r.width - 4;
    // Returns the function that writes the text in the number form FitNumbers asks for. The flag
    // is captured by value because it is a parameter of the outer lambda and is gone when the
    // inner one is called.
    auto compose = [&](bool both) {
        return [&, both](FontSet::NumberForm form) {
            if (!both) return FontSet::FormatNumber(value, form);
            return String::Format(u"%s/%s", FontSet::FormatNumber(value, form), FontSet::FormatNumber(maximum, form));
        };
    };
    String text = TheFontSet.FitNumbers(style, room, compose(pair));
    TextStyle measured = style;
    i32 width = TheFontSet.MeasureLine(measured, text).width - 2;
    if (width > room) {
        // The first fit may have changed the font, so the fit of the value alone starts from the
        // full style.
        style = kValueStyle;
        text = TheFontSet.FitNumbers(style, room, compose(false));
        measured = style;
        width = TheFontSet.MeasureLine(measured, text).width - 2;
    }
    const i32 inside = std::max(kValueWidth, std::min(width, room));
    // Half of the extra width goes to the left. In a tile of 53, a text up to 31 wide gives a box
    // of 33 starting at 26 - 16 = 10; a text of 40 gives a box of 42 starting at 10 - 5 = 5.
    Rect box(r.x + r.width / 2 - 16 - (inside - kValueWidth + 1) / 2, r.y + r.height - 12, inside + 2, 10);
    target.FrameRect(box, 0xC404, 255);
    box.Shrink(1);
    target.FillRect(box, 0x0000, 255);
    TheFontSet.DrawLine(style, target, Point(box.x, box.y), text, box, ALIGN_CENTER);
}

void HeroExperienceTile::Draw() {
    if (!DrawFrame()) return;
    DrawValueTile(kExperiencePicture, 2, hero->experience);
}

void HeroSpellPointsTile::Draw() {
    if (!DrawFrame()) return;
    DrawValueTile(kSpellPointsPicture, 5, hero->spellPoints, hero->MaxSpellPoints());
}

void HeroMovementTile::Draw() {
    if (!DrawFrame()) return;
    DrawValueTile(kMovementPicture, 1, hero->movementPoints, hero->MaxMovement());
}

void HeroMoraleTile::Draw() {
    if (!DrawFrame()) return;
    const i32 m = SignedByte(hero->GetStat(Stat::Morale));
    const Rect r = GetScreenRect();
    if (m == 0) {
        DrawPictureGroup(*TargetOf(root), kMoraleNeutral, 1, r);
    } else {
        // The size of the morale sets the number of pictures, up to three: -2 shows two bad ones,
        // 5 three good ones.
        const i32 n = m > 0 ? m : -m;
        DrawPictureGroup(*TargetOf(root), m > 0 ? kMoraleGood : kMoraleBad, n < 3 ? n : 3, r);
    }
}

void HeroLuckTile::Draw() {
    if (!DrawFrame()) return;
    const i32 l = SignedByte(hero->GetStat(Stat::Luck));
    const Rect r = GetScreenRect();
    // Unlike morale, bad luck shows one picture whatever its size: 2 gives two good ones, -3 a
    // single bad one.
    if (l > 0)
        DrawPictureGroup(*TargetOf(root), kLuckGood, l < 3 ? l : 3, r);
    else
        DrawPictureGroup(*TargetOf(root), l == 0 ? kLuckNeutral : kLuckBad, 1, r);
}

// ---------------------------------------------------------------------------------------------

HeroSkillSlot::HeroSkillSlot(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id)
    : Button(root, listener, rect, id, kFlags) {}

void HeroSkillSlot::Draw() {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    DrawBevel(*target, r, state & DRAW_PRESSED);
    if (skill == nullptr) {
        target->FillRect(r, 0x0000, 32);
        return;
    }
    DrawSpriteCentered(*target, static_cast<SpriteId>(kSkillIcons + skill->skill), Rect(r.x, r.y, r.height, r.height),
                       63);
    TextStyle name{1, 0xFEE8, 0, 255};
    TheFontSet.DrawLine(name, *target, Point(r.x + r.height, r.y + 3), GameText(kSkillNames + skill->skill));
    TextStyle level{0, 0xC618, 0, 255};
    // Below the name's descenders, whose tails it would otherwise cover.
    TheFontSet.DrawLine(level, *target, Point(r.x + r.height, r.y + 15), GameText(kLevelNames + skill->level));
}

// ---------------------------------------------------------------------------------------------

HeroSkillsPage::HeroSkillsPage(UiRoot* root) : HeroScreenPage(root) {
    // Tiles and skill slots report to this page, not to the screen. The five widths come to 3 * 53
    // + 2 * 52 = 263.
    tiles[0] = new HeroExperienceTile(root, this, Rect(0, 0, 53, 36), 120);
    tiles[1] = new HeroSpellPointsTile(root, this, Rect(53, 0, 53, 36), 121);
    tiles[2] = new HeroMovementTile(root, this, Rect(106, 0, 53, 36), 122);
    tiles[3] = new HeroMoraleTile(root, this, Rect(159, 0, 52, 36), 123);
    tiles[4] = new HeroLuckTile(root, this, Rect(211, 0, 52, 36), 124);
    for (HeroStatTile* tile : tiles) AddChild(tile);
    for (i32 i = 0; i < 8; ++i) {
        // Two columns filled row by row: skill 5 goes to column 1, row 2, at (132, 97). The fourth
        // row ends at 157, just above the strip at 158. The id carries the index back to
        // OnCommand.
        skills[i] = new HeroSkillSlot(root, this, Rect((i % 2) * 132, 37 + (i / 2) * 30, 131, 30), kFirstSkillId + i);
        AddChild(skills[i]);
    }
    split = new ToggleButton(root, this, Rect(245, 158, 18, 39), kSplitIcon, kSplitId, kFlags, false);
    strip = new ArmyStrip(root, this, Point(0, 158), split, Size(34, 39), kStripId);
    AddChild(strip);
    AddChild(split);
}

void HeroSkillsPage::SetHero() {
    if (hero == nullptr) {
        for (HeroSkillSlot* slot : skills) {
            slot->skill = nullptr;
            slot->dirty = 1;
        }
        dirty = 1;
        return;
    }
    const Array<SecondarySkill>& held = hero->Skills().List();
    for (u32 i = 0; i < 8; ++i) {
        // The slot keeps a pointer into the hero's list, not a copy: after the list changes,
        // SetHero has to run again. Slots past the end get null, and skills beyond the eighth are
        // not shown.
        skills[i]->skill = i < held.Count() ? &held[i] : nullptr;
        skills[i]->dirty = 1;
    }
    strip->SetArmy(&hero->GetArmy(), hero, false);
    for (HeroStatTile* tile : tiles) tile->SetHero(hero);
    dirty = 1;
}

void HeroSkillsPage::OnCommand(Control* sender, i32, i32) {
    if (sender == nullptr || hero == nullptr) return;
    const i32 id = sender->id;
    // Ids in this range map to the index of the slot: kFirstSkillId + 2 opens the skill in slot 2.
    // An empty slot does nothing.
    if (id >= kFirstSkillId && id < kFirstSkillId + 8) {
        const SecondarySkill* skill = skills[id - kFirstSkillId]->skill;
        if (skill == nullptr) return;
        SkillInfoDialog dialog(root, skill->skill, skill->level, OwnerColour(hero));
        dialog.RunModal();
    } else if (id == kExperienceId) {
        // At the highest level the hero has passed the next threshold and can rise no further.
        long long toGo = static_cast<long long>(hero->level) * hero->level * 500 - hero->experience;
        // The threshold is level * level * 500: at level 3 with 4000 experience, 4500 - 4000 = 500
        // are left. The product is made in 64 bits, so a high level cannot overflow it.
        if (toGo < 0) toGo = 0;
        PictureMessageDialog dialog(root, String::Format(u"%s %d", GameText(kLevelWord), hero->level),
                                    String::Format(GameText(kExperienceText), toGo), kExperiencePicture,
                                    OwnerColour(hero));
        dialog.RunModal();
    }
}

// ---------------------------------------------------------------------------------------------

HeroArtifactsPage::HeroArtifactsPage(UiRoot* root, const GameDatabase& database) : HeroScreenPage(root) {
    backpack = new ArtifactBackpack(&group, root, database, this, Point(10, 10), Size(30, 28), 5, 0, 101);
    AddChild(backpack);
    for (i32 i = 0; i < kSlots; ++i) {
        // The offset (65, 5) is the place of the doll in Draw; if one moves, the other has to
        // follow. Slot 0 comes to (139, 3).
        slots[i] = new EquipSlot(&group, root, database, this, Point(kSlotPlaces[i].x + 65, kSlotPlaces[i].y + 5),
                                 Size(30, 28), 110 + i);
        AddChild(slots[i]);
    }
}

void HeroArtifactsPage::Draw() {
    HeroScreenPage::Draw();
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    const i32 x = r.x + 65, y = r.y + 5;
    TheSpriteStore.Draw(kPaperDoll, *target, x, y);
    TheSpriteStore.DrawWithEffect(kDollShade, *target, x, y, 1);
    TheSpriteStore.DrawWithEffect(kDollDeepShade, *target, x, y, 1);
    TheSpriteStore.DrawWithEffect(kDollDeepShade, *target, x, y, 1);
}

void HeroArtifactsPage::SetHero() {
    if (hero == nullptr) return;
    backpack->Bind(hero);
    for (i32 i = 0; i < kSlots; ++i) slots[i]->Bind(hero, i);
    dirty = 1;
}

// ---------------------------------------------------------------------------------------------

HeroSpellsPage::HeroSpellsPage(UiRoot* root, const GameDatabase& database) : HeroScreenPage(root) {
    panel = new SpellBookPanel(root, database, nullptr, Rect(5, 8, 253, 181), 100, nullptr, false);
    panel->kindMask = kAllSpells;
    // Refilled after the mask is set, so that the list follows it.
    panel->RefillList();
    AddChild(panel);
}

void HeroSpellsPage::SetHero() { panel->SetHero(hero); }

// The sign of the step counts, not its size: a negative one goes to the previous spell, the
// others, 0 included, to the next.
void HeroSpellsPage::SelectNeighbour(i32 step) {
    if (step < 0)
        panel->SelectPrevious();
    else
        panel->SelectNext();
}

// ---------------------------------------------------------------------------------------------

HeroScreenToolbar::HeroScreenToolbar(UiRoot* root, CommandListener* listener, const Rect& rect)
    : View(root, rect, VIEW_PLAIN, kToolbarId, kFlags) {
    heroButton = new HeroButton(root, listener, Rect(0, 1, 32, 20), HeroScreen::kHeroListId);
    AddChild(heroButton);
    tabs = new IconTabBar(root, listener, Rect(33, 1, 128, 20), HeroScreen::kPageCount, HeroScreen::kTabsId);
    // One icon per page, in page order, since the tab's index is handed to SelectPage.
    for (SpriteId icon : {69, 70, 72, 73}) tabs->AddIcon(icon);
    tabs->selectedTab = 0;
    // The fourth page is the plain HeroScreenPage with nothing on it; PrevPage and NextPage pass
    // over a disabled tab.
    tabs->tabEnabled[3] = 0;
    AddChild(tabs);
    AddChild(
        new IconButton(root, listener, Rect(rect.width - 61, 1, 30, 20), kDismissIcon, HeroScreen::kDismissId, kFlags));
    AddChild(
        new IconButton(root, listener, Rect(rect.width - 30, 1, 30, 20), kCloseIcon, HeroScreen::kCloseId, kFlags));
}

void HeroScreenToolbar::SetHero(Hero* value) {
    hero = value;
    heroButton->SetHero(value);
    dirty = 1;
}

void HeroScreenToolbar::Draw() {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    // Fills what the controls leave: in a width of 320 the tabs end at 161 and the dismiss button
    // starts at 259, so the gap runs from 162 for 96 pixels, with one black column on either side.
    const Rect gap(r.x + 162, r.y + 1, r.width - 224, 20);
    TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, gap);
    DrawBevel(*target, gap, 0);
}

HeroNameBar::HeroNameBar(UiRoot* root, CommandListener* listener, const Rect& rect)
    : View(root, rect, VIEW_PLAIN, kPanelId, kFlags) {
    AddChild(new IconButton(root, listener, Rect(0, 1, 32, rect.height - 2), kPreviousIcon, HeroScreen::kPreviousId,
                            kFlags));
    AddChild(new IconButton(root, listener, Rect(rect.width - 32, 1, 32, rect.height - 2), kNextIcon,
                            HeroScreen::kNextId, kFlags));
}

void HeroNameBar::Draw() {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    target->FillRect(r, 0x0000, 255);
    // The arrow buttons take 32 pixels at either end; one more beside each stays black as a
    // dividing line.
    const Rect middle(r.x + 33, r.y + 1, r.width - 66, r.height - 2);
    TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, middle);
    DrawBevel(*target, middle, 0);
    if (hero != nullptr)
        TheFontSet.DrawLineDefault(*target, Point(middle.x, middle.y), HeroTitleLine(hero, middle.width - 2), middle);
}

HeroPortraitPanel::HeroPortraitPanel(UiRoot* root, const Rect& rect) : View(root, rect, VIEW_PLAIN, kPanelId, kFlags) {}

void HeroPortraitPanel::Draw() {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, r);
    DrawBevel(*target, r, 0);
    if (hero == nullptr) return;
    DrawBevel(*target, Rect(r.x + 3, r.y + 3, 50, 50), DRAW_PRESSED);
    if (const HeroTemplate* t = hero->Template()) DrawAt(*target, t->largePortrait, r.x + 4, r.y + 4);
    TextStyle name{1, 0xFE10, 0, 255};
    TextStyle value{2, 0xFFE0, 0, 255};
    // The four name and value pairs share the panel under the portrait evenly, each in the
    // middle of its quarter.
    const i32 band = (r.height - 55) / 4;
    // A pair is 12 rows of name plus one line of the value font. In the height of 197 a band is
    // 142 / 4 = 35 rows; a font line of 11 would make the pair 23, starting 6 rows into its band.
    const i32 block = 12 + static_cast<i32>(TheFontSet.GetFont(value.font).LineHeight());
    i32 y = r.y + 55 + (band - block) / 2;
    for (int i = 0; i < 4; ++i, y += band) {
        const Rect nameRow(r.x, y, r.width, 12);
        // The texts from kStatNames on and the stats 0 to 3 have to be in the same order, as one
        // index picks both.
        TheFontSet.DrawLine(name, *target, Point(r.x, y), GameText(kStatNames + i), nameRow, ALIGN_TOP);
        const Rect valueRow(r.x, y + 12, r.width, 12);
        // A fresh copy per row, as FitNumber may pick a smaller font and the next stat should not
        // inherit it.
        TextStyle fitted = value;
        const String number = TheFontSet.FitNumber(hero->GetStat(i), fitted, r.width - 4);
        TheFontSet.DrawLine(fitted, *target, Point(r.x, y + 12), number, valueRow, ALIGN_TOP);
    }
}

// ---------------------------------------------------------------------------------------------

HeroScreen::HeroScreen(UiRoot* root, GameShell& shell) : GameScreen(root, false), shell_(shell) {
    // The order is that of the tabs, and OnKeyDown casts pages[2] to HeroSpellsPage. The children
    // have to exist before SetHero is called below, as it reaches into them.
    pages[0] = new HeroSkillsPage(root);
    pages[1] = new HeroArtifactsPage(root, shell.Database());
    pages[2] = new HeroSpellsPage(root, shell.Database());
    pages[3] = new HeroScreenPage(root);
    for (HeroScreenPage* page : pages) AddChild(page);
    portrait = new HeroPortraitPanel(root, Rect(0, 22, 56, 197));
    AddChild(portrait);
    nameBar = new HeroNameBar(root, this, Rect(0, 0, 320, 22));
    AddChild(nameBar);
    toolbar = new HeroScreenToolbar(root, this, Rect(0, 219, 320, 21));
    AddChild(toolbar);
    Player* player = shell_.GetWorld().CurrentPlayer();
    SetHero(player != nullptr ? player->CurrentHero() : nullptr);
    SelectPage(0);
}

void HeroScreen::Draw() {
    Image16* target = TargetOf(root);
    if (target != nullptr) target->FillRect(GetScreenRect(), 0x0000, 255);
}

void HeroScreen::SetHero(Hero* value) {
    hero = value;
    for (HeroScreenPage* page : pages) page->Bind(value);
    // Portrait and name bar read their hero when they draw, so they need the dirty mark to be
    // repainted.
    portrait->hero = value;
    portrait->dirty = 1;
    nameBar->hero = value;
    nameBar->dirty = 1;
    toolbar->SetHero(value);
}

void HeroScreen::SelectPage(i32 page) {
    if (page < 0 || page >= kPageCount) return;
    // Negative means that no page is shown yet. The old page is hidden before the new one is
    // shown, so choosing the shown page again leaves it visible.
    if (shownPage >= 0) {
        pages[shownPage]->visible = 0;
        pages[shownPage]->dirty = 1;
    }
    pages[page]->visible = 1;
    pages[page]->dirty = 1;
    pages[page]->OnShow();
    shownPage = page;
}

void HeroScreen::PrevPage() {
    // Goes to the nearest enabled page on the left and stops at the first one without wrapping
    // round. The tab is moved here because SelectPage changes the pages alone.
    for (i32 page = shownPage - 1; page >= 0; --page) {
        if (!toolbar->tabs->IsTabEnabled(page)) continue;
        toolbar->tabs->selectedTab = page;
        toolbar->tabs->dirty = 1;
        SelectPage(page);
        return;
    }
}

void HeroScreen::NextPage() {
    // The same to the right: from page 2 nothing happens while tab 3 is disabled, as the toolbar
    // sets it.
    for (i32 page = shownPage + 1; page < kPageCount; ++page) {
        if (!toolbar->tabs->IsTabEnabled(page)) continue;
        toolbar->tabs->selectedTab = page;
        toolbar->tabs->dirty = 1;
        SelectPage(page);
        return;
    }
}

bool HeroScreen::OnKeyDown(HardwareButton button) {
    switch (button) {
        case BTN_UP:
        case BTN_DOWN:
            // Up and down move the choice on the spells page; on the others they do nothing but
            // still count as handled.
            if (shownPage == 2) static_cast<HeroSpellsPage*>(pages[2])->SelectNeighbour(button == BTN_UP ? -1 : 1);
            return true;
        case BTN_LEFT: PrevPage(); return true;
        case BTN_RIGHT: NextPage(); return true;
        default: return false;
    }
}

void HeroScreen::OnCommand(Control* sender, i32 code, i32 value) {
    if (sender == nullptr) return;
    Player* player = shell_.GetWorld().CurrentPlayer();
    switch (sender->id) {
        case kTabsId:
            if (code == NotifyTabChanged) SelectPage(value);
            break;
        case kDismissId:
            if (code == NotifyTap && hero != nullptr) {
                // Kept in a local so that the question and the removal concern the same hero, even
                // if the screen is given another while the dialog runs.
                Hero* dismissed = hero;
                QuestionDialog question(root, dismissed->GetName(), GameText(kDismissQuestionText),
                                        OwnerColour(dismissed));
                if (question.RunModal() == DialogYes) shell_.GetWorld().RemoveHero(dismissed, true);
            }
            break;
        case kCloseId: shell_.ShowAdventureMap(); break;
        case kHeroListId:
            if (code == NotifyTap) {
                const Point at = sender->GetScreenPos();
                root->ShowPopup(new HeroPopupList(root, player), at, Rect(0, 0, 320, 240), PlaceAbove | PlaceRight);
            }
            break;
        case kPreviousId:
            // This changes the player's current hero and not the hero member; the display follows
            // when SetHero is called.
            if (player != nullptr) player->PrevHero();
            break;
        case kNextId:
            if (player != nullptr) player->NextHero();
            break;
        default: break;
    }
}
