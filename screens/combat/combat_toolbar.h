// The bar under the battlefield: the two sides' hero buttons, the mode selector (move and
// melee, shoot, information), wait, defend, the spell book, the message and the combat log.
// Its controls report to the combat screen.
#pragma once

#include "engine/ui/view.h"

class CommandListener;
class FramePanel;
class HeroButton;
class IconButton;
class IconTabBar;

class CombatToolbar : public View {
public:
    enum Id : i32 {
        kAttackerHero = 1025,
        kDefenderHero = 1026,
        kModeSelector = 1027,
        kWait = 1028,
        kDefend = 1029,
        kLog = 1030,
        kMessage = 1031,
        kSpellBook = 1032,
        kSpare = 1033,
    };
    // Bits of UpdateButtons.
    enum Flags : i32 {
        kComputerActs = 1,
        kAnimating = 2,
        kMeleeTab = 4,
        kShootTab = 8,
        kInfoTab = 16,
        kSpellBookAllowed = 32,
        kWaitAllowed = 64,
    };

    CombatToolbar(UiRoot* root, CommandListener* listener, const Rect& rect);

    void Draw() override;
    void UpdateButtons(i32 flags);

    IconButton* waitButton;
    IconButton* defendButton;
    IconButton* spellBookButton;
    IconButton* messageButton;
    IconButton* logButton;
    IconButton* spareButton;
    HeroButton* attackerHero;
    HeroButton* defenderHero;
    IconTabBar* modeSelector;
};
