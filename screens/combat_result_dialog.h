// The outcome of a battle fought on screen, shown before it is applied to the map: whether the
// player's side won and how the battle ended, what its hero gained or suffered, and the
// creatures each side lost.
#pragma once

#include "combat/battle_result.h"
#include "engine/ui/dialog.h"
#include "engine/util/array.h"
#include "engine/util/string.h"
#include "world/army.h"

class Battle;
class BattleSide;

class CombatResultDialog : public Dialog {
public:
    static constexpr i32 kCellWidth = 30;
    static constexpr i32 kCellHeight = 35;
    static constexpr i32 kMinClientWidth = 150;
    // The frame must fit the 320-pixel screen.
    static constexpr i32 kMaxClientWidth = 320 - kFrameWidth;

    // The battle's units must still hold their losses: built before the result is applied.
    CombatResultDialog(UiRoot* root, Battle* battle, BattleResult result);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // The side of the human player: the defender when the attacker is a computer's or nobody's.
    static BattleSide* HumanSide(Battle* battle);

    const String& Title() const { return title; }
    const String& HeroLine() const { return heroLine; }

    Array<CreatureStack> attackerCasualties;
    Array<CreatureStack> defenderCasualties;
    String title;
    String heroLine;
    Battle* battle;
    BattleResult result;

private:
    void DrawCasualties(const Array<CreatureStack>& list, const Rect& client, i32 y);
};
