// Shown when a hero of the player at the device reaches a new level: the primary stat that
// rose and up to two skills to choose from. After RunModal the caller reads ChosenSkill.
// Until the dialog is drawn it ends at once with the default choice, skill A.
#pragma once

#include "world/hero.h"

class UiRoot;

class LevelUpDialog {
public:
    LevelUpDialog(UiRoot* root, Hero* hero, const LevelUpChoice& choice)
        : root_(root), hero_(hero), choice_(choice) {}

    int RunModal() {
        chosenSkill_ = choice_.skillA;
        return 0;
    }
    // The skill the player picked; skill A when the dialog ended with OK; -1 for none.
    int ChosenSkill() const { return chosenSkill_; }

private:
    [[maybe_unused]] UiRoot* root_;
    [[maybe_unused]] Hero* hero_;
    LevelUpChoice choice_;
    int chosenSkill_ = -1;
};
