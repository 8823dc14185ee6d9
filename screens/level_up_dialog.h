// Shown when a hero of the player at the device reaches a new level: the primary stat that
// rose and up to two skills to choose from. After RunModal the caller reads ChosenSkill.
#pragma once

#include "engine/gfx/image16.h"
#include "engine/ui/button.h"
#include "engine/ui/command_listener.h"
#include "engine/ui/dialog.h"
#include "world/hero.h"

class UiRoot;

// A skill choice: the face of a text button with the skill's picture, name and level name.
void DrawSkillBox(Image16& target, const Rect& rect, u32 state, i32 skill, i32 level);

// One of the two offered skills; a tap chooses it.
class SkillChoiceButton : public Button {
public:
    SkillChoiceButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, u32 viewFlags, i32 skill,
                      i32 level);
    void Draw() override;

    i32 skill;
    i32 level;  // the level the skill would reach: 0 for a skill not yet held
};

// The small button beside a skill choice that explains the skill; it never ends the dialog.
class SkillInfoButton : public CommandListener, public Button {
public:
    static constexpr i32 kId = 200;

    SkillInfoButton(UiRoot* root, const Rect& rect, u32 viewFlags, i32 frameColour, i32 skill, i32 level);
    void Draw() override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    i32 frameColour;
    i32 skill;
    i32 level;
};

class LevelUpDialog : public Dialog {
public:
    static constexpr i32 kChoiceA = 101;
    static constexpr i32 kChoiceB = 102;

    LevelUpDialog(UiRoot* root, Hero* hero, const LevelUpChoice& choice);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // The skill the player picked; skill A when the dialog ended with OK, and also when it could
    // not be shown or the program quit under it (the same rule as for an unattended game); -1
    // for none.
    int ChosenSkill() const { return chosen ? chosenSkill : offerA; }
    // The rows the title takes beyond its one line: a name and level line too wide for the
    // client puts the level on a line of its own.
    i32 TitleExtraHeight() const;

    i32 chosenSkill = -1;
    bool chosen = false;  // a choice ended the dialog
    i32 raisedStat;
    i32 offerA;
    i32 offerB;  // only together with an offer A
    Hero* hero;
};
