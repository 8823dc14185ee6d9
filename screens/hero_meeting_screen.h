// Game screen 5: two heroes of one player side by side, the one who came above, the one met
// below, each with portrait, backpack and army. Stacks are dragged between the armies and
// artifacts between the backpacks; the widgets apply every exchange at once.
#pragma once

#include "engine/ui/command_listener.h"
#include "engine/ui/game_screen.h"
#include "engine/ui/view.h"
#include "screens/artifact_widgets.h"

class ArmyStrip;
class GameDatabase;
class GameShell;
class Hero;
class ToggleButton;

class HeroMeetingPanel : public View, public CommandListener {
public:
    enum : i32 { kId = 200, kStripId = 110, kBackpackId = 120, kSplitId = 140 };
    static constexpr i32 kWidth = 320, kHeight = 109;

    HeroMeetingPanel(UiRoot* root, const GameDatabase& database, CommandListener* screen, ArtifactDragGroup* group,
                     Point origin);
    void Draw() override;
    void OnCommand(Control* sender, i32 code, i32 value) override;
    // Binds the army (never emptied: a hero keeps his last stack) and the backpack.
    void SetHero(Hero* value);

    ToggleButton* split = nullptr;
    ArmyStrip* strip = nullptr;
    ArtifactBackpack* backpack = nullptr;
    Hero* hero = nullptr;
    HeroMeetingPanel* partner = nullptr;
};

class HeroMeetingBar : public View {
public:
    HeroMeetingBar(UiRoot* root, CommandListener* screen, const Rect& rect);
    void Draw() override;
};

class HeroMeetingScreen : public GameScreen {
public:
    static constexpr i32 kCloseId = 101;

    HeroMeetingScreen(UiRoot* root, GameShell& shell);

    void Draw() override;
    void OnCommand(Control* sender, i32 code, i32 value) override;
    void SetHeroPair(Hero* hero, Hero* other);

    ArtifactDragGroup group;
    HeroMeetingPanel* upper = nullptr;
    HeroMeetingPanel* lower = nullptr;
    HeroMeetingBar* bar = nullptr;

private:
    GameShell& shell_;
};
