/*
 * Builds the castle screen from six pages that share one area, shows one of them at a time, and
 * routes taps and buttons. SetCastle brings in another castle: it hands the castle to the pages,
 * the header and the tab bar, then works out which tabs are open. The tab bar's selected tab and
 * the screen's currentPage are separate values, so code that changes the page calls SelectTab and
 * ShowPage together, while a tab change reported by the bar is answered with ShowPage alone. Tab
 * numbers and page numbers are the same.
 */
#include "screens/castle_screen.h"

#include "advmap/adventure_toolbars.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/icon_tab_bar.h"
#include "engine/ui/list_box.h"
#include "engine/ui/ui_root.h"
#include "screens/castle_pages.h"
#include "screens/marketplace.h"
#include "world/building.h"
#include "world/castle.h"
#include "screens/game_shell.h"
#include "world/player.h"
#include "world/world.h"

namespace {

constexpr u32 kFlags = VIEW_VISIBLE | VIEW_ENABLED;
// The order follows CastleScreen::Page: index 4 (icon 77) is the marketplace tab and index 5 (icon
// 78) the tavern tab. Reordering one list without the other would put an icon on the wrong page.
constexpr SpriteId kTabIcons[CastleTabBar::kTabCount] = {74, 71, 75, 76, 77, 78};
constexpr SpriteId kCloseIcon = 58;
constexpr SpriteId kPrevIcon = 64;
constexpr SpriteId kNextIcon = 63;
constexpr i32 kTavernType = 42;
constexpr i32 kMarketplaceType = 43;

Image16* Target(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

// A null castle, a missing building and a building that is present but not built all give false,
// so callers need no checks of their own.
bool IsBuilt(const Castle* castle, i32 type) {
    const Building* building = castle != nullptr ? castle->FindBuilding(type) : nullptr;
    return building != nullptr && building->IsBuilt();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CastleTabBar::CastleTabBar(UiRoot* root, CommandListener* listener, const Rect& rect)
    : View(root, rect, VIEW_PLAIN, kId, kFlags) {
    tabs = new IconTabBar(root, listener, Rect(0, 1, 192, 20), kTabCount, kTabsId);
    for (SpriteId icon : kTabIcons) tabs->AddIcon(icon);
    tabs->selectedTab = 0;
    AddChild(tabs);
    AddChild(new IconButton(root, listener, Rect(rect.width - 30, 1, 30, 20), kCloseIcon, kCloseId, kFlags));
}

void CastleTabBar::SetCastle(Castle* value) {
    castle = value;
    dirty = 1;
}

void CastleTabBar::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    target->FillRect(r, 0x0000);
    // The filler leaves one black column on either side. With a bar 320 wide and tabs 192 wide it
    // covers columns 193 to 288, so 192 and 289 stay black and the close button starts at 290.
    const Rect filler(r.x + tabs->width + 1, r.y + 1, r.width - tabs->width - 32, 20);
    TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, filler);
    DrawBevel(*target, filler, 0);
}

// ---------------------------------------------------------------------------------------------

CastleHeader::CastleHeader(UiRoot* root, CommandListener* listener, const Rect& rect)
    : View(root, rect, VIEW_PLAIN, kId, kFlags) {
    AddChild(new IconButton(root, listener, Rect(0, 1, 32, rect.height - 2), kPrevIcon, kPrevId, kFlags));
    AddChild(new IconButton(root, listener, Rect(rect.width - 32, 1, 32, rect.height - 2), kNextIcon, kNextId, kFlags));
}

void CastleHeader::SetCastle(Castle* value) {
    castle = value;
    dirty = 1;
}

void CastleHeader::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    target->FillRect(r, 0x0000);
    // The name field sits between the two 32-pixel buttons with a black column at each end: at
    // width 320 it covers columns 33 to 286, and the next button starts at 288.
    const Rect field(r.x + 33, r.y + 1, r.width - 66, r.height - 2);
    TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, field);
    DrawBevel(*target, field, 0);
    if (castle == nullptr) return;
    TextStyle style{2, 0xFFFF, 0x0000, 255};
    // A name from a map or a save may be of any length: it is cut inside the bevel.
    const String name = TheFontSet.Ellipsize(castle->Name(), style, field.width - 2);
    TheFontSet.DrawLine(style, *target, Point(field.x, field.y), name, field, ALIGN_CENTER);
}

// ---------------------------------------------------------------------------------------------

CastlePage::CastlePage(UiRoot* root) : View(root, Rect(0, kTop, kWidth, kHeight), VIEW_PLAIN, 0, VIEW_ENABLED) {}

void CastlePage::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, r);
    target->Darken75(r);
}

// ---------------------------------------------------------------------------------------------

CastleScreen::CastleScreen(UiRoot* root, GameShell& shell) : GameScreen(root, false), shell_(shell) {
    // CastlePage leaves out VIEW_VISIBLE, so a page starts hidden until ShowPage reveals it. The
    // whole array must be filled before SetCastle runs, because that calls through each entry.
    pages[kBuildPage] = new BuildPage(root, this);
    pages[kArmyPage] = new ArmyPage(root, shell.GetWorld());
    pages[kGuildPage] = new MageGuildPage(root, shell.Database());
    pages[kBlankPage] = new CastlePage(root);
    pages[kMarketPage] = new MarketPage(root, shell.GetWorld());
    pages[kTavernPage] = new TavernPage(root);
    for (CastlePage* page : pages) AddChild(page);
    AddChild(new TopStatusBar(root, this, Rect(0, 0, width, 15), shell.GetWorld()));
    AddChild(new CastleHeader(root, this, Rect(0, 15, width, 22)));
    // On a screen 240 pixels high the bar starts at 219, exactly where the pages end (kTop 37 +
    // kHeight 182). The member must be set before SetCastle, which reaches the tabs through it.
    tabBar = new CastleTabBar(root, this, Rect(0, height - 21, width, 21));
    AddChild(tabBar);
    Player* player = shell_.GetWorld().CurrentPlayer();
    // Without a current player or castle the screen opens with a null castle, so pages must accept
    // null in SetCastle.
    SetCastle(player != nullptr ? player->CurrentCastle() : nullptr);
    ShowPage(kBuildPage);
}

void CastleScreen::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    target->FillRect(GetScreenRect(), kBackground);
}

bool CastleScreen::Update(const Fixed& elapsed) {
    (void)elapsed;
    return true;
}

void CastleScreen::SetCastle(Castle* value) {
    castle = value;
    // This runs before the pages receive the castle, so a page that reads it in its own SetCastle
    // sees the updated state.
    if (castle != nullptr) castle->UpdateBuildAvailability();
    for (CastlePage* page : pages) page->SetCastle(castle);
    if (View* header = FindChild(CastleHeader::kId)) static_cast<CastleHeader*>(header)->SetCastle(castle);
    if (View* bar = FindChild(CastleTabBar::kId)) static_cast<CastleTabBar*>(bar)->SetCastle(castle);
    UpdateTabs();
    // Stepping from a castle with a tavern to one without it, while the tavern tab is selected,
    // closes tab 5 and lands here. If the tab is still open the page stays as it is and ShowPage
    // is not called, so the page learns of the new castle through SetCastle alone.
    if (!tabBar->tabs->IsTabEnabled(tabBar->tabs->selectedTab)) {
        SelectTab(kBuildPage);
        ShowPage(kBuildPage);
    }
}

// Hides the current page and reveals the requested one; an index outside the tabs is ignored.
// Hiding comes first so that showing the current page again leaves it visible, with its content
// refreshed. Neither the tab's enabled state nor the selected tab is touched here.
void CastleScreen::ShowPage(i32 index) {
    if (index < 0 || index >= CastleTabBar::kTabCount) return;
    if (currentPage >= 0) {
        pages[currentPage]->dirty = 1;
        pages[currentPage]->visible = 0;
    }
    CastlePage* page = pages[index];
    page->dirty = 1;
    page->visible = 1;
    page->Refresh();
    currentPage = index;
}

// Opens or closes the tabs that depend on buildings; the blank page's tab stays closed. The
// selection is not moved, so a caller that may close the selected tab must choose another, as
// SetCastle does.
void CastleScreen::UpdateTabs() {
    IconTabBar* tabs = tabBar->tabs;
    tabs->tabEnabled[kBlankPage] = 0;
    tabs->tabEnabled[kMarketPage] = IsBuilt(castle, kMarketplaceType) ? 1 : 0;
    tabs->tabEnabled[kTavernPage] = IsBuilt(castle, kTavernType) ? 1 : 0;
    tabs->dirty = 1;
}

// Moves the highlight without changing the page; callers follow it with ShowPage to keep the two
// in step.
void CastleScreen::SelectTab(i32 index) {
    tabBar->tabs->selectedTab = index;
    tabBar->tabs->dirty = 1;
}

// Walks down to the nearest enabled tab and stops at the first one, without wrapping round. From
// the marketplace (4) the closed blank tab (3) is skipped, so the guild (2) is tried next.
void CastleScreen::SelectPrevTab() {
    for (i32 tab = currentPage - 1; tab >= 0; --tab) {
        if (tabBar->tabs->IsTabEnabled(tab)) {
            SelectTab(tab);
            ShowPage(tab);
            return;
        }
    }
}

// Mirrors SelectPrevTab upwards: from the guild (2) with a tavern but no marketplace, tabs 3 and 4
// are skipped and 5 opens.
void CastleScreen::SelectNextTab() {
    for (i32 tab = currentPage + 1; tab < CastleTabBar::kTabCount; ++tab) {
        if (tabBar->tabs->IsTabEnabled(tab)) {
            SelectTab(tab);
            ShowPage(tab);
            return;
        }
    }
}

void CastleScreen::OnCommand(Control* sender, i32 code, i32 value) {
    if (sender == nullptr) return;
    switch (sender->id) {
        case CastleHeader::kPrevId:
        case CastleHeader::kNextId: {
            Player* player = shell_.GetWorld().CurrentPlayer();
            if (player == nullptr) return;
            Castle* next = sender->id == CastleHeader::kPrevId ? player->PrevCastle() : player->NextCastle();
            // A null neighbour leaves the present castle on screen.
            if (next != nullptr) SetCastle(next);
            return;
        }
        case CastleTabBar::kTabsId:
            if (code == NotifyTabChanged) ShowPage(value);
            return;
        case CastleTabBar::kCloseId: shell_.ShowAdventureMap(); return;
        default: return;
    }
}

bool CastleScreen::OnKeyDown(HardwareButton button) {
    switch (button) {
        case BTN_UP:
        case BTN_DOWN:
            // Up and down are reported as handled on the other pages too, but they move a
            // selection only in the build list. The cast holds because the constructor puts a
            // BuildPage in this slot.
            if (currentPage == kBuildPage) {
                ListBox* list = static_cast<BuildPage*>(pages[kBuildPage])->List();
                if (button == BTN_UP)
                    list->SelectPrev();
                else
                    list->SelectNext();
            }
            return true;
        case BTN_LEFT: SelectPrevTab(); return true;
        case BTN_RIGHT: SelectNextTab(); return true;
        default: return false;
    }
}
