// The dialogs of the combat toolbar: a side's hero with Retreat and Surrender, the offer to
// surrender for gold, the choice of a refuge castle (also the castle-travel spell's choice of
// destination) and the battle's log.
#pragma once

#include "engine/ui/dialog.h"
#include "engine/ui/list_box.h"
#include "engine/util/array.h"
#include "engine/util/string.h"

class Castle;
class Hero;
class Player;
class TextButton;

class HeroInfoDialog : public Dialog {
public:
    enum Flags : i32 { kSurrenderAllowed = 1, kRetreatAllowed = 2 };
    enum Result : i32 { kSurrender = 2, kRetreat = 3, kClose = 1 };

    HeroInfoDialog(UiRoot* root, Hero* hero, i32 buttonFlags);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override { size = Size(180, 105); }
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // "+2" above 0, else the plain number.
    static String SignedValue(i32 value);

    Hero* hero;
    i32 buttonFlags;
};

class SurrenderDialog : public Dialog {
public:
    SurrenderDialog(UiRoot* root, Hero* enemy, i32 price);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    // 200 x 80, taller when the heading and the price need more lines than the box has.
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;
    String Heading() const;
    String PriceText() const;

    Hero* enemy;
    i32 price;
};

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

// The choice of one of a player's castles: only a castle without a hero standing in it can be
// chosen. Ends with 0 (the chosen castle is then set) or 1 (Cancel).
class CastleSelectDialog : public Dialog {
public:
    static constexpr i32 kListId = 101;
    static constexpr i32 kScrollBarId = 102;

    CastleSelectDialog(UiRoot* root, Player* player, const String& title, u32 okText);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override { size = Size(200, 175); }
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // Valid when RunModal returned 0.
    Castle* ChosenCastle() const { return chosen; }
    CastleList* List() const { return list_; }
    TextButton* OkButton() const { return ok_; }

    // The castle may be chosen: it exists and no hero stands in it.
    static bool CanChoose(Castle* castle);

    Castle* chosen = nullptr;
    Player* player;
    String title;
    u32 okText;

private:
    CastleList* list_ = nullptr;
    TextButton* ok_ = nullptr;
};

// One 15-pixel row per line of the log, cut with "..." to the row.
class LogTextList : public ListBox {
public:
    LogTextList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, const Array<String>* lines);

    void DrawBackground(const Rect& rect) override;
    void DrawItem(i32 row, bool selected, const Rect& rect) override;
    i32 GetItemHeight() override { return 15; }
    i32 GetItemCount() override { return lines ? static_cast<i32>(lines->Count()) : 0; }

    const Array<String>* lines;  // the combat screen's
};

class CombatLogDialog : public Dialog {
public:
    static constexpr i32 kListId = 101;
    static constexpr i32 kScrollBarId = 102;

    CombatLogDialog(UiRoot* root, i32 frameStyle, const Array<String>* lines);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override { size = Size(260, 180); }
    void OnCommand(Control* sender, i32 code, i32 value) override;

    LogTextList* List() const { return list_; }

    const Array<String>* lines;

private:
    LogTextList* list_ = nullptr;
};
