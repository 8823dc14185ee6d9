// The title screen with the main menu. Until the menus are in, it says so and waits for the
// window to be closed.
#pragma once

#include "engine/ui/game_screen.h"

class MainMenuScreen : public GameScreen {
public:
    explicit MainMenuScreen(UiRoot* root) : GameScreen(root, false) {}

    void Draw() override;
    // Runs the menu until a game was started or quitting was chosen; nothing to choose yet.
    void RunMenu() {}
    void OnCommand(Control*, i32, i32) override {}
};
