// What the combat screen shows while the player aims or asks: the bar that replaces the toolbar
// while a spell is aimed, and the pop-up with a stack's figures in the information mode. The
// screen's pen and key handlers that use them live with them.
#pragma once

#include "engine/ui/framed_popup.h"
#include "engine/ui/view.h"

class BattleUnit;
class CombatSpell;
class CommandListener;
class TextButton;

class SpellTargetBar : public View {
public:
    static constexpr i32 kCancelId = 0;

    SpellTargetBar(UiRoot* root, CommandListener* listener, const Rect& rect, CombatSpell* spell);

    void Draw() override;

    CombatSpell* spell;  // not owned
    TextButton* cancelButton;
};

class CombatUnitInfoPopup : public FramedPopup {
public:
    static constexpr i32 kWidth = 80;
    static constexpr i32 kMaxEffects = 5;

    CombatUnitInfoPopup(UiRoot* root, i32 frameStyle, BattleUnit* unit);

    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;

    BattleUnit* unit;  // not owned
};
