#pragma once
// One of the game's seven screens: updated every frame (also behind a modal window) and told
// when it becomes current or is left. The game owns its screens and deletes a screen it leaves
// unless the screen keeps itself.
#include "engine/ui/command_listener.h"
#include "engine/ui/screen.h"
#include "engine/util/fixed.h"

class GameScreen : public Screen, public CommandListener {
public:
    // Built on the given root (the application's one UI root).
    GameScreen(UiRoot* root, bool keep) : Screen(root), keep(keep ? 1 : 0) {}

    // True when nothing on the screen holds the game up.
    virtual bool Update(const Fixed& elapsed) {
        (void)elapsed;
        return true;
    }
    virtual void SetActive(bool active) { (void)active; }

    u8 keep;  // 1: survives switches to other screens
};
