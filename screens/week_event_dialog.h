// Announces a new week or month to the human player at the start of his turn. It changes
// nothing; until it is drawn it ends at once.
#pragma once

#include "world/week_event.h"

class UiRoot;

class WeekEventDialog {
public:
    WeekEventDialog(UiRoot* root, int frame, const WeekEvent& event) : root_(root), frame_(frame), event_(event) {}

    int RunModal() { return 0; }

private:
    [[maybe_unused]] UiRoot* root_;
    [[maybe_unused]] int frame_;
    [[maybe_unused]] WeekEvent event_;
};
