// The dialogs the map objects open for a hero of the player at the device: creatures joining a
// full army, the attack question at a guarded site, the troop exchange with an own
// construction's garrison, and a map item's own message.
#pragma once

#include "engine/ui/dialog.h"
#include "engine/ui/message_dialog.h"
#include "engine/util/string.h"
#include "world/army.h"

class ArmyStrip;
class Hero;
class MapItem;
class OwnCnst;
class ToggleButton;

// The joining stack in a strip of its own beside the hero's army; what is left there at OK is
// lost with the dialog.
class JoinCreaturesDialog : public Dialog {
public:
    JoinCreaturesDialog(UiRoot* root, Hero* hero, const CreatureStack& stack);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    Hero* hero;
    Army joining;
    String title;
    ArmyStrip* joiningStrip = nullptr;
    ArmyStrip* heroStrip = nullptr;
};

// Whether to attack the guards of a site: Yes ends with 2, No with 3. Count style 1 writes the
// army-size words, 2 the exact numbers.
class GuardedSiteDialog : public Dialog {
public:
    GuardedSiteDialog(UiRoot* root, const String& siteName, const CreatureStack* guards, i32 frameStyle,
                      i32 countStyle);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    String siteName;
    const CreatureStack* guards;  // seven slots
    i32 countStyle;
};

// Moves creatures between an own construction's guards (which may be emptied) and the hero's
// army.
class GarrisonDialog : public Dialog {
public:
    GarrisonDialog(UiRoot* root, Hero* hero, OwnCnst* construction);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    Hero* hero;
    OwnCnst* construction;
    ArmyStrip* heroStrip = nullptr;
    ArmyStrip* guardStrip = nullptr;
    ToggleButton* splitToggle = nullptr;
};

// A map item's own message under the item's name; nothing in the game opens it.
class MapItemMessageDialog : public MessageDialog {
public:
    MapItemMessageDialog(UiRoot* root, Hero* hero, MapItem* item);

    MapItem* item;
    Hero* hero;
};
