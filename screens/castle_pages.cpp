/*
 * Fills and paints the four pages of a castle screen and turns taps on their controls into
 * building, recruiting, spell descriptions and hiring. A page is built once with fixed controls;
 * its SetCastle then hands borrowed castle data to those controls, enables or disables them and
 * marks them dirty, so a null castle leaves them empty. Drawing reads the world objects directly
 * at paint time and skips everything when there is no back buffer. Commands come back through
 * OnCommand, where the sender's id tells which control spoke; for dwellings and spells the id less
 * the first id is the button index. After an action the page must read the state again, because
 * labels and enabled buttons do not follow the world by themselves.
 */
#include "screens/castle_pages.h"

#include <algorithm>

#include "engine/gfx/display_texts.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "screens/widgets/castle_button.h"
#include "screens/widgets/hero_button.h"
#include "engine/ui/picture_message_dialog.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "screens/army_strip.h"
#include "screens/recruit_dialog.h"
#include "world/building.h"
#include "world/building_tables.h"
#include "world/castle.h"
#include "world/castle_buildings.h"
#include "world/creature_info.h"
#include "world/dwelling_building.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/hero_template.h"
#include "world/mage_guild.h"
#include "world/spell.h"
#include "world/tavern.h"

namespace {

// The first string is taken by value, so the append changes a local copy and the caller's string
// stays as it was.
String Concat(String a, const String& b) {
    a.Append(b);
    return a;
}

constexpr u32 kFlags = VIEW_VISIBLE | VIEW_ENABLED;

// Language texts.
constexpr int kStillNeededText = 14;
constexpr int kCostText = 15;
constexpr int kNothingNeededText = 52;
constexpr int kBuildText = 12;
constexpr int kHireText = 13;
constexpr int kGrowthText = 36;
constexpr int kAvailableText = 37;
constexpr int kNoHeroText = 73;
constexpr int kRumoursText = 982;
// Base of a range: the tavern's rumour number is added to it, so rumour 0 is text 983, right after
// the heading.
constexpr int kFirstRumourText = 983;
constexpr int kClassNameText = 455;
constexpr int kLevelText = 235;
// Names and descriptions are both indexed by spell id. The two bases lie 58 apart, so ids must
// stay below 58 or names would run into the descriptions.
constexpr int kSpellNameText = 866;
constexpr int kSpellDescriptionText = 924;

constexpr SpriteId kSpellIcon = 727;
constexpr SpriteId kPrimaryStatIcon = 81;
constexpr SpriteId kSplitIcon = 60;
// Guild levels are separate building types in a row: level 1 is type 36 and level 5 is type 40.
constexpr i32 kFirstGuildType = 36;

Image16* Target(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

// Without a castle the owner is given as -1; the spell dialog takes this value as its last
// argument.
i32 FrameOf(const Castle* castle) { return castle != nullptr ? castle->Owner() : -1; }

// A line of text centred in (x, y, width, height).
void DrawCentred(Image16& target, TextStyle style, const String& text, const Rect& rect) {
    TheFontSet.DrawLine(style, target, Point(rect.x, rect.y), text, rect, ALIGN_CENTER);
}

// Top-aligned and centred horizontally in the rect.
void DrawTopCentred(Image16& target, TextStyle style, const String& text, const Rect& rect) {
    TheFontSet.DrawLine(style, target, Point(rect.x, rect.y), text, rect, ALIGN_TOP);
}

String FormatCost(const Resources& cost) { return FormatResources(cost.amount); }

// "label: number" in the small and the standard font, the number fitted to the width the label
// leaves.
String LabelledCount(int label, const char16_t* colour, i32 value, i32 limit) {
    const String head = String::Format(u"#S0#FB95%s: ", GameText(label));
    TextStyle style = TheFontSet.DefaultStyle();
    // The two measured widths together count the extra 2 twice while the joined line has it once,
    // so 2 is given back. With a limit of 64 and a label measuring 40, the number may measure up
    // to 26.
    const i32 room = limit - TheFontSet.MeasureLine(style, head).width + 2;  // each width counts the line's 2
    style = TheFontSet.DefaultStyle();
    const String number = TheFontSet.FitNumber(value, style, room);
    return String::Format(u"%s#S%d%s%s", head, style.font, String(colour), number);
}

}  // namespace

// A state outside the three named ones, Unavailable included, takes the default colour;
// BuildingStateIcon falls back in the same way.
u16 BuildingStateColour(i32 state) {
    switch (state) {
        case BuildingState::Built: return 0xFE00;
        case BuildingState::Buildable: return 0x87E8;
        case BuildingState::TooExpensive: return 0xFC08;
        default: return 0xFA08;
    }
}

u32 BuildingStateIcon(i32 state) {
    switch (state) {
        case BuildingState::Built: return 112;
        case BuildingState::Buildable: return 0;
        case BuildingState::TooExpensive: return 114;
        default: return 113;
    }
}

// ---- build page --------------------------------------------------------------------------------

BuildInfoPanel::BuildInfoPanel(UiRoot* root, CommandListener* listener, const Rect& rect)
    : View(root, rect, VIEW_PLAIN, 0, kFlags) {
    // Created visible but without the enabled flag, so it cannot be used until Update finds a
    // buildable building. Its taps go to the listener passed in, which is the build page, not this
    // panel.
    buildButton = new TextButton(root, listener, Rect(116, 158, 55, 15), kBuildText, kBuildId, VIEW_VISIBLE);
    AddChild(buildButton);
}

void BuildInfoPanel::Update() {
    // The index is tested before the cast, since -1 as unsigned would become 4294967295. Draw
    // repeats the same lookup, so button and text speak of the same building.
    const Building* building = buildings != nullptr && index >= 0 ? buildings->At(static_cast<u32>(index)) : nullptr;
    buildButton->SetEnabled(building != nullptr && building->State() == BuildingState::Buildable);
    buildButton->dirty = 1;
    dirty = 1;
}

// Lays the text out from top to bottom with y as the running position: a block moves y down by its
// height, and what follows starts there. The button is a child view at a fixed place and takes no
// part in this flow.
void BuildInfoPanel::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    target->Darken75(r);
    DrawBevel(*target, r, DRAW_PRESSED);
    const Building* building = buildings != nullptr && index >= 0 ? buildings->At(static_cast<u32>(index)) : nullptr;
    // With nothing selected the panel still shows its darkened, bevelled box, only without text.
    if (building == nullptr) return;
    const i32 type = building->Type();
    const i32 left = r.x + 5;
    const i32 w = r.width - 10;
    i32 y = r.y;

    DrawCentred(*target, TextStyle{2, 0xFE00, 0x0000, 255}, GetBuildingName(type), Rect(left, y, w, 20));
    // The title is centred in a box 20 high but y moves on by 16, so the description begins closer
    // under the name.
    y += 16;
    // DrawWrapped returns the height it used, which is what places the next block. The rectangle
    // handed to it reaches only to the panel's bottom edge.
    y += TheFontSet.DrawWrapped(TextStyle{0, 0xA514, 0x0000, 255}, *target, GetBuildingDescription(type),
                                Rect(left, y, w, r.y + r.height - y));
    if (building->State() == BuildingState::Unavailable) {
        DrawCentred(*target, TextStyle{1, 0xFC00, 0x0000, 255}, GameText(kStillNeededText), Rect(left, y, w, 15));
        y += 15;
        Array<u16> missing;
        buildings->CollectMissingPrerequisites(building, missing);
        // The list never takes more than four lines. Four missing buildings are all named; with
        // five, three names are drawn and "(...)" takes the fourth line.
        const u32 shown = missing.Count() > 4 ? 3 : missing.Count();
        const TextStyle names{0, 0xC514, 0x0000, 255};
        for (u32 i = 0; i < shown; ++i) {
            DrawCentred(*target, names, GetBuildingName(missing[i]), Rect(left, y, w, 12));
            y += 12;
        }
        if (missing.Count() > 4) {
            DrawCentred(*target, names, String(u"(...)"), Rect(left, y, w, 12));
            y += 12;
        }
        y += 8;
    } else {
        y += TheFontSet.DrawWrapped(TextStyle{0, 0xA7F4, 0x0000, 255}, *target, GameText(kNothingNeededText),
                                    Rect(left, y, w, r.y + r.height - y));
    }
    DrawCentred(*target, TextStyle{1, 0xFE00, 0x0000, 255}, GameText(kCostText), Rect(left, y, w, 15));
    y += 15;
    const TextStyle costStyle{1, 0xC618, 0x0000, 255};
    String line;
    int entries = 0;
    for (int res = 0; res < Resources::kCount; ++res) {
        const i32 amount = BuildingCosts[type][res];
        if (amount == 0) continue;
        line.Append(
            String::Format(u"  #I%04X%d  ", static_cast<unsigned>(painter_sprites::kResourceIcon + res), amount));
        // The line is flushed after every fourth resource that has a cost; zero amounts were
        // skipped and do not count. Five costs give a row of four and a row of one.
        if (++entries % 4 == 0) {
            DrawCentred(*target, costStyle, line, Rect(left, y, w, 15));
            line = String();
            y += 15;
        }
    }
    // Draws the unfinished row. After exactly four or eight entries the line has just been
    // emptied, so no blank row is drawn.
    if (line.Length() != 0) DrawCentred(*target, costStyle, line, Rect(left, y, w, 15));
}

BuildingList::BuildingList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id)
    : ListBox(root, listener, rect, id) {}

i32 BuildingList::GetItemCount() { return castle != nullptr ? static_cast<i32>(castle->Buildings().Count()) : 0; }

void BuildingList::DrawBackground(const Rect& rect) {
    Image16* target = Target(root);
    if (target != nullptr) target->Darken75(rect);
}

void BuildingList::DrawItem(i32 row, bool selected, const Rect& rect) {
    Image16* target = Target(root);
    // Row numbers are used directly as indices into the castle's buildings, which is why the page
    // can pass a selected row to the panel unchanged.
    const Building* building = castle != nullptr ? castle->Buildings().At(static_cast<u32>(row)) : nullptr;
    if (target == nullptr || building == nullptr) return;
    DrawBevel(*target, rect, DRAW_PRESSED);
    // The selected row gets the face tile and a second bevel one pixel inside the pressed one, so
    // it looks raised within its frame.
    if (selected) {
        const Rect inner(rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2);
        TheSpriteStore.FillRect(painter_sprites::kFaceTile, *target, inner);
        DrawBevel(*target, inner, 0);
    }
    const i32 state = building->State();
    TextStyle style{1, BuildingStateColour(state), 0x0000, 255};
    // The text box starts 3 pixels in and is 18 narrower than the row, so it ends at width - 15,
    // exactly where the icon box begins.
    const Rect text(rect.x + 3, rect.y, rect.width - 18, rect.height);
    TheFontSet.DrawLine(style, *target, Point(text.x, text.y), GetBuildingName(building->Type()), text, ALIGN_LEFT);
    const u32 icon = BuildingStateIcon(state);
    if (icon != 0) DrawSpriteCentered(*target, icon, Rect(rect.x + rect.width - 15, rect.y, 14, rect.height), 63);
}

BuildPage::BuildPage(UiRoot* root, CastleScreen* owner) : CastlePage(root), screen(owner) {
    panel = new BuildInfoPanel(root, this, Rect(3, 3, 174, 176));
    list = new BuildingList(root, this, Rect(181, 3, 120, 176), kListId);
    // The scroll bar has no listener of its own; it is tied to the list by AttachScrollBar below,
    // once both exist.
    scrollBar = new SkinnedScrollBar(root, nullptr, Rect(302, 4, 15, 174), kScrollId, 0);
    AddChild(panel);
    AddChild(list);
    AddChild(scrollBar);
    list->AttachScrollBar(scrollBar);
}

void BuildPage::Draw() {
    CastlePage::Draw();
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Point at = GetScreenPos();
    // The frame is one pixel larger on every side than the scroll bar, which sits at (302, 4) and
    // measures 15 by 174.
    DrawBevel(*target, Rect(at.x + 301, at.y + 3, 17, 176), DRAW_PRESSED);
}

// The order matters: the list gets its castle before Reset, and the panel asks for the selected
// row only after it. Otherwise the panel could keep an index that belongs to the previous castle.
void BuildPage::SetCastle(Castle* value) {
    castle = value;
    list->castle = value;
    panel->buildings = value != nullptr ? &value->Buildings() : nullptr;
    list->Reset();
    panel->index = value != nullptr ? list->Selected() : -1;
    panel->Update();
    dirty = 1;
}

// Availability is recomputed first because both the button and the row colours are read from the
// buildings' states. Unlike the other pages it does not go through SetCastle, so the list is not
// reset.
void BuildPage::Refresh() {
    if (castle != nullptr) castle->UpdateBuildAvailability();
    panel->Update();
    list->dirty = 1;
}

void BuildPage::OnCommand(Control* sender, i32 code, i32 value) {
    if (sender == nullptr) return;
    if (sender->id == kListId && code == NotifySelectionChanged) {
        if (castle == nullptr) {
            panel->buildings = nullptr;
            panel->index = 0;
        } else {
            panel->index = value;
        }
        panel->Update();
        return;
    }
    if (sender->id == BuildInfoPanel::kBuildId && code == NotifyTap) {
        if (castle == nullptr || panel->index < 0) return;
        // When BuildAt refuses, nothing has to be redrawn and the screen is not told. On success
        // the panel and list are brought up to date before the screen's NotifyBuilt runs.
        if (!castle->BuildAt(static_cast<u32>(panel->index))) return;
        panel->Update();
        list->dirty = 1;
        if (screen != nullptr) screen->NotifyBuilt();
    }
}

// ---- army page ---------------------------------------------------------------------------------

DwellingButton::DwellingButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id)
    : Button(root, listener, rect, id, VIEW_VISIBLE) {}

namespace {

// The sprite centred in the box as DrawSpriteCentered places it, cut to the box: a tall
// portrait stays out of the name above it and the frame below.
void DrawSpriteCenteredWithin(Image16& target, SpriteId sprite, const Rect& box, u32 blend) {
    const Size size = TheSpriteStore.GetSize(sprite);
    const Point anchor = TheSpriteStore.GetAnchor(sprite);
    // Place of the whole sprite if it were not cut. A sprite 50 high in a box 38 high starts at
    // box.y + 19 - 25, which is 6 pixels above the box.
    const i32 left = box.x + box.width / 2 - size.width / 2;
    const i32 top = box.y + box.height / 2 - size.height / 2;
    // The visible part in the sprite's own coordinates. In the case of 50 in 38, sy is 6 and ey is
    // 44, so 38 rows remain, the middle of the picture.
    const i32 sx = std::max(0, box.x - left), sy = std::max(0, box.y - top);
    const i32 ex = std::min(size.width, box.x + box.width - left), ey = std::min(size.height, box.y + box.height - top);
    // Nothing of the sprite falls inside the box, so no empty or negative rectangle reaches the
    // store.
    if (ex <= sx || ey <= sy) return;
    // The destination moves by the same sx and sy as the source part, so cutting does not shift
    // the picture.
    TheSpriteStore.DrawPartBlended(sprite, target, Rect(sx, sy, ex - sx, ey - sy), left + sx - anchor.x,
                                   top + sy - anchor.y, blend);
}

}  // namespace

void DwellingButton::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    if (dwelling == nullptr) target->Darken75(r);
    DrawBevel(*target, r, DrawStateBits());
    if (dwelling != nullptr) {
        const i32 creature = dwelling->Creature();
        DrawSpriteCenteredWithin(*target, painter_sprites::kPortraitRight + static_cast<u32>(creature),
                                 Rect(r.x + 1, r.y + 11, 40, 38), 63);
        TextStyle style = TheFontSet.DefaultStyle();
        DrawCentred(*target, style, Concat(String(u"#FFF6"), GameText(CreatureTitleText(creature))),
                    Rect(r.x + 1, r.y + 1, 102, 12));
        // The text column starts right of the portrait. A button 106 wide leaves 65 pixels, and
        // the labelled counts are fitted to one less.
        Rect info(r.x + 41, r.y + 13, r.width - 41, 24);
        style = TheFontSet.DefaultStyle();
        DrawTopCentred(
            *target, style,
            LabelledCount(kAvailableText, dwelling->stock > 0 ? u"#FFF0" : u"#FCA6", dwelling->stock, info.width - 1),
            info);
        info.y += 11;
        style = TheFontSet.DefaultStyle();
        DrawTopCentred(*target, style,
                       LabelledCount(kGrowthText, u"#FCA6", dwelling->GetWeeklyGrowth(), info.width - 1), info);
        info.y += 13;
        style = TheFontSet.DefaultStyle();
        style.font = 1;
        // The callback rebuilds the whole cost line for the number form it is asked for, so the
        // fitting judges the line with its icons and not single amounts.
        const String cost = TheFontSet.FitNumbers(style, info.width, [creature](FontSet::NumberForm form) {
            return Concat(String(u"#FFED"), FormatResources(kCreatureInfo[creature].cost.amount, form));
        });
        DrawTopCentred(*target, style, cost, info);
    }
    // Drawn one pixel outside the button. Buttons are 106 by 53 on a pitch of 107 by 54, so
    // neighbours share the black line in the gap.
    target->FrameRect(Rect(r.x - 1, r.y - 1, r.width + 2, r.height + 2), 0x0000);
}

DwellingsGrid::DwellingsGrid(UiRoot* root, const Rect& rect, i32 id, World& world)
    : View(root, rect, VIEW_PLAIN, id, kFlags), world_(world) {
    for (i32 i = 0; i < 2; ++i)
        for (i32 j = 0; j < 3; ++j) {
            // Buttons are numbered row by row, and the id carries that number. Row 1, column 2 is
            // button 5 with id 55 at (214, 54), ending at 320 by 107, the size the army page gives
            // the grid.
            const i32 n = 3 * i + j;
            buttons[n] = new DwellingButton(root, this, Rect(107 * j, 54 * i, 106, 53), kFirstId + n);
            AddChild(buttons[n]);
        }
}

// Packs the built dwellings into the buttons in the order of the castle's building list, without
// gaps. Once the six buttons are full, further dwellings are not shown.
void DwellingsGrid::SetCastle(Castle* value) {
    castle = value;
    i32 next = 0;
    if (castle != nullptr) {
        const CastleBuildings& list = castle->Buildings();
        for (u32 i = 0; i < list.Count() && next < kButtons; ++i) {
            Building* building = list.At(i);
            DwellingBuilding* dwelling = building != nullptr ? ObjectAs<DwellingBuilding>(building) : nullptr;
            if (dwelling == nullptr || !dwelling->IsBuilt()) continue;
            buttons[next]->dwelling = dwelling;
            buttons[next]->enabled = 1;
            buttons[next]->dirty = 1;
            ++next;
        }
    }
    // Clears the buttons left over, so no pointer to a dwelling of the previous castle survives.
    // With a null castle this covers all six.
    for (; next < kButtons; ++next) {
        buttons[next]->dwelling = nullptr;
        buttons[next]->enabled = 0;
        buttons[next]->dirty = 1;
    }
    dirty = 1;
}

void DwellingsGrid::OnCommand(Control* sender, i32 code, i32 value) {
    (void)code;
    (void)value;
    if (sender == nullptr || castle == nullptr) return;
    const i32 n = sender->id - kFirstId;
    // The range test must come before the array access, and a button without a dwelling has
    // nothing to recruit.
    if (n < 0 || n >= kButtons || buttons[n]->dwelling == nullptr) return;
    // The dialog works on the dwelling itself and is given the castle's garrison as the army, not
    // the visiting hero's.
    RecruitDialog dialog(root, world_, buttons[n]->dwelling, &castle->Garrison());
    dialog.RunModal();
}

ArmyPage::ArmyPage(UiRoot* root, World& world) : CastlePage(root) {
    grid = new DwellingsGrid(root, Rect(0, 0, 320, 107), kGridId, world);
    castleButton = new CastleButton(root, this, Rect(0, 108, 32, 20), kCastleButtonId);
    // The split toggle must exist before the two strips, because both take it in their
    // constructors and so share one toggle.
    split = new ToggleButton(root, this, Rect(0, 129, 32, 32), kSplitIcon, kSplitId, kFlags, false);
    heroButton = new HeroButton(root, this, Rect(0, 162, 32, 20), kHeroButtonId);
    garrison = new ArmyStrip(root, this, Point(33, 108), split, Size(40, 37), kGarrisonId);
    heroArmy = new ArmyStrip(root, this, Point(33, 146), split, Size(40, 36), kHeroArmyId);
    // Joining is done in both directions, since each call names only the other strip.
    garrison->JoinGroup(heroArmy);
    heroArmy->JoinGroup(garrison);
    AddChild(grid);
    AddChild(castleButton);
    AddChild(split);
    AddChild(heroButton);
    AddChild(garrison);
    AddChild(heroArmy);
}

void ArmyPage::SetCastle(Castle* value) {
    castle = value;
    grid->SetCastle(value);
    castleButton->SetCastle(value);
    if (value != nullptr) {
        garrison->SetArmy(&value->Garrison(), nullptr, true);
        // A castle may have no visiting hero; then the hero button and the lower strip are emptied
        // while the garrison stays usable.
        Hero* hero = value->GetVisitingHero();
        heroButton->SetHero(hero);
        if (hero != nullptr)
            heroArmy->SetArmy(&hero->GetArmy(), hero, false);
        else
            heroArmy->SetArmy(nullptr, nullptr, false);
    } else {
        garrison->SetArmy(nullptr, nullptr, false);
        heroArmy->SetArmy(nullptr, nullptr, false);
        heroButton->SetHero(nullptr);
    }
    dirty = 1;
}

void ArmyPage::OnCommand(Control* sender, i32 code, i32 value) {
    (void)sender;
    (void)code;
    (void)value;
}

// ---- mage guild page ---------------------------------------------------------------------------

GuildSpellButton::GuildSpellButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id)
    : Button(root, listener, rect, id, VIEW_VISIBLE) {}

i32 GuildSpellButton::SpellIndex() const { return spell != nullptr ? spell->Id() : -1; }

void GuildSpellButton::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    DrawBevel(*target, r, DrawStateBits());
    target->FrameRect(Rect(r.x - 1, r.y - 1, r.width + 2, r.height + 2), 0x0000);
    if (spell != nullptr)
        DrawSpriteCentered(*target, kSpellIcon + static_cast<u32>(spell->Id()), r, 63);
    else
        target->FillRect(r, 0x0000, 32);
}

i32 MageGuildPage::FirstButtonOf(i32 level) {
    // Sums the buttons of the levels below. Levels 1 to 5 hold 5, 4, 3, 2 and 1 buttons, so they
    // start at 0, 5, 9, 12 and 14, and the total is the 15 of kButtons.
    i32 first = 0;
    for (i32 k = 1; k < level; ++k) first += ButtonsOf(k);
    return first;
}

MageGuildPage::MageGuildPage(UiRoot* root, const GameDatabase& database) : CastlePage(root), database_(database) {
    for (i32 level = 1; level <= kLevels; ++level) {
        const i32 n = ButtonsOf(level);
        // Centres the row on x = 160: n buttons of 58 with gaps of 3 are 61 * n - 3 wide. Five
        // buttons take 302 pixels and start at 9; a single one starts at 131.
        const i32 x0 = 160 - (61 * n - 3) / 2;
        // Higher levels lie further up: level 1 is at y = 145 and level 5 at y = 5.
        const i32 y = 145 - 35 * (level - 1);
        for (i32 i = 0; i < n; ++i) {
            const i32 index = FirstButtonOf(level) + i;
            buttons[index] = new GuildSpellButton(root, this, Rect(x0 + 61 * i, y, 58, 32), kFirstId + index);
            AddChild(buttons[index]);
        }
    }
}

void MageGuildPage::SetCastle(Castle* value) {
    castle = value;
    for (i32 level = 1; level <= kLevels; ++level) {
        const MageGuild* guild = nullptr;
        if (castle != nullptr) {
            Building* building = castle->FindBuilding(kFirstGuildType + level - 1);
            // A guild level that exists in the list but is not built counts as absent, so its
            // buttons stay empty.
            if (building != nullptr && building->IsBuilt()) guild = ObjectAs<MageGuild>(building);
        }
        const i32 first = FirstButtonOf(level);
        for (i32 i = 0; i < ButtonsOf(level); ++i) {
            GuildSpellButton* button = buttons[first + i];
            Spell* spell = nullptr;
            // A level may offer fewer spells than it has buttons. The rest get a null spell, which
            // disables them and makes Draw darken them.
            if (guild != nullptr && static_cast<u32>(i) < guild->OfferedSpells().Count())
                spell = database_.SpellAt(guild->OfferedSpells()[static_cast<u32>(i)]);
            button->spell = spell;
            button->enabled = spell != nullptr ? 1 : 0;
            button->dirty = 1;
        }
    }
    dirty = 1;
}

void MageGuildPage::OnCommand(Control* sender, i32 code, i32 value) {
    (void)code;
    (void)value;
    if (sender == nullptr) return;
    const i32 n = sender->id - kFirstId;
    if (n < 0 || n >= kButtons) return;
    const i32 spell = buttons[n]->SpellIndex();
    // An empty button reports -1, which must not be added to the text and icon bases below. For
    // spell 3 these give name 869, description 927 and icon 730.
    if (spell < 0) return;
    PictureMessageDialog dialog(root, GameText(kSpellNameText + spell), GameText(kSpellDescriptionText + spell),
                                kSpellIcon + static_cast<u32>(spell), FrameOf(castle));
    dialog.RunModal();
}

// ---- tavern page -------------------------------------------------------------------------------

TavernPage::TavernPage(UiRoot* root) : CastlePage(root) {
    hireButton = new TextButton(root, this, Rect(100, 65, 55, 15), kHireText, kHireId, VIEW_VISIBLE);
    AddChild(hireButton);
}

void TavernPage::SetCastle(Castle* value) {
    castle = value;
    tavern = value != nullptr ? value->GetTavern(true) : nullptr;
    hireButton->SetEnabled(tavern != nullptr && tavern->CanHire());
    hireButton->dirty = 1;
    dirty = 1;
}

void TavernPage::OnCommand(Control* sender, i32 code, i32 value) {
    (void)value;
    if (sender == nullptr || sender->id != kHireId || code != NotifyTap) return;
    // Hiring is checked again at the tap, because the button's enabled state dates from the last
    // SetCastle.
    if (tavern == nullptr || !tavern->CanHire()) return;
    tavern->HireHero();
    // Reads the tavern anew after the hire, so the button follows CanHire and the page is redrawn
    // with whatever hero is there now.
    SetCastle(castle);
}

void TavernPage::Draw() {
    CastlePage::Draw();
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    // The last coordinate is an end position, not a length. The two lines split off the left 160
    // pixels and divide them at y = 85 into hero and rumour.
    target->VLine(Point(r.x + 160, r.y), r.y + r.height - 1, 0x0000);
    target->HLine(Point(r.x, r.y + 85), r.x + 160, 0x0000);
    const Hero* hero = tavern != nullptr ? tavern->GetHero() : nullptr;
    if (hero != nullptr) {
        DrawBevel(*target, Rect(r.x + 5, r.y + 5, 50, 50), DRAW_PRESSED);
        if (hero->Template() != nullptr)
            TheSpriteStore.Draw(hero->Template()->largePortrait, *target, r.x + 6, r.y + 6);
        // Starts at the portrait's right edge and is 105 wide, so it ends at the divider at 160.
        Rect info(r.x + 55, r.y + 7, 105, 50);
        // Between the portrait and the divider: a name too wide for the big font takes the
        // standard one, shortened if even that is too wide.
        TextStyle nameStyle{2, 0xA79E, 0x0000, 255};
        String name = hero->GetName();
        if (TheFontSet.MeasureLine(nameStyle, name).width > info.width) {
            nameStyle.font = 1;
            name = TheFontSet.Ellipsize(name, nameStyle, info.width);
        }
        DrawTopCentred(*target, nameStyle, name, info);
        info.y += 15;
        DrawTopCentred(*target, TextStyle{0, 0xE71C, 0x0000, 255},
                       String::Format(u"%s, %s %d", GameText(kClassNameText + hero->GetClass()), GameText(kLevelText),
                                      static_cast<int>(hero->level)),
                       info);
        info.y += 17;
        String stats;
        for (int s = 0; s < 4; ++s)
            stats.Append(
                String::Format(u"#I%04X #FCCC%d ", static_cast<unsigned>(kPrimaryStatIcon + s), hero->GetStat(s)));
        DrawTopCentred(*target, TheFontSet.DefaultStyle(), stats, info);
        // Portrait and price both come from the hero's template, so a hero without one is shown
        // with name, level and stats only. The price box ends at x = 100, where the hire button
        // begins.
        if (hero->Template() != nullptr)
            DrawCentred(*target, HighlightTextStyle, FormatCost(hero->Template()->hireCost),
                        Rect(r.x, r.y + 65, 100, 15));
    } else {
        TheFontSet.DrawWrapped(TextStyle{1, 0xE71C, 0x0000, 255}, *target, GameText(kNoHeroText),
                               Rect(r.x, r.y + 20, 160, 85));
    }
    // Keeps a margin of 5 below the dividing line at 85 and another 5 at the page's bottom edge.
    const Rect rumour(r.x + 5, r.y + 90, 150, r.height - 95);
    const i32 heading = TheFontSet.DrawWrapped(SmallHighlightTextStyle, *target, GameText(kRumoursText), rumour);
    // The heading is drawn even without a tavern; only the rumour itself needs one.
    if (tavern == nullptr) return;
    const String text = GameText(kFirstRumourText + tavern->Rumour());
    const i32 space = rumour.height - heading;
    const i32 used = TheFontSet.MeasureWrapped(text, rumour.width, SmallBodyTextStyle).height;
    // Centres the rumour in the space under the heading: 60 free and 36 used puts it 12 down. Text
    // taller than the space starts right below the heading, so its beginning stays visible.
    const i32 top = rumour.y + heading + (space > used ? (space - used) / 2 : 0);
    TheFontSet.DrawWrapped(SmallBodyTextStyle, *target, text,
                           Rect(rumour.x, top, rumour.width, rumour.y + rumour.height - top));
}
