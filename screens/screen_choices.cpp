/*
 * Answers the world's questions by building a dialog on the stack, running it modally and turning
 * its outcome into the return value. The asking code waits until the dialog ends, and nothing is
 * kept between calls. Answers held by a dialog are read before it goes out of scope.
 */
#include "screens/screen_choices.h"

#include "engine/ui/dialog.h"
#include "engine/ui/question_dialog.h"
#include "screens/combat_dialogs.h"
#include "screens/dialog_root.h"
#include "screens/hero_info_dialogs.h"
#include "screens/level_up_dialog.h"
#include "screens/map_encounter_dialogs.h"
#include "screens/reward_dialogs.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/player.h"

int ScreenChoices::ChooseLevelUpSkill(Hero* hero, const LevelUpChoice& choice) {
    LevelUpDialog dialog(DialogRoot(), hero, choice);
    dialog.RunModal();
    // The modal result is ignored; the answer is the skill the dialog holds when it ends.
    return dialog.ChosenSkill();
}

namespace {
// -1 stands for a missing hero or one without an owner.
i32 FrameOf(const Hero* hero) { return hero && hero->Owner() ? hero->Owner()->ColourId() : -1; }
}  // namespace

bool ScreenChoices::ChooseToJoin(Hero* hero, const CreatureStack&, const String& title, const String& question) {
    QuestionDialog dialog(DialogRoot(), title, question, FrameOf(hero));
    return dialog.RunModal() == DialogYes;
}

void ScreenChoices::PlaceJoiningCreatures(Hero* hero, const CreatureStack& stack) {
    JoinCreaturesDialog dialog(DialogRoot(), hero, stack);
    dialog.RunModal();
}

bool ScreenChoices::ChooseToLetGo(Hero* hero, const String& question) {
    QuestionDialog dialog(DialogRoot(), String(), question, FrameOf(hero));
    // Inverted against ChooseToJoin: No is the answer that lets go, so the question must be worded
    // to suit. Another result counts as a refusal.
    return dialog.RunModal() == DialogNo;
}

bool ScreenChoices::ChooseToFightGuards(const String& site, const CreatureStack* guards, i32 frame, GuardCount count) {
    GuardedSiteDialog dialog(DialogRoot(), site, guards, frame, static_cast<i32>(count));
    return dialog.RunModal() == DialogYes;
}

ChestReward ScreenChoices::ChooseChestReward(Hero* hero, const TreasureChestItem* chest) {
    TreasureChoiceDialog dialog(DialogRoot(), hero, chest);
    const int choice = dialog.RunModal();
    // Returned as constructed when the dialog ends with neither of the two codes.
    ChestReward reward;
    if (choice == TreasureChoiceDialog::kTakeGold) {
        reward.kind = ChestReward::Gold;
        reward.amount = dialog.goldAmount;
    } else if (choice == TreasureChoiceDialog::kTakeExperience) {
        reward.kind = ChestReward::Experience;
        reward.amount = dialog.experienceAmount;
    }
    return reward;
}

void ScreenChoices::ArrangeGarrison(Hero* hero, OwnCnst* construction) {
    GarrisonDialog dialog(DialogRoot(), hero, construction);
    dialog.RunModal();
}

Castle* ScreenChoices::ChooseTravelTarget(Player* owner, const String& title) {
    CastleSelectDialog dialog(DialogRoot(), owner, title, 3);
    // Here 0 is the result that carries a choice; with another one the castle is not read and the
    // caller gets null.
    if (dialog.RunModal() != 0) return nullptr;
    return dialog.ChosenCastle();
}
