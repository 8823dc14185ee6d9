/*
 * Draws and serves the bars around the map: resources, army or date above, hero and castle buttons
 * below, and a banner during another player's turn. The views hold no copy of the game state but
 * read it from the world at each Draw, so a change shows once they are marked dirty. Buttons
 * report to the listener they were built with: the toolbars handle their own, while the menu and
 * end-turn buttons go to the listener passed in from outside. Some parts follow the viewed player
 * and others the player on turn, and the two can differ.
 */
#include "advmap/adventure_toolbars.h"

#include <algorithm>

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/platform/sys/time.h"
#include "engine/platform/text_table.h"
#include "engine/ui/frame_panel.h"
#include "screens/widgets/castle_popup_list.h"
#include "screens/widgets/hero_popup_list.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/ui_root.h"
#include "screens/spell_book.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "screens/game_shell.h"
#include "world/hero.h"
#include "world/hero_template.h"
#include "world/player.h"
#include "world/player_colours.h"
#include "world/world.h"

namespace {

// Shown and enabled from the start. The turn banner is built with 0 instead and stays hidden until
// its visible field is set.
constexpr u32 kFlags = VIEW_VISIBLE | VIEW_ENABLED;
constexpr SpriteId kBarTile = 1;
constexpr SpriteId kResourceIcon = 1280;
constexpr SpriteId kCreatureIcon = 1235;
constexpr SpriteId kBatteryIcon = 95;
constexpr SpriteId kNoHeroPortrait = 120;
// A resource every 41 pixels, the currency 13 more: room for the largest amount a player can
// hold, "1000M", after each icon, and for seven whole digits of the currency.
constexpr i32 kResourceStep = 41;
constexpr i32 kCurrencyExtra = 13;
constexpr SpriteId kNoCastlePicture = 121;
constexpr SpriteId kBuiltTodayMark = 118;
constexpr SpriteId kCastlePicture = 700;
// Used for the button and again for the area left to the contents, so the two cannot overlap.
constexpr i32 kMenuButtonWidth = 18;

Image16* Target(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

// The viewed player is the one at this screen, the current one has the turn. These helpers return
// null when there is no such player or he has no hero or castle, so callers test just the result.
Player* Viewed(World& world) { return world.LocalPlayer(); }
Player* Current(World& world) { return world.CurrentPlayer(); }
Hero* CurrentHero(World& world) { return Current(world) != nullptr ? Current(world)->CurrentHero() : nullptr; }
Hero* ViewedHero(World& world) { return Viewed(world) != nullptr ? Viewed(world)->CurrentHero() : nullptr; }
Castle* CurrentCastle(World& world) { return Current(world) != nullptr ? Current(world)->CurrentCastle() : nullptr; }

void TileSprite(Image16& target, SpriteId sprite, const Rect& rect) {
    const Size size = TheSpriteStore.GetSize(sprite);
    // A sprite without a size cannot fill anything, so nothing is tiled.
    if (size.width <= 0 || size.height <= 0) return;
    TheSpriteStore.Tile(sprite, target, Rect(0, 0, size.width, size.height), rect);
}

// The sprite's own top-left corner at the point, whatever its anchor.
void DrawAtTopLeft(Image16& target, SpriteId sprite, i32 x, i32 y) {
    const Point anchor = TheSpriteStore.GetAnchor(sprite);
    TheSpriteStore.Draw(sprite, target, x - anchor.x, y - anchor.y);
}

void DrawBarText(Image16& target, i32 x, i32 y, const String& text) {
    TextStyle style = kBarTextStyle;
    TheFontSet.DrawLine(style, target, Point(x, y), text);
}

// An amount written at (x, y) so that it ends within the room.
void DrawAmount(Image16& target, i32 x, i32 y, i32 amount, i32 room) {
    TextStyle style = kBarTextStyle;
    // The text may be a shortened form of the number when the full digits do not fit the room.
    const String text = TheFontSet.FitNumber(amount, style, room);
    TheFontSet.DrawLine(style, target, Point(x, y), text);
}

// Called after the picture is drawn, since the bevel and the darkening go on top of it. Of the
// button's state only the pressed bit is passed on.
void FinishFace(Image16& target, const Button& button, const Rect& rect) {
    const bool enabled = button.IsEnabled();
    DrawBevel(target, rect, (enabled ? 0u : u32(DRAW_DISABLED)) | (button.state & DRAW_PRESSED));
    if (!enabled) target.Darken75(rect);
}

void DarkenEdges(Image16& target, const Rect& area) {
    target.Darken75(Rect(area.x, area.y + area.height - 1, area.width, 1));
    // One pixel shorter than the area, so the corner is not darkened twice.
    target.Darken75(Rect(area.x + area.width - 1, area.y, 1, area.height - 1));
}

// Marks the view and everything below it, because a dirty parent does not set the flag of its
// children. A null view is accepted.
void MarkDirtyTree(View* view) {
    if (view == nullptr) return;
    view->dirty = 1;
    for (View* child : view->children) MarkDirtyTree(child);
}

}  // namespace

CalendarDate DateOfDay(i32 day) {
    // Days count from 1, with 7 to a week and 28 to a month, so the day is first made zero-based.
    // Day 38 gives d = 37: month 37 / 28 + 1 = 2, week 9 / 7 + 1 = 2, day 37 % 7 + 1 = 3. Day 1
    // gives 1, 1, 1.
    const i32 d = day - 1;
    return CalendarDate{d / 28 + 1, (d % 28) / 7 + 1, d % 7 + 1};
}

String BatteryText(int percent) {
    // A reading of zero or less is treated like an unknown one and shown as question marks.
    if (percent <= 0 || percent == sys::kBatteryUnknown) return String(u"???%");
    return String::Format(u"%d%%", percent);
}

// ---------------------------------------------------------------------------------------------

TopStatusBar::TopStatusBar(UiRoot* root, CommandListener* listener, const Rect& rect, World& world)
    : View(root, rect, VIEW_PLAIN, 0, kFlags), world_(world) {
    // The button reports to the listener handed in, not to this bar, which has no command handler
    // here.
    menuButton = new IconButton(root, listener, Rect(rect.width - kMenuButtonWidth, 0, kMenuButtonWidth, rect.height),
                                38, kCmdGameMenu, kFlags);
    AddChild(menuButton);
}

// The extra 13 pixels come once, after the first icon: the positions are 1, 55, 96, 137 and so on.
i32 TopStatusBar::ResourceX(i32 r) { return 1 + kResourceStep * r + (r > 0 ? kCurrencyExtra : 0); }

void TopStatusBar::OnPenDown(const Point& point) {
    (void)point;
    // Each pen down goes to the next of three displays, and the remainder brings mode 2 back to 0.
    mode = (mode + 1) % 3;
    dirty = 1;
}

void TopStatusBar::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect bar = GetScreenRect();
    const Rect area(bar.x, bar.y, bar.width - kMenuButtonWidth, bar.height);
    TileSprite(*target, kBarTile, area);
    DarkenEdges(*target, area);
    Player* viewed = Viewed(world_);
    const i32 top = bar.y + 1;

    if (mode == kResources) {
        for (i32 i = 0; i < Resources::kCount; ++i) {
            const i32 x = bar.x + ResourceX(i);
            DrawAtTopLeft(*target, kResourceIcon + static_cast<u32>(i), x, top);
            // The amount ends a pixel before the next icon, the last one before the menu button.
            const i32 next = i + 1 < Resources::kCount ? bar.x + ResourceX(i + 1) : area.x + area.width;
            if (viewed != nullptr) DrawAmount(*target, x + 18, top, viewed->GetResources()[i], next - 1 - (x + 18));
        }
        return;
    }
    if (mode == kArmy) {
        const Hero* hero = viewed != nullptr ? viewed->CurrentHero() : nullptr;
        // Without a hero only the empty bar is left, as its background is already drawn.
        if (hero == nullptr) return;
        i32 x = bar.x + 1;
        for (i32 slot = 0; slot < Army::kSlots; ++slot) {
            const CreatureStack& stack = hero->GetArmy()[slot];
            // An empty slot draws nothing but keeps its place, so the other stacks do not shift.
            if (!stack.IsEmpty()) {
                TheSpriteStore.Draw(kCreatureIcon + static_cast<u32>(stack.creature), *target, x, top);
                // The count ends a pixel before the separator, the last one before the menu button.
                const i32 end = slot < Army::kSlots - 1 ? x + 41 : area.x + area.width;
                // A slot that has a separator after it leaves 40 - 15 = 25 pixels for the count.
                DrawAmount(*target, x + 15, top, stack.count, end - 1 - (x + 15));
            }
            x += 41;
            if (slot < Army::kSlots - 1) {
                target->VLine(Point(x, top), bar.y + 14, 0x0000, 64);
                // Two pixels for the separator make a step of 43, so the slots start at 1, 44, 87
                // and on. The last slot has no line after it.
                x += 2;
            }
        }
        return;
    }
    // Reached in the third mode. The clock and battery are read at this moment, so they show the
    // state of the last redraw and do not advance by themselves.
    const CalendarDate date = DateOfDay(world_.Day());
    const String line =
        String::Format(u"#S0#FDB9%s: #S1#FFDB%d  #S0#FDB9%s: #S1#FFDB%d  #S0#FDB9%s: #S1#FFDB%d", TheTextTable.Get(210),
                       date.month, TheTextTable.Get(211), date.week, TheTextTable.Get(212), date.day);
    TheFontSet.DrawLineDefault(*target, Point(bar.x + 3, top), line);
    const sys::LocalTime now = sys::GetLocalTime();
    const String clock = String::Format(u"%02d : %02d", now.hour, now.minute);
    // At 230 unless the font is too wide for that: the clock always ends before the battery.
    TextStyle clockStyle = kBarTextStyle;
    const i32 clockWidth = TheFontSet.MeasureLine(clockStyle, clock).width;
    // A clock up to 29 pixels wide starts at 230. One of 35 pixels starts at 259 - 35 = 224, and
    // so still ends before the battery icon at 260.
    DrawBarText(*target, bar.x + std::min<i32>(230, 259 - clockWidth), top, clock);
    TheSpriteStore.Draw(kBatteryIcon, *target, bar.x + 260, top);
    DrawBarText(*target, bar.x + 272, top, BatteryText(sys::BatteryPercent()));
}

// ---------------------------------------------------------------------------------------------

HeroToolbar::HeroToolbar(UiRoot* root, const Rect& rect, GameShell& shell)
    : View(root, rect, VIEW_PLAIN, 0, kFlags), shell_(shell) {
    // The toolbar makes itself the listener of its children, so their commands arrive in OnCommand
    // below.
    AddChild(new HeroPortraitButton(root, this, Rect(0, 0, 32, 20), kCmdPopupList, shell.GetWorld()));
    // This bar and the next share the id kCmdHeroBars, for which OnCommand has no case; a command
    // from them leads only to the redraw at its end.
    AddChild(new HeroMovementBar(root, this, Rect(33, 0, 62, 3), kCmdHeroBars, shell.GetWorld()));
    AddChild(new HeroManaBar(root, this, Rect(96, 0, 62, 3), kCmdHeroBars, shell.GetWorld()));
    AddChild(new IconButton(root, this, Rect(33, 4, 20, 16), 42, kCmdToolScreen, kFlags));
    AddChild(new IconButton(root, this, Rect(54, 4, 20, 16), 49, kCmdToolSelect, kFlags));
    AddChild(new IconButton(root, this, Rect(75, 4, 20, 16), 47, kCmdToolNext, kFlags));
    AddChild(new IconButton(root, this, Rect(96, 4, 20, 16), 44, kCmdContinueMove, kFlags));
    AddChild(new IconButton(root, this, Rect(117, 4, 20, 16), 45, kCmdSpellBook, kFlags));
    AddChild(new IconButton(root, this, Rect(138, 4, 20, 16), 46, kCmdMessage, kFlags));
}

void HeroToolbar::OnCommand(Control* sender, i32 code, i32 value) {
    (void)code;
    (void)value;
    if (sender == nullptr) return;
    switch (sender->id) {
        case kCmdToolScreen: shell_.SwitchScreen(GameShell::HeroView); break;
        case kCmdToolSelect:
            // Selecting, like moving on and continuing a route, acts on the player on turn and
            // does nothing when he has no hero.
            if (Hero* hero = CurrentHero(shell_.GetWorld())) hero->Select();
            break;
        case kCmdToolNext:
            if (Player* player = Current(shell_.GetWorld())) player->NextHero();
            break;
        case kCmdContinueMove:
            // Only a route goes on: a hero standing on a site with none left does not visit again.
            if (Hero* hero = CurrentHero(shell_.GetWorld()); hero != nullptr && !hero->path.IsEmpty())
                hero->ContinueMove();
            break;
        case kCmdSpellBook: {
            // The book is opened for the viewed player's hero, unlike the movement commands above,
            // which take the hero of the player on turn.
            Hero* hero = ViewedHero(shell_.GetWorld());
            if (hero == nullptr) break;
            SpellBookDialog book(root, shell_.Database(), hero, SpellBookDialog::kAdventure);
            // The spell is read from the dialog while it still exists, and cast only if the dialog
            // was closed with a cast.
            if (book.RunModal() == SpellBookDialog::kCast) hero->CastAdventureSpell(book.GetSelectedSpell());
            break;
        }
        case kCmdMessage: {
            MessageDialog message(root, String(), TheTextTable.Get(48),
                                  Viewed(shell_.GetWorld()) != nullptr ? Viewed(shell_.GetWorld())->ColourId() : -1);
            message.RunModal();
            break;
        }
        case kCmdPopupList:
            // The list is placed from the button's screen position, above and to the right, within
            // the 320 by 240 screen.
            if (root != nullptr)
                root->ShowPopup(new HeroPopupList(root, Viewed(shell_.GetWorld())), sender->GetScreenPos(),
                                Rect(0, 0, 320, 240), PlaceAbove | PlaceRight);
            break;
        default: break;
    }
    // Starts from the parent, so the neighbouring toolbar is redrawn too: a command here may
    // change what its buttons show. Commands without a case of their own also end here.
    MarkDirtyTree(parent != nullptr ? parent : this);
}

CastleToolbar::CastleToolbar(UiRoot* root, const Rect& rect, GameShell& shell)
    : View(root, rect, VIEW_PLAIN, 0, kFlags), shell_(shell) {
    AddChild(new CastleIconButton(root, this, Rect(0, 0, 32, 20), kCmdPopupList, shell.GetWorld()));
    // Fills the strip over the buttons where the hero toolbar has its two bars; at the width of 95
    // given below it is 62 pixels wide.
    AddChild(new FramePanel(root, Rect(33, 0, rect.width - 33, 3)));
    AddChild(new IconButton(root, this, Rect(33, 4, 20, 16), 43, kCmdToolScreen, kFlags));
    AddChild(new IconButton(root, this, Rect(54, 4, 20, 16), 49, kCmdToolSelect, kFlags));
    AddChild(new IconButton(root, this, Rect(75, 4, 20, 16), 48, kCmdToolNext, kFlags));
}

void CastleToolbar::OnCommand(Control* sender, i32 code, i32 value) {
    (void)code;
    (void)value;
    if (sender == nullptr) return;
    switch (sender->id) {
        case kCmdToolScreen: shell_.SwitchScreen(GameShell::CastleView); break;
        case kCmdToolSelect:
            // Works on the castle of the player on turn, while the pop-up list further down is
            // built for the viewed player.
            if (Castle* castle = CurrentCastle(shell_.GetWorld())) castle->ShowOnMap();
            break;
        case kCmdToolNext:
            if (Player* player = Current(shell_.GetWorld())) player->NextCastle();
            break;
        case kCmdPopupList:
            if (root != nullptr)
                root->ShowPopup(new CastlePopupList(root, Viewed(shell_.GetWorld())), sender->GetScreenPos(),
                                Rect(0, 0, 320, 240), PlaceAbove | PlaceRight);
            break;
        default: break;
    }
    // As in the hero toolbar, the whole bottom bar is redrawn because both halves may have
    // changed.
    MarkDirtyTree(parent != nullptr ? parent : this);
}

// ---------------------------------------------------------------------------------------------

AdventureBottomBar::AdventureBottomBar(UiRoot* root, CommandListener* screen, const Rect& rect, GameShell& shell)
    : View(root, rect, VIEW_PLAIN, 0, kFlags), shell_(shell) {
    const i32 w = rect.width;
    // The parts leave gaps of one pixel between them: the hero toolbar ends at 157, the panel
    // covers 159 to 165, and the castle toolbar starts at 167. Keep the widths in step when one of
    // them changes.
    heroToolbar = new HeroToolbar(root, Rect(0, 1, 158, 20), shell);
    AddChild(heroToolbar);
    AddChild(new FramePanel(root, Rect(159, 1, 7, 20)));
    castleToolbar = new CastleToolbar(root, Rect(167, 1, 95, 20), shell);
    AddChild(castleToolbar);
    AddChild(new FramePanel(root, Rect(263, 1, 7, 20)));
    // This button reports to the bar, which switches the screen itself; the next one reports to
    // the adventure screen, where ending a turn includes the save.
    AddChild(new IconButton(root, this, Rect(w - 49, 1, 24, 20), 50, kCmdSurveyMap, kFlags));
    AddChild(new IconButton(root, screen, Rect(w - 24, 1, 24, 20), 57, kCmdEndTurn, kFlags));
}

void AdventureBottomBar::Draw() {
    // Gives the one-pixel gaps between the children and the row above them their black colour.
    if (Image16* target = Target(root)) target->FillRect(GetScreenRect(), 0x0000);
}

void AdventureBottomBar::OnCommand(Control* sender, i32 code, i32 value) {
    (void)code;
    (void)value;
    if (sender != nullptr && sender->id == kCmdSurveyMap) shell_.SwitchScreen(GameShell::SurveyMap);
}

// ---------------------------------------------------------------------------------------------

TurnBanner::TurnBanner(UiRoot* root, const Rect& rect, World& world)
    : View(root, rect, VIEW_PLAIN, 0, 0), world_(world) {}

void TurnBanner::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    // With nobody on turn the colour is -1, which the sprite choice below still turns into a valid
    // number: -1 + 3 = 2, while colour 0 takes sprite 3.
    const i32 colour = Current(world_) != nullptr ? Current(world_)->ColourId() : -1;
    TileSprite(*target, static_cast<SpriteId>(colour + 3), r);
    DrawBevel(*target, r, 0);
    // The style and colour markup must come before the name, as it applies to the text that
    // follows it.
    String text(u"#S2");
    text.Append(PlayerColourMarkup(colour));
    text.Append(TheTextTable.Get(static_cast<u32>(ColourNameText(colour))));
    text.Append(u" ");
    text.Append(TheTextTable.Get(189));
    TheFontSet.DrawLineDefault(*target, Point(r.x, r.y), text, r, ALIGN_CENTER);
}

// ---------------------------------------------------------------------------------------------

HeroPortraitButton::HeroPortraitButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, World& world)
    : Button(root, listener, rect, id, kFlags), world_(world) {}

void HeroPortraitButton::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    const Hero* hero = CurrentHero(world_);
    // The substitute portrait serves both for no hero and for a hero without a template.
    const SpriteId portrait =
        hero != nullptr && hero->Template() != nullptr ? SpriteId(hero->Template()->portrait) : kNoHeroPortrait;
    DrawAtTopLeft(*target, portrait, r.x, r.y);
    // Comes last so that a disabled button darkens the portrait as well.
    FinishFace(*target, *this, r);
}

HeroMovementBar::HeroMovementBar(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, World& world)
    : Button(root, listener, rect, id, kFlags), world_(world) {}

void HeroMovementBar::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Hero* hero = CurrentHero(world_);
    // The bar is measured against 250 movement points. Without a hero it is drawn empty in another
    // colour, so it does not look like a hero who has used up his movement.
    if (hero != nullptr)
        DrawProgressBar(*target, false, GetScreenRect(), 0x05E0, hero->movementPoints, 250);
    else
        DrawProgressBar(*target, false, GetScreenRect(), 0xC618, 0, 250);
}

HeroManaBar::HeroManaBar(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, World& world)
    : Button(root, listener, rect, id, kFlags), world_(world) {}

void HeroManaBar::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Hero* hero = CurrentHero(world_);
    // Works like the movement bar, but against 100 spell points.
    if (hero != nullptr)
        DrawProgressBar(*target, false, GetScreenRect(), 0x241F, hero->spellPoints, 100);
    else
        DrawProgressBar(*target, false, GetScreenRect(), 0xC618, 0, 100);
}

CastleIconButton::CastleIconButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, World& world)
    : Button(root, listener, rect, id, kFlags), world_(world) {}

void CastleIconButton::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    const Castle* castle = CurrentCastle(world_);
    SpriteId picture = kNoCastlePicture;
    // The pictures lie in groups of six factions for each size class: faction 2 in size class 1
    // takes 700 + 2 + 6 = 708. A faction number above 5 would run into the next size.
    if (castle != nullptr && castle->Type() != nullptr)
        picture = kCastlePicture + static_cast<u32>(castle->Type()->faction + 6 * castle->Type()->sizeClass);
    DrawAtTopLeft(*target, picture, r.x, r.y);
    // The mark appears when the castle can build nothing more today. It is drawn before
    // FinishFace, so it is darkened together with the picture.
    if (castle != nullptr && !castle->CanBuildToday()) DrawAtTopLeft(*target, kBuiltTodayMark, r.x + 23, r.y + 11);
    FinishFace(*target, *this, r);
}
