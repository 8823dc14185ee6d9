#pragma once
// The pop-up list of the viewed player's castles: picture, name and daily income per row;
// choosing a row makes that castle the current one.
#include "engine/ui/popup_list.h"
#include "world/resources.h"

class Castle;
class Player;

class CastlePopupList : public PopupList {
public:
    // The given player's castles (null: none).
    CastlePopupList(UiRoot* root, Player* player);

    void DrawRow(i32 row, Image16& target, const Rect& rect, u32 state) override;
    void OnRowActivated(i32 row) override;

    Castle* CastleAt(i32 row) const;
    // The castle's base income plus that of every built income building.
    static Resources DailyIncome(const Castle* castle);

    Player* player;
};
