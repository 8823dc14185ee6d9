/*
 * Shows two heroes one above the other so that stacks and artifacts can change hands. The two
 * panels are tied together when the screen is made: one drag group for both backpacks, army strips
 * joined to each other, and partner pointers that keep the split toggles alike. SetHeroPair then
 * binds the heroes to these lasting panels, and the close button in the bar sends its command to
 * the screen, which goes back to the adventure map.
 */
#include "screens/hero_meeting_screen.h"

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "screens/army_strip.h"
#include "screens/hero_screen.h"
#include "screens/game_shell.h"
#include "world/hero.h"
#include "world/hero_template.h"

namespace {
constexpr u32 kFlags = VIEW_VISIBLE | VIEW_ENABLED;
constexpr SpriteId kSplitIcon = 60;
constexpr SpriteId kCloseIcon = 58;
constexpr i32 kBarId = 65586;

Image16* TargetOf(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }
}  // namespace

HeroMeetingPanel::HeroMeetingPanel(UiRoot* root, const GameDatabase& database, CommandListener*,
                                   ArtifactDragGroup* group, Point origin)
    : View(root, Rect(origin.x, origin.y, kWidth, kHeight), VIEW_PLAIN, kId, kFlags) {
    backpack = new ArtifactBackpack(group, root, database, this, Point(55, 38), Size(32, 30), 7, 1, kBackpackId);
    AddChild(backpack);
    // Made before the strip, whose constructor takes it, but added as a child after it.
    split = new ToggleButton(root, this, Rect(kWidth - 23, kHeight - 38, 20, 36), kSplitIcon, kSplitId, kFlags, false);
    strip = new ArmyStrip(root, this, Point(3, 71), split, Size(41, 36), kStripId);
    AddChild(strip);
    AddChild(split);
}

void HeroMeetingPanel::SetHero(Hero* value) {
    hero = value;
    strip->SetArmy(value != nullptr ? &value->GetArmy() : nullptr, value, false);
    backpack->Bind(value);
    dirty = 1;
}

// A change of this panel's toggle is copied to the partner's, so the two armies are in the same
// split state.
void HeroMeetingPanel::OnCommand(Control* sender, i32 code, i32 value) {
    if (sender == split && code == NotifyToggled && partner != nullptr) partner->split->SetChecked(value != 0, false);
}

void HeroMeetingPanel::Draw() {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, r);
    target->Darken75(r);
    const Rect nameBar(r.x, r.y, r.width, 17);
    DrawBevel(*target, nameBar, 0);
    if (hero != nullptr)
        TheFontSet.DrawLineDefault(*target, Point(nameBar.x, nameBar.y), HeroTitleLine(hero, nameBar.width - 2),
                                   nameBar);
    target->HLine(Point(r.x, r.y + 17), r.x + r.width - 1, 0x0000);
    target->FrameRect(Rect(r.x + 2, r.y + 19, 50, 50), 0x0000);
    // The 50 x 50 frame leaves 48 x 48 inside, from (3, 20); subtracting the anchor brings the
    // picture's corner there.
    if (hero != nullptr && hero->Template() != nullptr) {
        const SpriteId portrait = hero->Template()->largePortrait;
        const Point anchor = TheSpriteStore.GetAnchor(portrait);
        TheSpriteStore.Draw(portrait, *target, r.x + 3 - anchor.x, r.y + 20 - anchor.y);
    }
    DrawBevel(*target, Rect(r.x + 3, r.y + 20, 48, 48), 0);
}

HeroMeetingBar::HeroMeetingBar(UiRoot* root, CommandListener* screen, const Rect& rect)
    : View(root, rect, VIEW_PLAIN, kBarId, kFlags) {
    AddChild(new IconButton(root, screen, Rect(rect.width - 30, 1, 30, 20), kCloseIcon, HeroMeetingScreen::kCloseId,
                            kFlags));
}

void HeroMeetingBar::Draw() {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    // Stops 30 pixels short for the close button and leaves the top row to the screen's black.
    const Rect face(r.x, r.y + 1, r.width - 30, 20);
    TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, face);
    DrawBevel(*target, face, 0);
}

HeroMeetingScreen::HeroMeetingScreen(UiRoot* root, GameShell& shell) : GameScreen(root, false), shell_(shell) {
    upper = new HeroMeetingPanel(root, shell.Database(), this, &group, Point(0, 0));
    AddChild(upper);
    // At 110 under a panel 109 high, which leaves one black row between them.
    lower = new HeroMeetingPanel(root, shell.Database(), this, &group, Point(0, 110));
    AddChild(lower);
    // Joined in both directions, so either army can give and take.
    upper->strip->JoinGroup(lower->strip);
    lower->strip->JoinGroup(upper->strip);
    upper->partner = lower;
    lower->partner = upper;
    bar = new HeroMeetingBar(root, this, Rect(0, height - 21, width, 21));
    AddChild(bar);
}

void HeroMeetingScreen::Draw() {
    Image16* target = TargetOf(root);
    if (target != nullptr) target->FillRect(GetScreenRect(), 0x0000, 255);
}

void HeroMeetingScreen::SetHeroPair(Hero* hero, Hero* other) {
    upper->SetHero(hero);
    lower->SetHero(other);
}

// Tests the id alone, so a notification of any kind from the close button leaves the screen.
void HeroMeetingScreen::OnCommand(Control* sender, i32, i32) {
    if (sender != nullptr && sender->id == kCloseId) shell_.ShowAdventureMap();
}
