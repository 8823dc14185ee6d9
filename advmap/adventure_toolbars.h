// The bars of the adventure screen: the status bar across the top (resources, the selected
// hero's army, or the date with clock and battery, and the game-menu button), the bottom bar
// with the hero and castle toolbars, the survey-map and end-turn buttons, and the banner that
// takes the bottom bar's place while another player moves.
#pragma once

#include "engine/gfx/sprite_store.h"
#include "engine/gfx/text_style.h"
#include "engine/ui/button.h"
#include "engine/ui/command_listener.h"
#include "engine/ui/view.h"
#include "engine/util/string.h"

class GameShell;
class IconButton;
class World;

// Commands the bars send.
enum AdventureCommand : i32 {
    kCmdToolScreen = 110,  // hero screen / castle screen
    kCmdToolSelect = 111,  // select hero / show castle
    kCmdToolNext = 112,    // next hero / next castle
    kCmdContinueMove = 113,
    kCmdSpellBook = 114,
    kCmdMessage = 115,
    kCmdSurveyMap = 65637,
    kCmdGameMenu = 65638,
    kCmdEndTurn = 65639,
    kCmdPopupList = 65736,
    kCmdHeroBars = 65737,  // the movement and mana bars: nobody acts on them
};

// The amounts, clock and battery of the bars.
inline constexpr TextStyle kBarTextStyle{1, 0xFEF8, 0x3100, 255};

// The date line parts of a day counter that starts at 1.
struct CalendarDate {
    i32 month;
    i32 week;
    i32 day;
};
CalendarDate DateOfDay(i32 day);
// The battery text: "%d%%", or "???%" for an unknown level or 0.
String BatteryText(int percent);

class TopStatusBar : public View {
public:
    enum Mode : i32 { kResources = 0, kArmy = 1, kDate = 2 };

    TopStatusBar(UiRoot* root, CommandListener* listener, const Rect& rect, World& world);

    void Draw() override;
    // The mode steps resources -> army -> date -> resources.
    void OnPenDown(const Point& point) override;
    // Where resource r's icon stands in the resource mode, from the bar's left edge; its amount
    // is written 18 pixels further right.
    static i32 ResourceX(i32 r);

    i32 mode = kResources;
    IconButton* menuButton = nullptr;

private:
    World& world_;
};

class HeroToolbar : public View, public CommandListener {
public:
    HeroToolbar(UiRoot* root, const Rect& rect, GameShell& shell);
    void OnCommand(Control* sender, i32 code, i32 value) override;

private:
    GameShell& shell_;
};

class CastleToolbar : public View, public CommandListener {
public:
    CastleToolbar(UiRoot* root, const Rect& rect, GameShell& shell);
    void OnCommand(Control* sender, i32 code, i32 value) override;

private:
    GameShell& shell_;
};

class AdventureBottomBar : public View, public CommandListener {
public:
    AdventureBottomBar(UiRoot* root, CommandListener* screen, const Rect& rect, GameShell& shell);

    void Draw() override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    HeroToolbar* heroToolbar = nullptr;
    CastleToolbar* castleToolbar = nullptr;

private:
    GameShell& shell_;
};

class TurnBanner : public View {
public:
    TurnBanner(UiRoot* root, const Rect& rect, World& world);
    void Draw() override;

private:
    World& world_;
};

// Buttons that keep the button's pen behaviour and draw the current hero or castle.
class HeroPortraitButton : public Button {
public:
    HeroPortraitButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, World& world);
    void Draw() override;

private:
    World& world_;
};

class HeroMovementBar : public Button {
public:
    HeroMovementBar(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, World& world);
    void Draw() override;

private:
    World& world_;
};

class HeroManaBar : public Button {
public:
    HeroManaBar(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, World& world);
    void Draw() override;

private:
    World& world_;
};

class CastleIconButton : public Button {
public:
    CastleIconButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, World& world);
    void Draw() override;

private:
    World& world_;
};
