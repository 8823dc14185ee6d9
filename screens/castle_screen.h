// The castle screen: one castle of the player whose turn it is, on six pages behind a tab bar
// (build, army and dwellings, mage guild, a blank page, marketplace, tavern), under the status
// bar and a header that names the castle and steps to the player's other castles.
#pragma once

#include "engine/ui/game_screen.h"
#include "engine/ui/view.h"

class Castle;
class GameShell;
class IconTabBar;
class CastlePage;

// The tab bar at the bottom: the six page tabs and the close button.
class CastleTabBar : public View {
public:
    static constexpr i32 kId = 65576;
    static constexpr i32 kTabsId = 103;
    static constexpr i32 kCloseId = 65841;
    static constexpr i32 kTabCount = 6;

    CastleTabBar(UiRoot* root, CommandListener* listener, const Rect& rect);
    void Draw() override;
    void SetCastle(Castle* value);

    IconTabBar* tabs = nullptr;
    Castle* castle = nullptr;
};

// The castle's name between the previous and next castle buttons.
class CastleHeader : public View {
public:
    static constexpr i32 kId = 65577;
    static constexpr i32 kPrevId = 101;
    static constexpr i32 kNextId = 102;

    CastleHeader(UiRoot* root, CommandListener* listener, const Rect& rect);
    void Draw() override;
    void SetCastle(Castle* value);

    Castle* castle = nullptr;
};

// The base of the six pages: bound to a castle, re-read when shown. A plain one is the blank page.
class CastlePage : public View {
public:
    static constexpr i32 kTop = 37;
    static constexpr i32 kWidth = 320;
    static constexpr i32 kHeight = 182;

    explicit CastlePage(UiRoot* root);
    void Draw() override;
    virtual void SetCastle(Castle* value) { castle = value; }
    virtual void Refresh() {}

    Castle* castle = nullptr;
};

class CastleScreen : public GameScreen {
public:
    enum Page : i32 { kBuildPage = 0, kArmyPage = 1, kGuildPage = 2, kBlankPage = 3, kMarketPage = 4, kTavernPage = 5 };
    static constexpr u16 kBackground = 0x2210;

    CastleScreen(UiRoot* root, GameShell& shell);

    void Draw() override;
    bool OnKeyDown(HardwareButton button) override;
    bool Update(const Fixed& elapsed) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    void SetCastle(Castle* value);
    void ShowPage(i32 index);
    void UpdateTabs();
    // After the build page completed a building: a new marketplace or tavern opens its tab.
    void NotifyBuilt() { UpdateTabs(); }
    void SelectPrevTab();
    void SelectNextTab();

    Castle* GetCastle() const { return castle; }
    i32 CurrentPage() const { return currentPage; }
    CastlePage* PageAt(i32 index) const {
        return index >= 0 && index < CastleTabBar::kTabCount ? pages[index] : nullptr;
    }
    CastleTabBar* TabBar() const { return tabBar; }

private:
    void SelectTab(i32 index);

    GameShell& shell_;
    CastleTabBar* tabBar = nullptr;
    Castle* castle = nullptr;
    i32 currentPage = -1;
    CastlePage* pages[CastleTabBar::kTabCount] = {};
};
