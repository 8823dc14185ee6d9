// Three small dialogs about one thing of a hero: a secondary skill at one level, the split of a
// creature stack between two army slots, and an artifact with its requirement.
#pragma once

#include "engine/util/types.h"

#include "engine/gfx/text_style.h"
#include "engine/ui/dialog.h"
#include "engine/util/string.h"

class GameDatabase;
class Hero;
class SkinnedScrollBar;
struct CreatureStack;

class SkillInfoDialog : public Dialog {
public:
    SkillInfoDialog(UiRoot* root, i32 skill, i32 level, i32 frameStyle);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    i32 skill;
    i32 level;
};

// Divides the creatures of the two slots with a slider; OK writes the slots, Cancel leaves
// them. Flag bit 0: the source keeps at least one creature; bit 1: the target does.
class SplitStackDialog : public Dialog {
public:
    static constexpr i32 kSourceKeepsOne = 1;
    static constexpr i32 kTargetKeepsOne = 2;
    static constexpr i32 kSliderId = 101;

    SplitStackDialog(UiRoot* root, i32 frameStyle, CreatureStack* source, CreatureStack* target, i32 flags);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    i32 flags;
    // Both stacks' creatures; it may pass what one stack holds (kMaxCount), so the target takes
    // at most that and the source keeps the rest.
    i64 total;
    i32 sourceAmount;
    CreatureStack* sourceSlot;
    CreatureStack* targetSlot;
    SkinnedScrollBar* slider = nullptr;

private:
    // The fewest creatures the target may end with: the slider's first position.
    i32 LeastTarget() const;
};

// Name, description, requirement line and picture of an artifact, for a hero (or none).
class ArtifactInfoDialog : public Dialog {
public:
    static constexpr u16 kUsableColour = 0x67EC;
    static constexpr u16 kNotUsableColour = 0xFB0C;

    ArtifactInfoDialog(UiRoot* root, const GameDatabase& database, u16 artifact, Hero* hero);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    u16 artifact;
    Hero* hero;
    String requirement;
    TextStyle requirementStyle{0, kNotUsableColour, 0, 255};
    const GameDatabase& database;
};

// The OK button of the information dialogs: 40 x 15, centred, 16 pixels above the client
// bottom.
void AddCentredOkButton(Dialog* dialog);
