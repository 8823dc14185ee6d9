#pragma once
// The pop-up list of the viewed player's heroes: portrait, movement and spell bars, name and
// primary stats per row; choosing a row makes that hero the current one.
#include "engine/ui/popup_list.h"

class Hero;
class Player;

class HeroPopupList : public PopupList {
public:
    // The given player's heroes (null: none).
    HeroPopupList(UiRoot* root, Player* player);

    void DrawRow(i32 row, Image16& target, const Rect& rect, u32 state) override;
    void OnRowActivated(i32 row) override;

    Hero* HeroAt(i32 row) const;

    Player* player;
};
