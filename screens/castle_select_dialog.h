// The choice of one of a player's castles: where a retreating or surrendering hero goes, and
// where the castle-travel spell takes a hero. Only a castle without a hero standing in it can
// be chosen. Ends with 0 (the chosen castle is then set) or 1 (Cancel).
#pragma once

#include "engine/ui/dialog.h"
#include "engine/ui/list_box.h"
#include "engine/util/string.h"

class Castle;
class Player;
class TextButton;

// One 26-pixel row per castle of the player, in the order of the player's castle list.
class CastleList : public ListBox {
public:
    CastleList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, Player* player);

    void DrawBackground(const Rect& rect) override;
    void DrawItem(i32 row, bool selected, const Rect& rect) override;
    i32 GetItemHeight() override { return 26; }
    i32 GetItemCount() override;

    // The player's castle at the row, or null.
    Castle* CastleAt(i32 row) const;

    Player* player;
};

class CastleSelectDialog : public Dialog {
public:
    static constexpr i32 kListId = 101;
    static constexpr i32 kScrollBarId = 102;

    CastleSelectDialog(UiRoot* root, Player* player, const String& title, u32 okText);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // Valid when RunModal returned 0.
    Castle* ChosenCastle() const { return chosen; }

    // The castle at the row may be chosen: it exists and no hero stands in it.
    static bool CanChoose(Castle* castle);

    Castle* chosen = nullptr;
    Player* player;
    String title;
    u32 okText;

private:
    CastleList* list_ = nullptr;
    TextButton* ok_ = nullptr;
};
