// Buying creatures from a castle's dwelling into an army: a slider up to what the dwelling
// holds and the owner can pay for, and the creature's information from its picture.
#pragma once

#include "engine/ui/dialog.h"
#include "world/resources.h"

class Army;
class DwellingBuilding;
class IconButton;
class Player;
class RaisedIconButton;
class SkinnedScrollBar;
class TextButton;
class World;

class RecruitDialog : public Dialog {
public:
    static constexpr i32 kMaxId = 100;
    static constexpr i32 kSliderId = 101;
    static constexpr i32 kPictureId = 201;

    // Recruits for the players of the world.
    RecruitDialog(UiRoot* root, World& world, DwellingBuilding* dwelling, Army* targetArmy);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // The player whose colour owns the dwelling's castle, or null.
    Player* Owner() const;
    i32 Creature() const;

    i32 available = 0;
    i32 amount = 0;
    i32 maximum = 0;
    Resources unitCost;
    IconButton* picture = nullptr;
    SkinnedScrollBar* slider = nullptr;
    RaisedIconButton* maxButton = nullptr;
    TextButton* okButton = nullptr;
    DwellingBuilding* dwelling;
    Army* targetArmy;

private:
    void SetAmount(i32 value);

    World& world_;
};
