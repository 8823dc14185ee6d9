/*
 * Builds the row of controls under the battlefield and decides which of them can be used. The
 * constructor lays the children out from left to right and gives the active ones the same
 * listener, so their commands go straight to it and not through the bar. UpdateButtons works out
 * every enabled state from its flags alone and remembers nothing, so a caller must pass the full
 * set each time.
 */
#include "screens/combat/combat_toolbar.h"

#include "engine/gfx/image16.h"
#include "engine/ui/frame_panel.h"
#include "screens/widgets/hero_button.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/icon_tab_bar.h"
#include "engine/ui/ui_root.h"

namespace {
constexpr u32 kShown = VIEW_VISIBLE | VIEW_ENABLED;
}

CombatToolbar::CombatToolbar(UiRoot* root, CommandListener* listener, const Rect& rect)
    : View(root, rect, VIEW_PLAIN, 0, kShown) {
    // Separators are 5 columns wide with a free column on either side: this button ends at column
    // 31, the panel covers 33 to 37 and the selector starts at 39.
    attackerHero = new HeroButton(root, listener, Rect(0, 1, 32, 20), kAttackerHero);
    AddChild(attackerHero);
    AddChild(new FramePanel(root, Rect(33, 1, 5, 20)));
    modeSelector = new IconTabBar(root, listener, Rect(39, 1, 75, 20), 3, kModeSelector);
    // The order of these icons fixes the tab numbers 0, 1 and 2 that UpdateButtons and the combat
    // screen rely on.
    modeSelector->AddIcon(52);
    modeSelector->AddIcon(53);
    modeSelector->AddIcon(54);
    AddChild(modeSelector);
    AddChild(new FramePanel(root, Rect(115, 1, 5, 20)));
    waitButton = new IconButton(root, listener, Rect(121, 1, 25, 20), 57, kWait, kShown);
    AddChild(waitButton);
    defendButton = new IconButton(root, listener, Rect(146, 1, 25, 20), 55, kDefend, kShown);
    AddChild(defendButton);
    AddChild(new FramePanel(root, Rect(172, 1, 5, 20)));
    spellBookButton = new IconButton(root, listener, Rect(178, 1, 24, 20), 72, kSpellBook, kShown);
    AddChild(spellBookButton);
    messageButton = new IconButton(root, listener, Rect(202, 1, 24, 20), 56, kMessage, kShown);
    AddChild(messageButton);
    AddChild(new FramePanel(root, Rect(227, 1, 5, 20)));
    logButton = new IconButton(root, listener, Rect(233, 1, 24, 20), 73, kLog, kShown);
    AddChild(logButton);
    spareButton = new IconButton(root, listener, Rect(257, 1, 24, 20), 38, kSpare, kShown);
    AddChild(spareButton);
    AddChild(new FramePanel(root, Rect(282, 1, 5, 20)));
    defenderHero = new HeroButton(root, listener, Rect(288, 1, 32, 20), kDefenderHero);
    AddChild(defenderHero);
}

void CombatToolbar::Draw() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    target->FillRect(GetScreenRect(), 0x0000, 255);
}

// With kMeleeTab, kInfoTab and kWaitAllowed (4 + 16 + 64 = 84) the bar is live, wait is enabled,
// the spell book is not, and tabs 0 and 2 are open. Either of the two lowest bits disables all the
// buttons, whatever else is set.
void CombatToolbar::UpdateButtons(i32 flags) {
    const u8 live = (flags & (kComputerActs | kAnimating)) == 0 ? 1 : 0;
    View* plain[] = {attackerHero, modeSelector, defendButton, messageButton, logButton, spareButton};
    for (View* v : plain) {
        v->enabled = live;
        v->dirty = 1;
    }
    waitButton->enabled = live && (flags & kWaitAllowed) ? 1 : 0;
    waitButton->dirty = 1;
    spellBookButton->enabled = live && (flags & kSpellBookAllowed) ? 1 : 0;
    spellBookButton->dirty = 1;
    // A button without a hero stays disabled.
    attackerHero->enabled = live && attackerHero->GetHero() != nullptr ? 1 : 0;
    defenderHero->enabled = live && defenderHero->GetHero() != nullptr ? 1 : 0;
    // The defender's button is not in the list above, so it needs its own redraw mark.
    defenderHero->dirty = 1;
    modeSelector->tabEnabled[0] = (flags & kMeleeTab) ? 1 : 0;
    modeSelector->tabEnabled[1] = (flags & kShootTab) ? 1 : 0;
    modeSelector->tabEnabled[2] = (flags & kInfoTab) ? 1 : 0;
}
